#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace rodad {

// The battery service's live property dictionary, with the Mac's keys and units:
// "BatteryInstalled" (bool), "CycleCount", "DesignCapacity" and "AppleRawMaxCapacity"
// (mAh), "CurrentCapacity" with "MaxCapacity", "Temperature" (hundredths of °C),
// "IsCharging", "ExternalConnected", "Serial", "AdapterDetails" {"Watts"}.
class BatteryService {
public:
    virtual ~BatteryService() = default;
    // None on a machine without a battery.
    virtual std::optional<QVariantMap> properties() const = 0;
};

// This machine: the kernel's power-supply class (/sys/class/power_supply).
class SysfsBatteryService final : public BatteryService {
public:
    explicit SysfsBatteryService(QString root = QStringLiteral("/"));
    std::optional<QVariantMap> properties() const override;

private:
    QString m_root;
};

} // namespace rodad
