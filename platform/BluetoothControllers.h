#pragma once

#include <QString>

#include <optional>

namespace rodad {

struct BluetoothControllerState {
    std::optional<bool> on;          // none when its switch cannot be read
    std::optional<QString> chipset;  // trimmed, never empty
};

// The machine's first Bluetooth controller.
class BluetoothControllers {
public:
    virtual ~BluetoothControllers() = default;
    // None when the machine has no controller.
    virtual std::optional<BluetoothControllerState> firstController() const = 0;
};

// This machine: /sys/class/bluetooth/hciN. On = its kill switch (rfkillN inside it) is
// not blocked; chipset = the USB product name of the device it sits on, else the
// name of that device's driver.
class SysfsBluetoothControllers final : public BluetoothControllers {
public:
    explicit SysfsBluetoothControllers(QString root = QStringLiteral("/"));
    std::optional<BluetoothControllerState> firstController() const override;

private:
    QString m_root;
};

} // namespace rodad
