#include "platform/BluetoothControllers.h"

#include "platform/FileText.h"
#include "platform/SysfsAttribute.h"

#include <QRegularExpression>

namespace rodad {

SysfsBluetoothControllers::SysfsBluetoothControllers(QString root) : m_root(std::move(root)) {}

std::optional<BluetoothControllerState> SysfsBluetoothControllers::firstController() const
{
    // "hci0:12" and the like are connections, not controllers.
    static const QRegularExpression controllerName(QStringLiteral("^hci[0-9]+$"));
    const QString bluetooth = underRoot(m_root, QStringLiteral("/sys/class/bluetooth"));
    for (const QString& name : sysfsEntries(bluetooth)) {
        if (!controllerName.match(name).hasMatch())
            continue;
        const QString folder = bluetooth + QLatin1Char('/') + name;
        BluetoothControllerState state;
        const QStringList switches = rfkillFoldersIn(folder);
        if (!switches.isEmpty()) {
            if (const std::optional<bool> blocked = rfkillBlocked(switches.front()))
                state.on = !*blocked;
        }
        // A USB controller's device is one of the adapter's interfaces; the product name sits one level up.
        const QString device = folder + QStringLiteral("/device");
        state.chipset = readSysfsAttribute(device + QStringLiteral("/../product"));
        if (!state.chipset)
            state.chipset = sysfsLinkName(device + QStringLiteral("/driver"));
        return state;
    }
    return std::nullopt;
}

} // namespace rodad
