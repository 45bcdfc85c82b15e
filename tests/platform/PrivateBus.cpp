/*
 * Starts a dbus-daemon as a child process, reads its address from the first line it prints, and
 * opens named connections to it that are closed before the daemon is killed.
 */
#include "PrivateBus.h"

#include <QDBusError>

#include <stdexcept>

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!m_daemon.waitForStarted(30000))
        throw std::runtime_error("dbus-daemon did not start");
    // A wait can end with only part of the line received, so the loop goes on until a whole line
    // is there.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(30000))
            throw std::runtime_error("dbus-daemon printed no address");
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        throw std::runtime_error("dbus-daemon printed an empty address");
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect()
{
    // Qt keeps connection names per process, so the counter is shared by all instances.
    static int serial = 0;
    const QString name = QStringLiteral("private-bus-%1").arg(++serial);
    QDBusConnection connection = QDBusConnection::connectToBus(m_address, name);
    if (!connection.isConnected())
        throw std::runtime_error("cannot connect to the private bus: " + connection.lastError().message().toStdString());
    m_connections << name;
    return connection;
}
