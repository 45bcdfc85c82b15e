/*
 * Works out the grade of a machine from the system snapshot, the cosmetic check and the functional
 * tests. Each finding adds a reason and sets a floor for the grade, so the worst finding decides
 * and the reasons keep the order locks, battery, disk, cosmetic parts, tests. Checks still open do
 * not change the grade; they are counted separately in the result.
 */
#include "engine/Grading.h"

#include "engine/Formatting.h"
#include "engine/RawValue.h"

#include <algorithm>

namespace rodad {

QString rawValue(Grade grade)
{
    switch (grade) {
    case Grade::a: return QStringLiteral("A");
    case Grade::b: return QStringLiteral("B");
    case Grade::c: return QStringLiteral("C");
    // A blocked machine has no letter, so its raw value is a dash.
    case Grade::blocked: return QStringLiteral("\u2014");
    }
    return {};
}

std::optional<Grade> gradeFromRaw(const QString& raw)
{
    return caseFromRaw(kAllGrades, raw);
}

QString gradeTitle(Grade grade)
{
    switch (grade) {
    case Grade::a: return QStringLiteral("Grado A \u00B7 Ottime condizioni");
    case Grade::b: return QStringLiteral("Grado B \u00B7 Buone condizioni");
    case Grade::c: return QStringLiteral("Grado C \u00B7 Segni d'uso evidenti o difetti");
    case Grade::blocked: return QStringLiteral("Non vendibile finché il blocco è attivo");
    }
    return {};
}

GradeResult grade(const std::optional<SystemSnapshot>& snapshot, const CosmeticAssessment& cosmetic,
                  const FunctionalTests& tests)
{
    GradeResult result;
    // Keeps the worse of the two grades, so a later, milder finding cannot improve it: damaged
    // gives C, and a worn part after it leaves C. This relies on Grade being declared from best to
    // worst with blocked last.
    auto raiseTo = [&result](Grade floor) { result.grade = std::max(result.grade, floor); };

    // Without a snapshot the grade rests on the cosmetic entries and the tests alone.
    if (snapshot) {
        for (const RodadItem& lock : snapshot->locks) {
            // Only a problem blocks the sale; a lock with any other status adds no reason. The
            // loop goes on after the first, so every active lock is named.
            if (lock.status == RodadStatus::problem) {
                result.reasons << lock.title + QStringLiteral(": ") + isolatedText(lock.value.toLower());
                raiseTo(Grade::blocked);
            }
        }

        const BatteryInfo& battery = snapshot->battery;
        // The battery adds at most one reason. A warning names the cycles and a problem names the
        // condition; a machine without a battery is not marked down.
        if (battery.present && battery.status == RodadStatus::warning) {
            result.reasons << QStringLiteral("Batteria: capacità ") + battery.capacityText() + QStringLiteral(", ")
                                  + battery.cyclesText() + QStringLiteral(" cicli");
            raiseTo(Grade::b);
        } else if (battery.present && battery.status == RodadStatus::problem) {
            result.reasons << QStringLiteral("Batteria: capacità ") + battery.capacityText()
                                  + QStringLiteral(", condizione ") + isolatedText(battery.conditionText().toLower());
            raiseTo(Grade::c);
        }

        // Only a problem counts here; a disk whose status is unknown or a warning leaves the grade
        // alone.
        if (snapshot->storage.status == RodadStatus::problem) {
            result.reasons << QStringLiteral("Disco: stato S.M.A.R.T. ") + isolatedText(snapshot->storage.smartText().toLower());
            raiseTo(Grade::c);
        }
    }

    for (const CosmeticEntry& entry : cosmetic.entries) {
        // The other conditions, notChecked included, add nothing here.
        if (entry.condition == Condition::damaged) {
            result.reasons << entry.title + QStringLiteral(": danneggiato");
            raiseTo(Grade::c);
        } else if (entry.condition == Condition::worn) {
            result.reasons << entry.title + QStringLiteral(": segni evidenti");
            raiseTo(Grade::b);
        }
    }

    for (const TestEntry& entry : tests.entries) {
        if (entry.result != TestResult::failed)
            continue;
        // A failed trackpad test with the note "angolo" reads "Test trackpad: difetto (angolo)".
        QString reason = QStringLiteral("Test ") + testTitle(entry.id).toLower() + QStringLiteral(": difetto");
        // The note goes in as typed, blanks included; isolated, so that its letters
        // cannot reorder the closing parenthesis or a later reason.
        if (!entry.note.isEmpty())
            reason += QStringLiteral(" (") + isolatedText(entry.note) + QLatin1Char(')');
        result.reasons << reason;
        raiseTo(Grade::c);
    }

    // Also used when nothing has been checked yet: eight unchecked parts and eleven untested
    // tests, with no finding in the snapshot, give this text with pending counts of 8 and 11. The
    // counts have to be read along with it.
    if (result.reasons.isEmpty())
        result.reasons << QStringLiteral("Nessun difetto rilevato o segnalato");
    result.pendingChecks = cosmetic.pendingCount();
    result.pendingTests = tests.pendingCount();
    return result;
}

} // namespace rodad
