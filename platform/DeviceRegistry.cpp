#include "platform/DeviceRegistry.h"

#include "platform/FileText.h"

namespace rodad {

namespace {
const QString kDmi = QStringLiteral("/sys/class/dmi/id/");
}

DmiDeviceRegistry::DmiDeviceRegistry(QString root) : m_root(std::move(root)) {}

std::optional<QVariant> DmiDeviceRegistry::productName() const
{
    // The device tree stores the name as data; the reader trims it. Junk is no name at all.
    const std::optional<QByteArray> data = readSmallFile(underRoot(m_root, kDmi + QStringLiteral("product_name")), 4096);
    if (!data || !outsideTextValue(*data))
        return std::nullopt;
    return QVariant(*data);
}

std::optional<QVariant> DmiDeviceRegistry::platformSerialNumber() const
{
    const std::optional<QString> serial = readTrimmedText(underRoot(m_root, kDmi + QStringLiteral("product_serial")));
    if (!serial)
        return std::nullopt;
    return QVariant(*serial);
}

} // namespace rodad
