#pragma once

#include "engine/Records.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace rodad {

class BatteryService;

// The battery service's current property dictionary; none on a machine without battery.
std::optional<QVariantMap> readSmartBatteryProperties(const BatteryService& service);

// For each key in order, the primary then the secondary dictionary: the first number
// whose integer value is positive (and fits an int). Missing, non-numeric or
// non-positive values are skipped.
std::optional<int> firstPositiveInt(const QStringList& keys, const std::optional<QVariantMap>& primary,
                                    const std::optional<QVariantMap>& secondary);

// The battery record from the live service properties and the power items of the
// profiler answer, with its status.
BatteryInfo readBatteryInfo(const QVariantMap& profiler, const BatteryService& service);

// Status of a present battery from its capacity, condition and cycles.
RodadStatus batteryStatus(const BatteryInfo& battery);

} // namespace rodad
