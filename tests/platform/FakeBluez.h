#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QVariantMap>

// What BlueZ's object manager answers: object path → interface → properties.
using ManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

// The part of BlueZ ("org.bluez") the program uses, served on a test's private bus: the
// object manager at "/" listing adapters, next to the agent manager and a paired device
// that a real BlueZ lists too.
class FakeBluez : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.ObjectManager")
public:
    explicit FakeBluez(QDBusConnection connection);
    ~FakeBluez() override;

    // An adapter at /org/bluez/<name> with these org.bluez.Adapter1 properties.
    void addAdapter(const QString& name, const QVariantMap& properties);

    bool silent = false;      // receives the call and never answers
    bool wrongShape = false;  // answers with a text instead of the object list

    // Takes the service name; false when the bus refused it.
    bool publish();

public slots:
    ManagedObjects GetManagedObjects();

private:
    QDBusConnection m_connection;
    ManagedObjects m_objects;
    bool m_published = false;
};
