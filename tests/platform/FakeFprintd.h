#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

// The part of fprintd the program uses, served on a test's private bus. Each behaviour
// that a real reader or a broken service can show is a switch.
class FakeFprintDevice : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Device")
public:
    QStringList enrolled;
    QString enrolledError;   // error name answered by ListEnrolledFingers, if any
    QString claimError;      // error name answered by Claim, if any
    bool claimed = false;
    bool verifying = false;
    QStringList calls;       // methods in the order they arrived

public slots:
    QStringList ListEnrolledFingers(const QString& user);
    void Claim(const QString& user);
    void Release();
    void VerifyStart(const QString& finger);
    void VerifyStop();

signals:
    void VerifyStatus(const QString& result, bool done);
};

class FakeFprintd : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Manager")
public:
    static constexpr const char* kDevicePath = "/net/reactivated/Fprint/Device/0";

    explicit FakeFprintd(QDBusConnection connection);
    ~FakeFprintd() override;

    bool hasDevice = true;
    bool silent = false;  // receives every call and never answers
    FakeFprintDevice device;

    // Takes the service name; false when the bus refused it.
    bool publish();
    // Leaves the bus, as a service that crashes or is stopped.
    void vanish();

public slots:
    QDBusObjectPath GetDefaultDevice();

private:
    QDBusConnection m_connection;
    bool m_published = false;
};
