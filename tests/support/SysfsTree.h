#pragma once

#include "support/TempTree.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

// Small /sys trees in the kernel's shapes, built inside a temporary folder.
class SysfsTree : public TempTree {
public:
    struct Switch {
        bool soft = false;
        bool hard = false;
    };

    // A link at `relative` pointing to `target` (relative to the link's folder, as sysfs does).
    void link(const QString& relative, const QString& target) const
    {
        folder(QFileInfo(relative).path());
        if (!QFile::link(target, path(relative)))
            throw std::runtime_error("cannot link " + relative.toStdString());
    }

    void killSwitch(const QString& folderPath, const char* type, Switch state) const
    {
        write(folderPath + QStringLiteral("/type"), QByteArray(type) + '\n');
        write(folderPath + QStringLiteral("/soft"), state.soft ? "1\n" : "0\n");
        write(folderPath + QStringLiteral("/hard"), state.hard ? "1\n" : "0\n");
    }

    // A Wi-Fi interface on radio phy0; flags as the kernel writes them ("0x1003" = up).
    void wifi(const QString& name, const char* flags, std::optional<Switch> radioSwitch) const
    {
        const QString net = QStringLiteral("sys/class/net/") + name;
        write(net + QStringLiteral("/flags"), QByteArray(flags) + '\n');
        folder(net + QStringLiteral("/wireless"));
        folder(QStringLiteral("sys/class/ieee80211/phy0"));
        link(net + QStringLiteral("/phy80211"), QStringLiteral("../../ieee80211/phy0"));
        if (radioSwitch)
            killSwitch(QStringLiteral("sys/class/ieee80211/phy0/rfkill0"), "wlan", *radioSwitch);
    }

    void wired(const QString& name) const
    {
        write(QStringLiteral("sys/class/net/") + name + QStringLiteral("/flags"), "0x1003\n");
    }

    // A USB Bluetooth adapter on port 3 of bus 1 (driver btusb), with its switch when given.
    void bluetooth(const QString& hci, std::optional<Switch> radioSwitch, const QByteArray& product) const
    {
        const QString adapter = QStringLiteral("sys/devices/usb1/1-3");
        folder(adapter + QStringLiteral("/1-3:1.0"));
        if (!product.isNull())
            write(adapter + QStringLiteral("/product"), product);
        folder(QStringLiteral("sys/bus/usb/drivers/btusb"));
        link(adapter + QStringLiteral("/1-3:1.0/driver"), QStringLiteral("../../../../bus/usb/drivers/btusb"));
        const QString controller = QStringLiteral("sys/class/bluetooth/") + hci;
        link(controller + QStringLiteral("/device"), QStringLiteral("../../../devices/usb1/1-3/1-3:1.0"));
        if (radioSwitch)
            killSwitch(controller + QStringLiteral("/rfkill1"), "bluetooth", *radioSwitch);
    }

    // A device (or root hub, or interface) of /sys/bus/usb/devices; a null product writes none.
    void usb(const QString& entry, const QByteArray& product = QByteArray()) const
    {
        const QString device = QStringLiteral("sys/bus/usb/devices/") + entry;
        folder(device);
        if (!product.isNull())
            write(device + QStringLiteral("/product"), product);
    }
};
