/*
 * Rates the outer state of a machine from a list of parts that each carry a condition, and
 * supplies the Italian texts shown for it. Fresh entries start as notChecked and hold the overall
 * status at unknown until each one has been given another condition. After that the worst entry
 * decides, with conditionStatus translating conditions into the common status scale.
 */
#include "engine/CosmeticAssessment.h"

#include "engine/RawValue.h"

#include <algorithm>

namespace rodad {

QString rawValue(Condition condition)
{
    // There is no default branch, so a compiler can warn when a new condition lacks its text; the
    // empty string is left for values outside the enumeration.
    switch (condition) {
    case Condition::notChecked: return QStringLiteral("notChecked");
    case Condition::excellent: return QStringLiteral("excellent");
    case Condition::good: return QStringLiteral("good");
    case Condition::worn: return QStringLiteral("worn");
    case Condition::damaged: return QStringLiteral("damaged");
    case Condition::notApplicable: return QStringLiteral("notApplicable");
    }
    return {};
}

std::optional<Condition> conditionFromRaw(const QString& raw)
{
    // The search runs over kAllConditions, so a new condition has to be added there as well to be
    // readable from its raw text.
    return caseFromRaw(kAllConditions, raw);
}

RodadStatus conditionStatus(Condition condition)
{
    switch (condition) {
    case Condition::notChecked: return RodadStatus::unknown;
    case Condition::excellent:
    case Condition::good: return RodadStatus::ok;
    case Condition::worn: return RodadStatus::warning;
    case Condition::damaged: return RodadStatus::problem;
    // A part the machine does not have is neither good nor bad, and unlike notChecked it does not
    // count as pending.
    case Condition::notApplicable: return RodadStatus::info;
    }
    return RodadStatus::unknown;
}

QString conditionLabel(Condition condition)
{
    switch (condition) {
    case Condition::notChecked: return QStringLiteral("Da verificare");
    case Condition::excellent: return QStringLiteral("Ottimo");
    case Condition::good: return QStringLiteral("Buono");
    case Condition::worn: return QStringLiteral("Segni evidenti");
    case Condition::damaged: return QStringLiteral("Danneggiato");
    case Condition::notApplicable: return QStringLiteral("Non applicabile");
    }
    return QStringLiteral("Da verificare");
}

QString conditionSymbol(Condition condition)
{
    // The symbol follows the status, so excellent and good share one and only the label tells them
    // apart.
    return statusSymbol(conditionStatus(condition));
}

std::vector<CosmeticEntry> defaultCosmeticEntries()
{
    auto entry = [](const char* id, const char* title, const char* hint) {
        return CosmeticEntry{QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(hint),
                             Condition::notChecked, QString()};
    };
    return {
        entry("lid", "Coperchio e scocca", "Graffi, ammaccature, aloni sul retro dello schermo"),
        entry("bottom", "Fondo", "Piedini, viti, ammaccature"),
        entry("edges", "Bordi e angoli", "Urti, scheggiature, deformazioni"),
        entry("display", "Display", "Graffi, macchie, pixel difettosi, rivestimento antiriflesso"),
        entry("keyboard", "Tastiera", "Tasti consumati, lucidi o che non rispondono"),
        entry("trackpad", "Trackpad", "Clic, graffi, risposta al tocco"),
        entry("ports", "Porte", "Porte allentate, ossidate o danneggiate"),
        entry("hinge", "Cerniera", "Lo schermo resta fermo in ogni posizione"),
    };
}

int CosmeticAssessment::pendingCount() const
{
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const CosmeticEntry& entry) { return entry.condition == Condition::notChecked; }));
}

RodadStatus CosmeticAssessment::status() const
{
    // One open entry outweighs the rest: seven parts rated and one notChecked gives unknown, even
    // if one of the seven is damaged. An empty list is caught here because the loop below would
    // report it as ok.
    if (pendingCount() > 0 || entries.empty())
        return RodadStatus::unknown;
    // Relies on the status values being ordered by severity: good, worn and damaged together give
    // problem.
    RodadStatus worst = RodadStatus::ok;
    for (const CosmeticEntry& entry : entries)
        worst = std::max(worst, conditionStatus(entry.condition));
    return worst;
}

QString CosmeticAssessment::accessoriesText() const
{
    // Missing accessories are written out as "no" and not left off, so the text names all three in
    // every case.
    auto yesNo = [](bool flag) { return flag ? QStringLiteral("s\u00EC") : QStringLiteral("no"); };
    return QStringLiteral("Alimentatore: ") + yesNo(includesCharger) + QStringLiteral(" \u00B7 Cavo: ")
           + yesNo(includesCable) + QStringLiteral(" \u00B7 Scatola originale: ") + yesNo(includesBox);
}

} // namespace rodad
