#pragma once

#include "engine/RodadStatus.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rodad {

// The operator's verdict on one cosmetic part.
enum class Condition { notChecked, excellent, good, worn, damaged, notApplicable };

inline constexpr std::array kAllConditions{Condition::notChecked, Condition::excellent, Condition::good,
                                           Condition::worn,       Condition::damaged,   Condition::notApplicable};

QString rawValue(Condition condition);
std::optional<Condition> conditionFromRaw(const QString& raw);
RodadStatus conditionStatus(Condition condition);
// "Da verificare", "Ottimo", … shared by the cosmetic page and the report.
QString conditionLabel(Condition condition);
// The symbol of the condition's status; its colour is that status's colour too.
QString conditionSymbol(Condition condition);

struct CosmeticEntry {
    QString id;
    QString title;
    QString hint;   // what to look at
    Condition condition = Condition::notChecked;
    QString note;

    bool operator==(const CosmeticEntry&) const = default;
};

// The eight parts every inspection starts with, none checked yet.
std::vector<CosmeticEntry> defaultCosmeticEntries();

struct CosmeticAssessment {
    std::vector<CosmeticEntry> entries = defaultCosmeticEntries();
    bool includesCharger = false;
    bool includesCable = false;
    bool includesBox = false;

    // Entries still not checked.
    int pendingCount() const;
    // Unknown while anything is pending (or nothing is listed), else the worst condition.
    RodadStatus status() const;
    // "Alimentatore: sì · Cavo: no · Scatola originale: no".
    QString accessoriesText() const;

    bool operator==(const CosmeticAssessment&) const = default;
};

} // namespace rodad
