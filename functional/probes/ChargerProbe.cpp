#include "functional/probes/ChargerProbe.h"

#include "engine/BatteryReader.h"
#include "platform/PropertyList.h"

#include <climits>
#include <cmath>

namespace rodad {

std::optional<int> chargerPercent(const QVariantMap& properties)
{
    const std::optional<qint64> current = integerValue(properties.value(QStringLiteral("CurrentCapacity")));
    const std::optional<qint64> maximum = integerValue(properties.value(QStringLiteral("MaxCapacity")));
    if (!current || !maximum || *maximum < 1)
        return std::nullopt;
    if (*maximum == 100)
        return intValue(*current);
    const double percent = std::trunc(static_cast<double>(*current) / static_cast<double>(*maximum) * 100.0);
    if (!std::isfinite(percent) || percent < INT_MIN || percent > INT_MAX)
        return std::nullopt;
    return static_cast<int>(percent);
}

ChargerState readChargerState(const BatteryService& service)
{
    const std::optional<QVariantMap> properties = readSmartBatteryProperties(service);
    if (!properties)
        return {};
    ChargerState state;
    state.external = flagValue(properties->value(QStringLiteral("ExternalConnected")));
    state.charging = flagValue(properties->value(QStringLiteral("IsCharging")));
    if (const std::optional<QVariantMap> adapter = dictionaryValue(properties->value(QStringLiteral("AdapterDetails"))))
        state.watts = intValue(adapter->value(QStringLiteral("Watts")));
    state.percent = chargerPercent(*properties);
    return state;
}

} // namespace rodad
