/*
 * Derives the words and overall statuses shown for a collected snapshot. The records hold raw,
 * often optional readings, and the methods here turn them into Italian text or a RodadStatus on
 * each call without changing or caching anything. A missing reading gets its own wording or a
 * dash, kept apart from a good result. The hash functions at the end let items, startup entries
 * and signatures serve as keys in Qt's hashed containers.
 */
#include "engine/Records.h"

#include "engine/Formatting.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace rodad {

namespace {
const QString kMiddleDot = QStringLiteral(" \u00B7 ");
const QString kEmDash = QStringLiteral("\u2014");
} // namespace

// Picks the symbol by searching the lowered machine name, so the order of tests matters. Laptops
// leave first, which keeps "MacBook Pro" away from the "pro" test, and "iMac Pro" matches "imac"
// before "pro". A name that matches nothing, or an empty one, gets the generic desktop.
QString DeviceInfo::symbolName() const
{
    if (isLaptop)
        return QStringLiteral("laptopcomputer");
    const QString name = machineName.toLower();
    if (name.contains(QLatin1String("imac")))
        return QStringLiteral("desktopcomputer");
    if (name.contains(QLatin1String("mini")))
        return QStringLiteral("macmini");
    if (name.contains(QLatin1String("studio")))
        return QStringLiteral("macstudio");
    if (name.contains(QLatin1String("pro")))
        return QStringLiteral("macpro.gen3");
    return QStringLiteral("desktopcomputer");
}

// Matches parts of the lowered text, first match wins: "Service Recommended" gives "Assistenza
// consigliata" and "Replace Soon" gives "Da sostituire". Wording that matches nothing is returned
// unchanged, so the reader still sees what the Mac reported.
QString BatteryInfo::conditionText() const
{
    if (!conditionRaw || conditionRaw->isEmpty())
        return QStringLiteral("Non rilevata");
    const QString lowered = conditionRaw->toLower();
    if (lowered.contains(QLatin1String("service")))
        return QStringLiteral("Assistenza consigliata");
    if (lowered.contains(QLatin1String("poor")) || lowered.contains(QLatin1String("replace")))
        return QStringLiteral("Da sostituire");
    if (lowered.contains(QLatin1String("fair")))
        return QStringLiteral("Discreta");
    if (lowered.contains(QLatin1String("good")) || lowered.contains(QLatin1String("normal")))
        return QStringLiteral("Normale");
    return *conditionRaw;
}

QString BatteryInfo::capacityText() const
{
    if (!maxCapacityPercent)
        return QStringLiteral("Non rilevata");
    return QString::number(*maxCapacityPercent)
           + (capacityEstimated ? QStringLiteral("% (stimata)") : QStringLiteral("%"));
}

// With 312 cycles and a design figure of 1000 this reads "312 su 1000 previsti"; without the
// design figure it is just "312".
QString BatteryInfo::cyclesText() const
{
    if (!cycleCount)
        return QStringLiteral("Non rilevati");
    if (!designCycles)
        return QString::number(*cycleCount);
    return QString::number(*cycleCount) + QStringLiteral(" su ") + QString::number(*designCycles)
           + QStringLiteral(" previsti");
}

// Joins only the readings that exist, so 91 percent and 312 cycles give "91% · 312 cicli", and
// either one alone appears without the dot. An absent battery is told apart from one that is
// present but unread.
QString BatteryInfo::summary() const
{
    if (!present)
        return QStringLiteral("Nessuna batteria");
    QStringList parts;
    if (maxCapacityPercent)
        parts << QString::number(*maxCapacityPercent) + QLatin1Char('%');
    if (cycleCount)
        parts << QString::number(*cycleCount) + QStringLiteral(" cicli");
    if (parts.isEmpty())
        return QStringLiteral("Non rilevata");
    return parts.join(kMiddleDot);
}

// An absent reading gives "Non rilevato", while "Not Supported" is a real answer from the disk and
// has its own word. Unknown wording passes through as it was read.
QString StorageInfo::smartText() const
{
    if (!smartRaw)
        return QStringLiteral("Non rilevato");
    const QString lowered = smartRaw->toLower();
    if (lowered.contains(QLatin1String("verified")))
        return QStringLiteral("Verificato");
    if (lowered.contains(QLatin1String("fail")))
        return QStringLiteral("In errore");
    if (lowered.contains(QLatin1String("not supported")))
        return QStringLiteral("Non supportato");
    return *smartRaw;
}

