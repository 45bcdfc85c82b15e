/*
 * Pins down how a system snapshot, a cosmetic assessment and functional tests combine into one
 * grade, a list of Italian reasons and two counts of pending work. The helpers start from a
 * default object and change one aspect, so that a table row shows just what departs from a machine
 * without findings. Reasons are compared as complete ordered lists, so a change of wording or
 * order fails just as a wrong grade does.
 */
#include "engine/Grading.h"

#include "ModelFakes.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Expected as the single reason when nothing lowers the grade: the list is not left empty in that
// case.
const QString kNoDefect = QStringLiteral("Nessun difetto rilevato o segnalato");

SystemSnapshot withLocks(std::vector<RodadItem> locks)
{
    SystemSnapshot snapshot = makeSnapshot(true);
    snapshot.locks = std::move(locks);
    return snapshot;
}

// The figures are the same whatever the status, so a different reason text comes from the status
// alone: a warning is expected to mention 1050 cycles out of 1000, a problem the recommended
// service. With present set to false the same figures must add no reason.
SystemSnapshot withBattery(RodadStatus status, bool present = true)
{
    SystemSnapshot snapshot = makeSnapshot(present);
    snapshot.battery.status = status;
    snapshot.battery.maxCapacityPercent = 78;
    snapshot.battery.cycleCount = 1050;
    snapshot.battery.designCycles = 1000;
    snapshot.battery.conditionRaw = QStringLiteral("Service Recommended");
    return snapshot;
}

SystemSnapshot withStorage(RodadStatus status, const QString& smart)
{
    SystemSnapshot snapshot = makeSnapshot(true);
    snapshot.storage.status = status;
    snapshot.storage.smartRaw = smart;
    return snapshot;
}

// Entries are addressed by position, so the table depends on the order in which the assessment
// stores them: 0 is the lid and body, 1 the bottom, 3 the display and 7 the hinge.
CosmeticAssessment cosmetic(std::initializer_list<std::pair<int, Condition>> changes)
{
    CosmeticAssessment assessment;
    for (auto [index, condition] : changes)
        assessment.entries[std::size_t(index)].condition = condition;
    return assessment;
}

// The outcome goes in through setResult and the note through a search by id, so the list may be in
// any order without moving the stored entries. One case passes wifi, keyboard, camera and expects
// the reasons as keyboard, camera, wifi.
FunctionalTests tests(std::initializer_list<std::tuple<TestID, TestResult, QString>> changes)
{
    FunctionalTests result;
    for (const auto& [id, outcome, note] : changes) {
        result.setResult(id, outcome);
        for (TestEntry& entry : result.entries) {
            if (entry.id == id)
                entry.note = note;
        }
    }
    return result;
}

// The value is capitalised here but expected in lower case after the colon: Attivo gives "Blocco
// attivazione: attivo".
const RodadItem kActivationLock =
    makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::problem, QStringLiteral("Attivo"));
const RodadItem kFindMy =
    makeItem(QString::fromUtf8("Dov'è (Trova il mio Mac)"), RodadStatus::problem, QStringLiteral("Attivo"));

} // namespace

