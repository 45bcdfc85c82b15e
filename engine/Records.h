#pragma once

#include "engine/RodadStatus.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace rodad {

struct DeviceInfo {
    QString marketingName;
    QString machineName;
    QString modelIdentifier;
    QString modelNumber;
    QString chip;
    QString cores;
    QString memory;
    QString serial;
    QString macOS;
    double uptime = 0;
    bool isLaptop = false;

    QString symbolName() const;

    bool operator==(const DeviceInfo&) const = default;
};

struct BatteryInfo {
    bool present = false;
    std::optional<int> cycleCount;
    std::optional<int> designCycles;
    std::optional<int> maxCapacityPercent;
    bool capacityEstimated = false;
    std::optional<QString> conditionRaw;
    std::optional<int> designCapacity;      // mAh
    std::optional<int> fullChargeCapacity;  // mAh
    std::optional<int> chargePercent;
    std::optional<double> temperature;      // °C
    std::optional<bool> isCharging;
    std::optional<bool> externalConnected;
    std::optional<QString> serial;
    RodadStatus status = RodadStatus::info;

    QString conditionText() const;
    QString capacityText() const;
    QString cyclesText() const;
    QString summary() const;

    bool operator==(const BatteryInfo&) const = default;
};

struct StorageInfo {
    QString mediaName = QStringLiteral("Disco interno");
    std::optional<std::int64_t> capacity;
    std::optional<std::int64_t> volumeCapacity;
    std::optional<std::int64_t> freeSpace;
    std::optional<QString> smartRaw;
    std::optional<bool> isSolidState;
    std::optional<bool> isInternal;
    std::optional<QString> busProtocol;
    RodadStatus status = RodadStatus::unknown;

    QString smartText() const;
    QString kindText() const;
    QString summary() const;

    bool operator==(const StorageInfo&) const = default;
};

struct RodadItem {
    QUuid id = QUuid::createUuid();
    QString title;
    QString value;
    RodadStatus status = RodadStatus::unknown;
    QString detail;
    QString symbol;

    bool operator==(const RodadItem&) const = default;
};

struct StartupItem {
    QUuid id = QUuid::createUuid();
    QString label;
    QString program;
    QString scope;
    bool isApple = false;
    bool programMissing = false;
    bool disabled = false;
    QString plistPath;

    bool operator==(const StartupItem&) const = default;
};

struct AppSignature {
    QUuid id = QUuid::createUuid();
    QString name;
    QString path;
    SignatureKind kind = SignatureKind::invalid;

    bool operator==(const AppSignature&) const = default;
};

struct SystemSnapshot {
    DeviceInfo device;
    BatteryInfo battery;
    StorageInfo storage;
    std::vector<RodadItem> locks;
    std::vector<RodadItem> security;
    std::vector<StartupItem> startupItems;
    // False when no launch-job folder could be read: the empty list then means "not checked".
    bool startupItemsRead = true;
    QDateTime collectedAt;

    std::vector<StartupItem> thirdPartyStartupItems() const;
    // Unknown when the items could not be read; warning when any program is missing.
    RodadStatus startupStatus() const;
    // False when no lock reading could be made (every item unknown, or none): the locks
    // were not checked, which must never read as clear.
    bool locksRead() const;
    // "Nessun blocco", "1 blocco attivo", "2 blocchi attivi", or "Nessun blocco, account da
    // scollegare" when an account is still signed in; "Non rilevati" when nothing was read.
    QString locksSummary() const;
    // False when no security setting could be read (every item unknown, or none).
    bool securityRead() const;
    // "Nessun avviso", "1 avviso", "3 avvisi": the settings at warning or worse; "Non
    // rilevati" when nothing was read.
    QString securitySummary() const;

    bool operator==(const SystemSnapshot&) const = default;
};

// Highest status of the items; unknown for an empty list.
RodadStatus worstStatus(const std::vector<RodadItem>& items);

size_t qHash(const RodadItem& item, size_t seed = 0);
size_t qHash(const StartupItem& item, size_t seed = 0);
size_t qHash(const AppSignature& item, size_t seed = 0);

} // namespace rodad
