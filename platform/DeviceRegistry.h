#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace rodad {

// The Mac's device registry: the device-tree product name and the platform serial number.
class DeviceRegistry {
public:
    virtual ~DeviceRegistry() = default;
    // "product-name" of IODeviceTree:/product: data (possibly zero-padded) or text.
    virtual std::optional<QVariant> productName() const = 0;
    // "IOPlatformSerialNumber" of the platform expert.
    virtual std::optional<QVariant> platformSerialNumber() const = 0;
};

// This machine: the firmware's DMI table (product_serial is readable by root only).
class DmiDeviceRegistry final : public DeviceRegistry {
public:
    explicit DmiDeviceRegistry(QString root = QStringLiteral("/"));
    std::optional<QVariant> productName() const override;
    std::optional<QVariant> platformSerialNumber() const override;

private:
    QString m_root;
};

} // namespace rodad
