#pragma once

#include <QString>
#include <QStringList>

namespace rodad {

// The names of the devices on the machine's USB ports, depth first, a hub before the
// devices plugged into it. Buses (root hubs) are not devices.
class UsbDevices {
public:
    virtual ~UsbDevices() = default;
    virtual QStringList deviceNames() const = 0;
};

// This machine: /sys/bus/usb/devices, ordered by bus and port path ("1-2.4" is port 4
// of the hub on port 2 of bus 1). A device's name is its "product" text, trimmed; a
// device without one is left out, interfaces ("1-2:1.0") are ignored and equal names
// are kept.
class SysfsUsbDevices final : public UsbDevices {
public:
    explicit SysfsUsbDevices(QString root = QStringLiteral("/"));
    QStringList deviceNames() const override;

private:
    QString m_root;
};

} // namespace rodad
