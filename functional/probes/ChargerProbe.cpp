/*
 * Turns one set of battery properties into charger readings. The properties are fetched once and
 * every field is taken from that same map, so the charge level and the charger flags belong to the
 * same moment.
 */
#include "functional/probes/ChargerProbe.h"

#include "engine/BatteryReader.h"
#include "engine/Readings.h"
#include "platform/PropertyList.h"

#include <cmath>

namespace rodad {

std::optional<int> chargerPercent(const QVariantMap& properties)
{
    const std::optional<qint64> current = integerValue(properties.value(QStringLiteral("CurrentCapacity")));
    const std::optional<qint64> maximum = integerValue(properties.value(QStringLiteral("MaxCapacity")));
    // A maximum of at least 1 also keeps the division below from dividing by zero.
    if (!current || !maximum || *current < 0 || *maximum < 1)
        return std::nullopt;
    // A charge no battery can hold (a sysfs capacity of 100000) is no reading.
    if (*maximum == 100)
        return readingPercent(static_cast<double>(*current));
    // Truncation keeps a nearly full battery below 100: 4999 of 5000 is 99.98 and gives 99.
    return readingPercent(std::trunc(static_cast<double>(*current) / static_cast<double>(*maximum) * 100.0));
}

ChargerState readChargerState(const BatteryService& service)
{
    const std::optional<QVariantMap> properties = readSmartBatteryProperties(service);
    if (!properties)
        return {};
    ChargerState state;
    state.external = flagValue(properties->value(QStringLiteral("ExternalConnected")));
    state.charging = flagValue(properties->value(QStringLiteral("IsCharging")));
    // The watts sit in a nested dictionary; without it they stay absent while the other readings
    // are still filled in.
    if (const std::optional<QVariantMap> adapter = dictionaryValue(properties->value(QStringLiteral("AdapterDetails"))))
        state.watts = intValue(adapter->value(QStringLiteral("Watts")));
    state.percent = chargerPercent(*properties);
    return state;
}

} // namespace rodad
