/*
 * Merges two sources into one battery record: the live registry dictionary of the battery service
 * and the power section of the profiler answer. Presence is settled first, then the registry
 * supplies counts, capacities and temperature, and the profiler adds the maximum capacity, the
 * condition and a missing cycle count. Without a percentage from the profiler, the capacity is
 * estimated from the registry's figures. The status comes last because it is derived from the
 * filled fields.
 */
#include "engine/BatteryReader.h"

#include "engine/Readings.h"
#include "engine/SystemProfiler.h"
#include "platform/BatteryService.h"
#include "platform/PropertyList.h"

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// Halves away from zero; none when no real battery can have it.
std::optional<int> roundedPercent(double part, double whole)
{
    return readingPercent(part / whole * 100.0);
}

std::optional<QVariantMap> profilerBatteryItem(const QVariantMap& profiler)
{
    for (const QVariant& item : profilerItems(QStringLiteral("SPPowerDataType"), profiler)) {
        const QVariantMap map = item.toMap();
        if (textValue(map.value(QStringLiteral("_name"))) == QStringLiteral("spbattery_information"))
            return map;
    }
    return std::nullopt;
}

std::optional<int> chargePercent(const QVariantMap& registry)
{
    const std::optional<qint64> current = integerValue(registry.value(QStringLiteral("CurrentCapacity")));
    const std::optional<qint64> max = integerValue(registry.value(QStringLiteral("MaxCapacity")));
    if (!current || !max || *current < 0 || *max < 1)
        return std::nullopt;
    // A maximum of exactly 100 marks a current value that is already a percentage, so 57 is passed
    // on as 57. Otherwise both values share a unit and their ratio counts: 3000 of 4000 gives 75.
    if (*max == 100)
        return readingPercent(static_cast<double>(*current));
    return roundedPercent(static_cast<double>(*current), static_cast<double>(*max));
}

// "87%" → 87, "87.5%" → 88: the first number of the text, rounded; a percentage no battery
// can report ("-20%", "99999999999%") is none, never clamped into a healthy one.
std::optional<int> percentFromText(const QVariant& value)
{
    const std::optional<QString> text = readingText(value);
    if (!text)
        return std::nullopt;
    return readingPercent(firstNumber(*text));
}

} // namespace

std::optional<QVariantMap> readSmartBatteryProperties(const BatteryService& service)
{
    return service.properties();
}

std::optional<int> firstPositiveInt(const QStringList& keys, const std::optional<QVariantMap>& primary,
                                    const std::optional<QVariantMap>& secondary)
{
    // Key order outranks dictionary order: the first key found in the secondary dictionary wins
    // over the second key in the primary one.
    for (const QString& key : keys) {
        for (const std::optional<QVariantMap>& dictionary : {primary, secondary}) {
            if (!dictionary)
                continue;
            if (const std::optional<int> value = intValue(dictionary->value(key)); value && *value > 0)
                return value;
        }
    }
    return std::nullopt;
}

RodadStatus batteryStatus(const BatteryInfo& battery)
{
    // The condition text alone does not decide: with neither a capacity nor a cycle count the
    // status stays unknown, even if the text asks for service.
    if (!battery.maxCapacityPercent && !battery.cycleCount)
        return RodadStatus::unknown;
    const QString condition = battery.conditionRaw.value_or(QString()).toLower();
    const bool bad = condition.contains(QLatin1String("service")) || condition.contains(QLatin1String("poor"))
                     || condition.contains(QLatin1String("replace"));
    // base applies from 80 percent up or when no percentage is known, mid from 70 to 79. With a
    // normal condition 85 gives ok and 75 a warning; with a bad one both are a problem. Below 70
    // it is a problem either way.
    const RodadStatus base = bad ? RodadStatus::problem : RodadStatus::ok;
    const RodadStatus mid = bad ? RodadStatus::problem : RodadStatus::warning;

    RodadStatus status = base;
    if (battery.maxCapacityPercent) {
        if (*battery.maxCapacityPercent < 70)
            status = RodadStatus::problem;
        else if (*battery.maxCapacityPercent < 80)
            status = mid;
    }
    // Reaching the design count is enough, so 1000 of 1000 cycles warns. Taking the maximum lifts
    // ok to warning without softening a problem, which relies on the status values being ordered
    // from mild to severe.
    if (battery.cycleCount && battery.designCycles && *battery.cycleCount >= *battery.designCycles)
        status = std::max(status, RodadStatus::warning);
    return status;
}

