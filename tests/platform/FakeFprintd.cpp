/*
 * Plays fprintd for tests: a manager that hands out the path of one device, and the device with
 * its claim and verification state. Each device method logs itself in calls first, then goes
 * through its checks, and changes state only when none of them refuses. A refusal goes out as a
 * D-Bus error and into refusals. No VerifyStatus is emitted here: the test emits it on the device
 * itself.
 */
#include "FakeFprintd.h"

#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kAlreadyInUse = QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse");

} // namespace

void FakeFprintDevice::refuse(const QString& method, const QString& error, const QString& text)
{
    refusals << method + QStringLiteral(": ") + error;
    sendErrorReply(error, text);
}

bool FakeFprintDevice::holdsClaim(const QString& method)
{
    if (!claimed) {
        refuse(method, QStringLiteral("net.reactivated.Fprint.Error.ClaimDevice"),
               QStringLiteral("Device was not claimed before use"));
        return false;
    }
    // service() of an incoming message is the sender's unique bus name, so two connections of one
    // process count as two callers.
    if (message().service() != m_claimer) {
        refuse(method, kAlreadyInUse, QStringLiteral("Device already in use by another user"));
        return false;
    }
    return true;
}

QStringList FakeFprintDevice::ListEnrolledFingers(const QString&)
{
    calls << QStringLiteral("ListEnrolledFingers");
    // No return is needed after the refusal: once an error reply is sent, Qt D-Bus ignores the
    // slot's return value.
    if (!enrolledError.isEmpty())
        refuse(QStringLiteral("ListEnrolledFingers"), enrolledError, QStringLiteral("refused"));
    return enrolled;
}

void FakeFprintDevice::Claim(const QString&)
{
    calls << QStringLiteral("Claim");
    if (!claimError.isEmpty()) {
        refuse(QStringLiteral("Claim"), claimError, QStringLiteral("refused"));
        return;
    }
    if (claimed) {
        refuse(QStringLiteral("Claim"), kAlreadyInUse, QStringLiteral("Device was already claimed"));
        return;
    }
    claimed = true;
    m_claimer = message().service();
}

void FakeFprintDevice::Release()
{
    calls << QStringLiteral("Release");
    if (!holdsClaim(QStringLiteral("Release")))
        return;
    // fprintd cancels whatever the device was doing before it lets go.
    verifying = false;
    claimed = false;
    m_claimer.clear();
}

void FakeFprintDevice::VerifyStart(const QString& finger)
{
    calls << QStringLiteral("VerifyStart");
    if (!holdsClaim(QStringLiteral("VerifyStart")))
        return;
    if (verifying) {
        refuse(QStringLiteral("VerifyStart"), kAlreadyInUse, QStringLiteral("Another operation is already in progress"));
        return;
    }
    // The scripted error comes before the look at the enrolled fingers, so it wins even with an
    // empty list. Without it, "any" passes as soon as one finger is enrolled, while "left-thumb"
    // against a list of only "right-index-finger" gets NoEnrolledPrints.
    if (!verifyStartError.isEmpty()) {
        refuse(QStringLiteral("VerifyStart"), verifyStartError, QStringLiteral("refused"));
        return;
    }
    if (enrolled.isEmpty() || (finger != QLatin1String("any") && !enrolled.contains(finger))) {
        refuse(QStringLiteral("VerifyStart"), QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints"),
               QStringLiteral("No fingerprints enrolled"));
        return;
    }
    verifying = true;
    emit VerifyFingerSelected(finger);
}

void FakeFprintDevice::VerifyStop()
{
    calls << QStringLiteral("VerifyStop");
    if (!holdsClaim(QStringLiteral("VerifyStop")))
        return;
    if (!verifying) {
        refuse(QStringLiteral("VerifyStop"), QStringLiteral("net.reactivated.Fprint.Error.NoActionInProgress"),
               QStringLiteral("No verification in progress"));
        return;
    }
    verifying = false;
}

FakeFprintd::FakeFprintd(QDBusConnection connection) : m_connection(std::move(connection)) {}

FakeFprintd::~FakeFprintd()
{
    vanish();
}

bool FakeFprintd::publish()
{
    m_connection.registerObject(QStringLiteral("/net/reactivated/Fprint/Manager"), this, QDBusConnection::ExportAllSlots);
    m_connection.registerObject(QLatin1String(kDevicePath), &device,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    m_published = m_connection.registerService(kService);
    return m_published;
}

void FakeFprintd::vanish()
{
    // Makes a second call harmless, such as the destructor's after a test has already called
    // vanish().
    if (!m_published)
        return;
    // Only the bus registrations go. The device keeps claimed, verifying and its logs, and shows
    // them again after another publish().
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(QStringLiteral("/net/reactivated/Fprint/Manager"));
    m_connection.unregisterObject(QLatin1String(kDevicePath));
    m_published = false;
}

QDBusObjectPath FakeFprintd::GetDefaultDevice()
{
    if (silent) {
        // Nothing is sent later either, so the caller waits until its own time limit.
        setDelayedReply(true);
        return {};
    }
    if (!hasDevice) {
        sendErrorReply(QStringLiteral("net.reactivated.Fprint.Error.NoSuchDevice"), QStringLiteral("No devices available"));
        return {};
    }
    return QDBusObjectPath(QLatin1String(kDevicePath));
}
