#pragma once

#include <QDBusConnection>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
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
    // The controller of that name ("hci1"); none when there is none.
    std::optional<BluetoothControllerState> controller(const QString& name) const;

private:
    QString m_root;
};

// BlueZ ("org.bluez") on a message bus: the adapters its object manager lists, the one
// with the lowest number first. On = the adapter's "Powered"; chipset = the machine's own
// name for it (as the sysfs reader gives it), else the adapter's "Name", else its "Alias".
// A BlueZ that answers with no adapter means no controller. With no bus, no BlueZ, an
// error, an answer of another shape or no answer within the time limit, the machine's
// own controllers answer instead. The call blocks up to the time limit: call it off the
// main thread. The bus is asked for when needed, so connecting never blocks the caller
// that builds the reader either.
class BluezBluetoothControllers final : public BluetoothControllers {
public:
    BluezBluetoothControllers(std::function<QDBusConnection()> bus,
                              std::shared_ptr<const SysfsBluetoothControllers> machine,
                              std::chrono::milliseconds timeLimit = std::chrono::seconds(3));
    std::optional<BluetoothControllerState> firstController() const override;

private:
    std::function<QDBusConnection()> m_bus;
    std::shared_ptr<const SysfsBluetoothControllers> m_machine;
    int m_timeLimitMs;
};

} // namespace rodad
