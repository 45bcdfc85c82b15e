#include "FakeFprintd.h"

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");

} // namespace

QStringList FakeFprintDevice::ListEnrolledFingers(const QString&)
{
    calls << QStringLiteral("ListEnrolledFingers");
    if (!enrolledError.isEmpty())
        sendErrorReply(enrolledError, QStringLiteral("refused"));
    return enrolled;
}

void FakeFprintDevice::Claim(const QString&)
{
    calls << QStringLiteral("Claim");
    if (!claimError.isEmpty()) {
        sendErrorReply(claimError, QStringLiteral("refused"));
        return;
    }
    claimed = true;
}

void FakeFprintDevice::Release()
{
    calls << QStringLiteral("Release");
    claimed = false;
}

void FakeFprintDevice::VerifyStart(const QString&)
{
    calls << QStringLiteral("VerifyStart");
    verifying = true;
}

void FakeFprintDevice::VerifyStop()
{
    calls << QStringLiteral("VerifyStop");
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
    if (!m_published)
        return;
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(QStringLiteral("/net/reactivated/Fprint/Manager"));
    m_connection.unregisterObject(QLatin1String(kDevicePath));
    m_published = false;
}

QDBusObjectPath FakeFprintd::GetDefaultDevice()
{
    if (silent) {
        setDelayedReply(true);
        return {};
    }
    if (!hasDevice) {
        sendErrorReply(QStringLiteral("net.reactivated.Fprint.Error.NoSuchDevice"), QStringLiteral("No devices available"));
        return {};
    }
    return QDBusObjectPath(QLatin1String(kDevicePath));
}
