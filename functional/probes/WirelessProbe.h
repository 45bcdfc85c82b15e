#pragma once

#include <QString>

#include <optional>

namespace rodad {

struct ProbeSources;

struct WirelessInfo {
    std::optional<QString> wifiInterface;     // none: no interface, or one without a name
    std::optional<bool> wifiPowered;          // none: no interface
    std::optional<bool> bluetoothState;       // none: could not be read
    std::optional<QString> bluetoothChipset;  // trimmed, never empty

    bool operator==(const WirelessInfo&) const = default;
};

// The Wi-Fi interface and the Bluetooth controller. Bluetooth comes from the system
// profiler; when its answer gives neither state nor chipset, from the machine's own
// controller. Blocks while the profiler runs (up to 30 s): call it off the main thread.
WirelessInfo readWirelessInfo(const ProbeSources& sources);

} // namespace rodad