TEST(Grading, RulesInOrder)
{
    // Empty braces for the cosmetic or tests field mean that nothing has been recorded yet, which
    // must not lower the grade.
    struct Case {
        const char* name;
        std::optional<SystemSnapshot> snapshot;
        CosmeticAssessment cosmetic;
        FunctionalTests tests;
        Grade grade;
        QStringList reasons;
    };
    // U+2011 is the non-breaking hyphen. A plain hyphen looks the same here but would make the
    // comparison fail.
    const QString wifiFailed = QString::fromUtf8("Test wi\u2011fi: difetto");
    // The worst finding sets the grade: a lock problem blocks, a damaged entry, a failed test or a
    // battery or disk problem gives c, and a battery warning or a worn entry gives b. Reasons keep
    // a fixed order whatever their weight: locks, battery, disk, cosmetic entries, tests.
    const Case cases[] = {
        {"nothing known", std::nullopt, {}, {}, Grade::a, {kNoDefect}},
        {"clean snapshot", makeSnapshot(true), {}, {}, Grade::a, {kNoDefect}},
        {"activation lock and find my, then everything else",
         [] {
             SystemSnapshot s = withBattery(RodadStatus::problem);
             // The Apple ID row is a warning placed between two lock problems. It must leave no
             // reason of its own and must not disturb the order of the other two.
             s.locks = {kActivationLock, makeItem(QStringLiteral("Apple ID"), RodadStatus::warning, QStringLiteral("Collegato")),
                        kFindMy};
             // The disk problem joins those of the battery, the lid and the keyboard to show that
             // a blocked grade does not cut the list short: their reasons still follow the locks.
             s.storage.status = RodadStatus::problem;
             s.storage.smartRaw = QStringLiteral("Failing");
             return s;
         }(),
         cosmetic({{0, Condition::damaged}}),
         tests({{TestID::keyboard, TestResult::failed, QString()}}),
         Grade::blocked,
         {QStringLiteral("Blocco attivazione: attivo"), QString::fromUtf8("Dov'è (Trova il mio Mac): attivo"),
          QString::fromUtf8("Batteria: capacità 78%, condizione assistenza consigliata"),
          QStringLiteral("Disco: stato S.M.A.R.T. in errore"), QStringLiteral("Coperchio e scocca: danneggiato"),
          QStringLiteral("Test tastiera: difetto")}},
        {"remote management",
         withLocks({makeItem(QStringLiteral("Gestione remota (MDM)"), RodadStatus::problem,
                             QStringLiteral("Gestito da un'organizzazione"))}),
         {}, {}, Grade::blocked,
         {QStringLiteral("Gestione remota (MDM): gestito da un'organizzazione")}},
        {"lock rows that are not problems", withLocks({makeItem(QStringLiteral("Apple ID"), RodadStatus::warning,
                                                                QStringLiteral("Collegato"))}),
         {}, {}, Grade::a, {kNoDefect}},
        {"battery warning", withBattery(RodadStatus::warning), {}, {}, Grade::b,
         {QString::fromUtf8("Batteria: capacità 78%, 1050 su 1000 previsti cicli")}},
        {"battery warning and one worn entry", withBattery(RodadStatus::warning), cosmetic({{3, Condition::worn}}), {},
         Grade::b,
         {QString::fromUtf8("Batteria: capacità 78%, 1050 su 1000 previsti cicli"),
          QStringLiteral("Display: segni evidenti")}},
        {"battery warning, worn and damaged entries", withBattery(RodadStatus::warning),
         cosmetic({{3, Condition::worn}, {7, Condition::damaged}}), {}, Grade::c,
         {QString::fromUtf8("Batteria: capacità 78%, 1050 su 1000 previsti cicli"),
          QStringLiteral("Display: segni evidenti"), QStringLiteral("Cerniera: danneggiato")}},
        {"damaged before worn keeps c", std::nullopt, cosmetic({{0, Condition::damaged}, {1, Condition::worn}}), {},
         Grade::c, {QStringLiteral("Coperchio e scocca: danneggiato"), QStringLiteral("Fondo: segni evidenti")}},
        {"battery problem", withBattery(RodadStatus::problem), {}, {}, Grade::c,
         {QString::fromUtf8("Batteria: capacità 78%, condizione assistenza consigliata")}},
        {"absent battery in info", withBattery(RodadStatus::info, false), {}, {}, Grade::a, {kNoDefect}},
        {"absent battery even in problem", withBattery(RodadStatus::problem, false), {}, {}, Grade::a, {kNoDefect}},
        {"battery unknown", withBattery(RodadStatus::unknown), {}, {}, Grade::a, {kNoDefect}},
        {"storage warning adds nothing", withStorage(RodadStatus::warning, QStringLiteral("Verified")), {}, {},
         Grade::a, {kNoDefect}},
        {"storage problem", withStorage(RodadStatus::problem, QStringLiteral("Failing")), {}, {}, Grade::c,
         {QStringLiteral("Disco: stato S.M.A.R.T. in errore")}},
        {"other conditions add nothing", std::nullopt,
         cosmetic({{0, Condition::excellent}, {1, Condition::good}, {2, Condition::notApplicable}}), {}, Grade::a,
         {kNoDefect}},
        {"failed tests in stored order with notes as typed", std::nullopt, {},
         tests({{TestID::wifi, TestResult::failed, QString()},
                {TestID::keyboard, TestResult::failed, QStringLiteral(" tasto E ")},
                {TestID::camera, TestResult::failed, QStringLiteral("   ")},
                {TestID::display, TestResult::passed, QStringLiteral("ok")}}),
         Grade::c,
         {QStringLiteral("Test tastiera: difetto ( tasto E )"), QStringLiteral("Test fotocamera: difetto (   )"),
          wifiFailed}},
        {"not applicable and passed tests add nothing", std::nullopt, {},
         tests({{TestID::charging, TestResult::notApplicable, QString()},
                {TestID::ports, TestResult::passed, QString()}}),
         Grade::a, {kNoDefect}},
    };
    for (const Case& c : cases) {
        const GradeResult result = grade(c.snapshot, c.cosmetic, c.tests);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // name tells which one failed.
        EXPECT_EQ(result.grade, c.grade) << c.name;
        EXPECT_EQ(result.reasons, c.reasons) << c.name << "\n  got: " << result.reasons.join(" | ").toStdString();
    }
}

TEST(Grading, PendingCountsNeverChangeTheGrade)
{
    FunctionalTests someTests;
    someTests.setResult(TestID::keyboard, TestResult::passed);
    someTests.setResult(TestID::charging, TestResult::notApplicable);
    CosmeticAssessment someChecked;
    someChecked.entries[0].condition = Condition::good;
    // This worn entry is what brings the second grade down to b; the checks still pending have no
    // part in it.
    someChecked.entries[1].condition = Condition::worn;

    const GradeResult fresh = grade(std::nullopt, CosmeticAssessment(), FunctionalTests());
    EXPECT_EQ(fresh.grade, Grade::a);
    // With nothing recorded, the pending counts equal the full number of entries: 8 cosmetic
    // checks and 11 tests. Adding an entry to either list changes these figures.
    EXPECT_EQ(fresh.pendingChecks, 8);
    EXPECT_EQ(fresh.pendingTests, 11);

    const GradeResult partial = grade(makeSnapshot(true), someChecked, someTests);
    EXPECT_EQ(partial.grade, Grade::b);
    // Two conditions were set, so 8 − 2 = 6 remain; a worn entry counts as checked just like a
    // good one.
    EXPECT_EQ(partial.pendingChecks, 6);
    // Marking a test not applicable settles it as a pass does, so 11 − 2 = 9 remain.
    EXPECT_EQ(partial.pendingTests, 9);
}
