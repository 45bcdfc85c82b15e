/*
 * Plays BlueZ's object manager for tests. The constructor and addAdapter() fill one map of
 * objects, and GetManagedObjects() answers with all of it once publish() has put the object and
 * the service name on the bus. The two public flags are read on each call, so a test can flip them
 * after publishing.
 */
#include "FakeBluez.h"

#include <QDBusMessage>
#include <QDBusMetaType>

namespace {

const QString kService = QStringLiteral("org.bluez");

} // namespace

FakeBluez::FakeBluez(QDBusConnection connection) : m_connection(std::move(connection))
{
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<ManagedObjects>();
    m_objects.insert(QDBusObjectPath(QStringLiteral("/org/bluez")),
                     {{QStringLiteral("org.bluez.AgentManager1"), {}}, {QStringLiteral("org.bluez.ProfileManager1"), {}}});
}

FakeBluez::~FakeBluez()
{
    if (!m_published)
        return;
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(QStringLiteral("/"));
}

void FakeBluez::addAdapter(const QString& name, const QVariantMap& properties)
{
    const QString path = QStringLiteral("/org/bluez/") + name;
    m_objects.insert(QDBusObjectPath(path), {{QStringLiteral("org.freedesktop.DBus.Properties"), {}},
                                             {QStringLiteral("org.bluez.Adapter1"), properties}});
    // A paired device under the adapter: listed too, and no adapter.
    m_objects.insert(QDBusObjectPath(path + QStringLiteral("/dev_00_11_22_33_44_55")),
                     {{QStringLiteral("org.bluez.Device1"),
                       {{QStringLiteral("Name"), QStringLiteral("Cuffie")}, {QStringLiteral("Paired"), true}}}});
}

bool FakeBluez::publish()
{
    // The object goes up before the name, so a client that sees the name appear finds "/" already
    // there.
    m_connection.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots);
    m_published = m_connection.registerService(kService);
    return m_published;
}

ManagedObjects FakeBluez::GetManagedObjects()
{
    if (silent) {
        setDelayedReply(true);
        return {};
    }
    if (wrongShape) {
        // Marking the reply as delayed keeps Qt from sending the empty map returned below; the
        // text is the only answer.
        setDelayedReply(true);
        connection().send(message().createReply(QStringLiteral("not a list")));
        return {};
    }
    return m_objects;
}