QString StorageInfo::kindText() const
{
    QStringList parts;
    // The outer test asks whether the value was read, the inner one what it is; testing only the
    // optional would call a mechanical disk an SSD.
    if (isSolidState)
        parts << (*isSolidState ? QStringLiteral("SSD") : QStringLiteral("Disco meccanico"));
    if (isInternal)
        parts << (*isInternal ? QStringLiteral("interno") : QStringLiteral("esterno"));
    if (busProtocol && !busProtocol->isEmpty())
        parts << *busProtocol;
    if (parts.isEmpty())
        return kEmDash;
    return parts.join(QStringLiteral(", "));
}

QString StorageInfo::summary() const
{
    const QString size = capacity ? byteCountText(*capacity) : kEmDash;
    // smartText is capitalised to stand alone, so it is lowered here to follow the "S.M.A.R.T."
    // label.
    return size + kMiddleDot + QStringLiteral("S.M.A.R.T. ") + smartText().toLower();
}

std::vector<StartupItem> SystemSnapshot::thirdPartyStartupItems() const
{
    std::vector<StartupItem> result;
    std::copy_if(startupItems.begin(), startupItems.end(), std::back_inserter(result),
                 [](const StartupItem& item) { return !item.isApple; });
    return result;
}

// The read flag is tested first because an empty list would otherwise count as ok. Once the
// folders were read, an empty list is ok.
RodadStatus SystemSnapshot::startupStatus() const
{
    if (!startupItemsRead)
        return RodadStatus::unknown;
    const bool anyMissing = std::any_of(startupItems.begin(), startupItems.end(),
                                        [](const StartupItem& item) { return item.programMissing; });
    return anyMissing ? RodadStatus::warning : RodadStatus::ok;
}

bool SystemSnapshot::locksRead() const
{
    // any_of is false for an empty list, so no items and only unknown items both count as not
    // read.
    return std::any_of(locks.begin(), locks.end(), [](const RodadItem& item) { return item.status != RodadStatus::unknown; });
}

QString SystemSnapshot::locksSummary() const
{
    if (!locksRead())
        return QStringLiteral("Non rilevati");
    // Only items with status problem count as active locks; a warning is looked at later, when
    // there are none, and changes the wording to the account message.
    const auto active = std::count_if(locks.begin(), locks.end(),
                                      [](const RodadItem& item) { return item.status == RodadStatus::problem; });
    if (active == 1)
        return QStringLiteral("1 blocco attivo");
    if (active > 1)
        return QString::number(active) + QStringLiteral(" blocchi attivi");
    const bool anyWarning = std::any_of(locks.begin(), locks.end(),
                                        [](const RodadItem& item) { return item.status == RodadStatus::warning; });
    return anyWarning ? QStringLiteral("Nessun blocco, account da scollegare") : QStringLiteral("Nessun blocco");
}

bool SystemSnapshot::securityRead() const
{
    return std::any_of(security.begin(), security.end(),
                       [](const RodadItem& item) { return item.status != RodadStatus::unknown; });
}

QString SystemSnapshot::securitySummary() const
{
    if (!securityRead())
        return QStringLiteral("Non rilevati");
    // The comparison relies on the numeric order of RodadStatus: each value from warning upwards
    // is counted, so reordering that enumeration changes this total.
    const auto warnings = std::count_if(security.begin(), security.end(),
                                        [](const RodadItem& item) { return item.status >= RodadStatus::warning; });
    if (warnings == 0)
        return QStringLiteral("Nessun avviso");
    if (warnings == 1)
        return QStringLiteral("1 avviso");
    return QString::number(warnings) + QStringLiteral(" avvisi");
}

RodadStatus worstStatus(const std::vector<RodadItem>& items)
{
    if (items.empty())
        return RodadStatus::unknown;
    // Starts from the first item instead of a fixed status, so the result is a status that one of
    // the items really has. std::max uses the same numeric order as securitySummary.
    RodadStatus worst = items.front().status;
    for (const RodadItem& item : items)
        worst = std::max(worst, item.status);
    return worst;
}

// Fields hashed here must also take part in operator==, or equal items could get different hashes.
// The id is one of them, so two items with the same words but their own generated ids are
// different keys.
size_t qHash(const RodadItem& item, size_t seed)
{
    return qHashMulti(seed, item.id, item.title, item.value, static_cast<int>(item.status),
                      item.detail, item.symbol);
}

size_t qHash(const StartupItem& item, size_t seed)
{
    return qHashMulti(seed, item.id, item.label, item.program, item.scope, item.isApple,
                      item.programMissing, item.disabled, item.plistPath);
}

size_t qHash(const AppSignature& item, size_t seed)
{
    return qHashMulti(seed, item.id, item.name, item.path, static_cast<int>(item.kind));
}

} // namespace rodad