BatteryInfo readBatteryInfo(const QVariantMap& profiler, const BatteryService& service)
{
    const std::optional<QVariantMap> registry = readSmartBatteryProperties(service);
    const std::optional<QVariantMap> item = profilerBatteryItem(profiler);

    BatteryInfo battery;
    // Either source is enough. A flag that cannot be read is an empty optional, which is not equal
    // to true, so it does not count as a battery.
    battery.present = item.has_value()
                      || (registry && flagValue(registry->value(QStringLiteral("BatteryInstalled"))) == true);
    if (!battery.present)
        return battery;

    // The nested dictionary is the fallback for keys that the top level of the registry lacks.
    const std::optional<QVariantMap> batteryData =
        registry ? dictionaryValue(registry->value(QStringLiteral("BatteryData"))) : std::nullopt;
    if (registry)
        battery.cycleCount = readingCycles(integerValue(registry->value(QStringLiteral("CycleCount"))));

    // The default of 1000 keeps the cycle comparison in batteryStatus working when no usable
    // design count is reported.
    battery.designCycles =
        readingCycles(firstPositiveInt({QStringLiteral("DesignCycleCount9C")}, registry, batteryData)).value_or(1000);
    battery.designCapacity =
        readingMilliampHours(firstPositiveInt({QStringLiteral("DesignCapacity")}, registry, batteryData));
    // Listed by preference. MaxCapacity is left out because it can be a percentage, as
    // chargePercent shows, and would spoil the estimate below.
    battery.fullChargeCapacity = readingMilliampHours(firstPositiveInt(
        {QStringLiteral("AppleRawMaxCapacity"), QStringLiteral("NominalChargeCapacity"), QStringLiteral("FccComp1")},
        registry, batteryData));
    // The registry value is in hundredths of a degree: 3050 becomes 30.5. A value above the limit
    // leaves the temperature unset.
    if (const std::optional<int> hundredths =
            firstPositiveInt({QStringLiteral("Temperature"), QStringLiteral("VirtualTemperature")}, registry,
                             batteryData);
        hundredths && *hundredths <= kMaxReadingHundredthsCelsius)
        battery.temperature = *hundredths / 100.0;

    if (registry) {
        battery.isCharging = flagValue(registry->value(QStringLiteral("IsCharging")));
        battery.externalConnected = flagValue(registry->value(QStringLiteral("ExternalConnected")));
        battery.serial = readingText(registry->value(QStringLiteral("Serial")));
        battery.chargePercent = chargePercent(*registry);
    }

    const std::optional<QVariantMap> health =
        item ? dictionaryValue(item->value(QStringLiteral("sppower_battery_health_info"))) : std::nullopt;
    if (health) {
        // The live count has priority; the profiler's figure only fills a gap.
        if (!battery.cycleCount)
            battery.cycleCount =
                readingCycles(integerValue(health->value(QStringLiteral("sppower_battery_cycle_count"))));
        battery.maxCapacityPercent =
            percentFromText(health->value(QStringLiteral("sppower_battery_health_maximum_capacity")));
        battery.conditionRaw = readingText(health->value(QStringLiteral("sppower_battery_health")));
    }

    if (!battery.maxCapacityPercent && battery.fullChargeCapacity && battery.designCapacity) {
        // Each capacity is plausible on its own; a ratio no battery has is no estimate.
        if (const std::optional<int> estimate = roundedPercent(static_cast<double>(*battery.fullChargeCapacity),
                                                               static_cast<double>(*battery.designCapacity))) {
            // A full charge above the design capacity is reported as 100 at most; 4500 of 5000
            // gives 90. The flag lets readers tell this figure from a reported one.
            battery.maxCapacityPercent = std::min(*estimate, 100);
            battery.capacityEstimated = true;
        }
    }

    battery.status = batteryStatus(battery);
    return battery;
}

} // namespace rodad
