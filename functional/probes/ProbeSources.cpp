/*
 * Assembles the set of sources the probes read, either wholly under a given root folder or for the
 * running machine.
 */
#include "functional/probes/ProbeSources.h"

#include "platform/BatteryService.h"
#include "platform/BluetoothControllers.h"
#include "platform/UsbDevices.h"
#include "platform/WifiInterfaces.h"

namespace rodad {

ProbeSources ProbeSources::underRoot(CommandRunner run, const QString& root)
{
    // The values follow the order in which the struct declares its members.
    return {std::move(run), std::make_shared<SysfsWifiInterfaces>(root),
            std::make_shared<SysfsBluetoothControllers>(root), std::make_shared<SysfsUsbDevices>(root),
            std::make_shared<SysfsBatteryService>(root)};
}

ProbeSources ProbeSources::thisMachine()
{
    ProbeSources sources = underRoot(runCommand, QStringLiteral("/"));
    // Replaces only the Bluetooth source and keeps the rest. The bus is passed as a function, so
    // this call does not itself connect to it.
    sources.bluetooth = std::make_shared<BluezBluetoothControllers>(
        [] { return QDBusConnection::systemBus(); }, std::make_shared<SysfsBluetoothControllers>(QStringLiteral("/")));
    return sources;
}

} // namespace rodad
