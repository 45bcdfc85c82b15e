#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A message bus of the test's own (dbus-daemon --session), so fakes of system services
// can be registered without touching the machine's buses. Throws when it cannot start:
// the tests that need it fail rather than skip.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // A new connection to the bus under a name of its own, closed with the bus.
    QDBusConnection connect();

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
