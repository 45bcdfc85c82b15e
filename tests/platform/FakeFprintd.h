#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

// The part of fprintd the program uses, served on a test's private bus, as strict as the
// real service: the device must be claimed by the caller before Release, VerifyStart or
// VerifyStop; a claimed device cannot be claimed again; a verification stays in progress
// after its last status until VerifyStop; VerifyStop with none in progress is refused.
// Each behaviour that a real reader or a broken service can show is a switch.
class FakeFprintDevice : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Device")
public:
    QStringList enrolled{QStringLiteral("right-index-finger")};
    QString enrolledError;     // error name answered by ListEnrolledFingers, if any
    QString claimError;        // error name answered by Claim, if any
    QString verifyStartError;  // error name answered by VerifyStart, if any
    bool claimed = false;
    bool verifying = false;
    QStringList calls;         // methods in the order they arrived
    QStringList refusals;      // "Method: error name" for every call answered with an error

public slots:
    QStringList ListEnrolledFingers(const QString& user);
    void Claim(const QString& user);
    void Release();
    void VerifyStart(const QString& finger);
    void VerifyStop();

signals:
    void VerifyStatus(const QString& result, bool done);
    void VerifyFingerSelected(const QString& finger);

private:
    // Answers the call with an error and notes it.
    void refuse(const QString& method, const QString& error, const QString& text);
    // Refuses the call unless this caller holds the claim; true when it does.
    bool holdsClaim(const QString& method);

    QString m_claimer;  // unique bus name of the connection holding the claim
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

// Notes the fingers a device's VerifyFingerSelected names, as a client on the bus gets them.
class FingerSelectedRecorder : public QObject {
    Q_OBJECT
public:
    QStringList fingers;

public slots:
    void fingerSelected(const QString& finger) { fingers << finger; }
};
