/*
 * Collects the Wi-Fi and Bluetooth readings into one result, leaving absent whatever no source
 * gave. Wi-Fi has a single source. Bluetooth is asked of the profiler first, and the machine's own
 * controller is consulted only if that left both fields empty.
 */
#include "functional/probes/WirelessProbe.h"

#include "engine/SystemProfiler.h"
#include "functional/probes/ProbeSources.h"
#include "platform/BluetoothControllers.h"
#include "platform/PropertyList.h"
#include "platform/WifiInterfaces.h"

namespace rodad {

namespace {

// Each early return leaves both Bluetooth fields unset, which is what lets the caller fall back to
// the other source. Only the first controller listed is read.
void readProfilerBluetooth(const CommandRunner& run, WirelessInfo& info)
{
    const QString dataType = QStringLiteral("SPBluetoothDataType");
    const QVariantList controllers = profilerItems(dataType, queryProfiler(run, {dataType}, kToolTimeout));
    if (controllers.isEmpty())
        return;
    const std::optional<QVariantMap> properties =
        dictionaryValue(controllers.front().toMap().value(QStringLiteral("controller_properties")));
    if (!properties)
        return;
    // Matches a part of the word, whatever its case: "attrib_on" gives true and "attrib_off"
    // false. A missing state stays absent rather than becoming false.
    if (const std::optional<QString> state = textValue(properties->value(QStringLiteral("controller_state"))))
        info.bluetoothState = state->toLower().contains(QLatin1String("on"));
    info.bluetoothChipset = profilerName(properties->value(QStringLiteral("controller_chipset")));
}

} // namespace

WirelessInfo readWirelessInfo(const ProbeSources& sources)
{
    WirelessInfo info;
    if (sources.wifi) {
        if (const std::optional<WifiInterfaceState> wifi = sources.wifi->defaultInterface()) {
            // An interface without a name still reports its power state.
            if (!wifi->name.isEmpty())
                info.wifiInterface = wifi->name;
            info.wifiPowered = wifi->powered;
        }
    }
    readProfilerBluetooth(sources.run, info);
    // One field from the profiler is enough to skip the fallback, so a result never mixes the two
    // sources.
    if (!info.bluetoothState && !info.bluetoothChipset && sources.bluetooth) {
        if (const std::optional<BluetoothControllerState> controller = sources.bluetooth->firstController()) {
            info.bluetoothState = controller->on;
            info.bluetoothChipset = controller->chipset;
        }
    }
    return info;
}

} // namespace rodad
