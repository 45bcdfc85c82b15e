/*
 * Turns the last snapshot, the application signatures and the operator's entries into grades,
 * section badges and preparation rows. The badges start at status(), which hands start-up to
 * startupStatus() and preparation to prepStatus(). That one folds the rows of prepRows(), whose
 * machine-read steps come from autoStatus(), which in turn finds its items by title through
 * item(). The methods only read the members, so two calls can differ once a member has been
 * written in between.
 */
#include "engine/RodadModel.h"

#include <algorithm>

// The values the pages and the report derive from the model; nothing here is stored.

namespace rodad {

namespace {

bool isFlagged(SignatureKind kind)
{
    return kind == SignatureKind::adhoc || kind == SignatureKind::unsigned_ || kind == SignatureKind::invalid;
}

} // namespace

GradeResult RodadModel::gradeResult() const
{
    return grade(m_snapshot, m_cosmetic, m_tests);
}

Grade RodadModel::finalGrade() const
{
    // The proposal is worked out even when an override exists, because only the proposal can tell
    // whether the Mac is blocked.
    const Grade proposed = gradeResult().grade;
    if (proposed == Grade::blocked)
        return Grade::blocked;
    return m_gradeOverride.value_or(proposed);
}

std::vector<AppSignature> RodadModel::flaggedApps() const
{
    std::vector<AppSignature> flagged;
    // Example: a scan order of A ad hoc, B invalid, C ad hoc, D unsigned passes the filter whole
    // and is sorted to B, D, A, C.
    std::copy_if(m_apps.begin(), m_apps.end(), std::back_inserter(flagged),
                 [](const AppSignature& app) { return isFlagged(app.kind); });
    // Invalid, then unsigned, then ad hoc; the scan order stays within a kind.
    std::stable_sort(flagged.begin(), flagged.end(),
                     [](const AppSignature& a, const AppSignature& b) { return a.kind > b.kind; });
    return flagged;
}

std::optional<RodadStatus> RodadModel::status(SidebarSection section) const
{
    // Comes before the switch because most cases dereference the snapshot. It also hides the
    // badges of the cosmetic state and the tests, although those rest on the operator's entries
    // alone.
    if (!m_snapshot)
        return std::nullopt;
    switch (section) {
    case SidebarSection::overview:
    case SidebarSection::report: return std::nullopt;
    case SidebarSection::battery:
        if (!m_snapshot->battery.present)
            return std::nullopt;
        return m_snapshot->battery.status;
    case SidebarSection::storage: return m_snapshot->storage.status;
    case SidebarSection::locks: return worstStatus(m_snapshot->locks);
    case SidebarSection::security: return worstStatus(m_snapshot->security);
    case SidebarSection::startup: return startupStatus();
    case SidebarSection::cosmetic: return m_cosmetic.status();
    case SidebarSection::tests:
        // A failed test outranks pending ones: one failure with ten tests still open is already a
        // problem, not unknown.
        if (!m_tests.failed().empty())
            return RodadStatus::problem;
        if (m_tests.pendingCount() > 0)
            return RodadStatus::unknown;
        return RodadStatus::ok;
    case SidebarSection::prep: return prepStatus();
    }
    return std::nullopt;
}

// Dereferences the snapshot without a check, so the caller must have made sure there is one, as
// status() does.
std::optional<RodadStatus> RodadModel::startupStatus() const
{
    // The worst flagged application (order does not matter for a maximum), raised to
    // warning by any start-up item whose program is missing. A scan or a start-up reading
    // that could not be made is unknown, never ok.
    RodadStatus worst = m_appsChecked ? RodadStatus::ok : RodadStatus::unknown;
    // Starting from unknown (2), one ad hoc application raises the result to warning (3), so a
    // finding still shows when the scan counts as not checked.
    for (const AppSignature& app : m_apps) {
        if (isFlagged(app.kind))
            worst = std::max(worst, app.kind == SignatureKind::invalid ? RodadStatus::problem : RodadStatus::warning);
    }
    return std::max(worst, m_snapshot->startupStatus());
}

// Never gives problem: prepRows() goes no higher than warning, so the first such row settles the
// answer and the loop can stop. An unticked manual step is unknown and keeps the whole section
// unknown until it is ticked.
std::optional<RodadStatus> RodadModel::prepStatus() const
{
    bool anyUnknown = false;
    for (const PrepRow& row : prepRows()) {
        // Erasing comes after the report and never counts.
        if (row.id == PrepStep::erase)
            continue;
        if (row.status >= RodadStatus::warning)
            return RodadStatus::warning;
        anyUnknown = anyUnknown || row.status == RodadStatus::unknown;
    }
    return anyUnknown ? RodadStatus::unknown : RodadStatus::ok;
}

std::optional<RodadItem> RodadModel::item(const QString& title) const
{
    if (!m_snapshot)
        return std::nullopt;
    // The locks are searched first, so a title present in both lists gives the lock item.
    for (const std::vector<RodadItem>* list : {&m_snapshot->locks, &m_snapshot->security}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [&title](const RodadItem& candidate) { return candidate.title == title; });
        if (found != list->end())
            return *found;
    }
    return std::nullopt;
}

