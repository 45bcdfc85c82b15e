#pragma once

#include <QVariantMap>

#include <optional>

namespace rodad {

class BatteryService;

// The charger and the charge level; each reading is absent when the battery service
// does not give it.
struct ChargerState {
    std::optional<bool> external;
    std::optional<bool> charging;
    std::optional<int> watts;
    std::optional<int> percent;

    bool operator==(const ChargerState&) const = default;
};

// Charge level from "CurrentCapacity" and "MaxCapacity": truncated, not rounded;
// a maximum of exactly 100 means the current value is already a percent; a maximum
// below 1 (or a figure that is missing or not a number) gives none.
std::optional<int> chargerPercent(const QVariantMap& properties);

// One reading of the battery service. It lists every power supply, so the view calls it
// off the main thread.
ChargerState readChargerState(const BatteryService& service);

} // namespace rodad