std::optional<RodadStatus> RodadModel::autoStatus(PrepStep step) const
{
    // Titles without an item are skipped, so the verdict rests on the items that were found. With
    // one of two titles missing and the other ok, the answer is ok.
    auto worstOfFound = [this](std::initializer_list<QString> titles) -> std::optional<RodadStatus> {
        std::vector<RodadItem> found;
        for (const QString& title : titles) {
            if (std::optional<RodadItem> match = item(title))
                found.push_back(*match);
        }
        if (found.empty())
            return std::nullopt;
        return worstStatus(found);
    };

    switch (step) {
    case PrepStep::appleID:
        // These titles are lookup keys and must match the items letter for letter. A title
        // reworded where its item is built would no longer be found here, and the step would lose
        // that reading.
        return worstOfFound({QStringLiteral("Apple ID (utente attuale)")});
    case PrepStep::findMy:
        return worstOfFound({QStringLiteral("Blocco attivazione"), QStringLiteral("Dov'è (Trova il mio Mac)")});
    case PrepStep::profiles:
        return worstOfFound({QStringLiteral("Gestione remota (MDM)"), QStringLiteral("Profili di configurazione")});
    case PrepStep::backup:
    case PrepStep::messages:
    case PrepStep::bluetooth:
    case PrepStep::erase: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<PrepRow> RodadModel::prepRows() const
{
    const QString done = QStringLiteral("Fatto");
    const QString toDo = QStringLiteral("Da fare");

    std::vector<PrepRow> rows;
    rows.reserve(kAllPrepSteps.size());
    for (PrepStep step : kAllPrepSteps) {
        switch (step) {
        case PrepStep::appleID:
        case PrepStep::findMy:
        case PrepStep::profiles: {
            // Read from the Mac: the operator's ticks never count here.
            const std::optional<RodadStatus> found = autoStatus(step);
            // An empty optional is not equal to ok, so it falls to the next test, which checks for
            // it before dereferencing. What remains is info, warning or problem, and all three
            // become the same warning row.
            if (found == RodadStatus::ok)
                rows.push_back({step, QStringLiteral("Verificato"), RodadStatus::ok});
            else if (!found || *found == RodadStatus::unknown)
                rows.push_back({step, QStringLiteral("Non rilevato"), RodadStatus::unknown});
            else
                rows.push_back({step, toDo, RodadStatus::warning});
            break;
        }
        case PrepStep::erase:
            if (m_prepDone.count(step))
                rows.push_back({step, done, RodadStatus::ok});
            else
                rows.push_back({step, QStringLiteral("Dopo il report"), RodadStatus::info});
            break;
        case PrepStep::backup:
        case PrepStep::messages:
        case PrepStep::bluetooth:
            // An open manual step is unknown rather than warning, since the Mac gives no reading
            // for it.
            if (m_prepDone.count(step))
                rows.push_back({step, done, RodadStatus::ok});
            else
                rows.push_back({step, toDo, RodadStatus::unknown});
            break;
        }
    }
    return rows;
}

} // namespace rodad
