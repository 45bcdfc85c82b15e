/*
 * Pins down the value types an inspection is built from: cosmetic entries, functional tests, and
 * the raw values, titles and symbols behind them. Each test builds its own object, changes its
 * entries directly or through setResult, then reads back derived answers such as status,
 * pendingCount or failed. The text tests walk the kAll arrays, so the order of those arrays is
 * part of what is checked. Nothing is shared between tests, and they can run in any order.
 */
#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"
#include "engine/Grading.h"
#include "engine/PrepStep.h"
#include "engine/SidebarSection.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Assigns the given conditions to the entries from the front and marks the rest excellent, so a
// case names only what matters to it. For example {worn, damaged} sets lid and bottom and leaves
// the other six excellent. No entry stays notChecked unless the list asks for it, which keeps the
// unknown status out of the way.
CosmeticAssessment withConditions(std::initializer_list<Condition> conditions)
{
    CosmeticAssessment assessment;
    auto condition = conditions.begin();
    // The iterator moves on only while conditions remain. Testing for the end before dereferencing
    // is what makes a short or empty list valid, and conditions beyond the last entry are ignored.
    for (CosmeticEntry& entry : assessment.entries)
        entry.condition = condition == conditions.end() ? Condition::excellent : *condition++;
    return assessment;
}

} // namespace

TEST(Cosmetic, DefaultEntriesInOrderAndUnchecked)
{
    const CosmeticAssessment assessment;
    QStringList ids;
    for (const CosmeticEntry& entry : assessment.entries) {
        ids << entry.id;
        EXPECT_EQ(entry.condition, Condition::notChecked);
        EXPECT_TRUE(entry.note.isEmpty());
    }
    // Joining the ids checks names, count and order in one comparison, and a failure prints the
    // whole list. The indexes used below depend on this order: 0 is the lid and 7 the hinge.
    EXPECT_EQ(ids.join(u','), QStringLiteral("lid,bottom,edges,display,keyboard,trackpad,ports,hinge"));
    EXPECT_EQ(assessment.entries[0].title, QStringLiteral("Coperchio e scocca"));
    EXPECT_EQ(assessment.entries[7].hint, QStringLiteral("Lo schermo resta fermo in ogni posizione"));
    EXPECT_FALSE(assessment.includesCharger || assessment.includesCable || assessment.includesBox);
    EXPECT_EQ(assessment.pendingCount(), 8);
    // With all eight entries pending there is nothing to judge yet, so the status is unknown
    // rather than ok.
    EXPECT_EQ(assessment.status(), RodadStatus::unknown);
}

TEST(Cosmetic, StatusIsTheWorstConditionOnceNothingIsPending)
{
    // The name is streamed into the failure message, because the loop below would otherwise not
    // tell which row went wrong.
    struct Case {
        const char* name;
        CosmeticAssessment assessment;
        RodadStatus expected;
    };
    // An assessment without entries has no pending ones either, yet it must not read as ok. It
    // needs its own object because withConditions cannot remove entries.
    CosmeticAssessment empty;
    empty.entries.clear();
    // The rows fix the precedence. A pending entry outranks a worn one and gives unknown, damaged
    // outranks worn, worn outranks notApplicable, and good counts the same as excellent. Each
    // mixed row pairs two levels, so swapping their order in status() makes it fail.
    const Case cases[] = {
        {"all excellent", withConditions({}), RodadStatus::ok},
        {"excellent and good", withConditions({Condition::good, Condition::good}), RodadStatus::ok},
        {"one not applicable", withConditions({Condition::notApplicable}), RodadStatus::info},
        {"one worn", withConditions({Condition::worn, Condition::notApplicable}), RodadStatus::warning},
        {"one damaged", withConditions({Condition::worn, Condition::damaged}), RodadStatus::problem},
        {"worn but one pending", withConditions({Condition::worn, Condition::notChecked}), RodadStatus::unknown},
        {"no entries", empty, RodadStatus::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.assessment.status(), c.expected) << c.name;
}

TEST(Cosmetic, AccessoriesText)
{
    CosmeticAssessment assessment;
    EXPECT_EQ(assessment.accessoriesText(),
              QStringLiteral("Alimentatore: no \u00B7 Cavo: no \u00B7 Scatola originale: no"));
    assessment.includesCharger = assessment.includesCable = assessment.includesBox = true;
    EXPECT_EQ(assessment.accessoriesText(),
              QStringLiteral("Alimentatore: s\u00EC \u00B7 Cavo: s\u00EC \u00B7 Scatola originale: s\u00EC"));
    // Clearing only the middle flag shows that each label follows its own flag. The two earlier
    // checks, all off and all on, would still pass if two flags were mixed up.
    assessment.includesCable = false;
    EXPECT_EQ(assessment.accessoriesText(),
              QStringLiteral("Alimentatore: s\u00EC \u00B7 Cavo: no \u00B7 Scatola originale: s\u00EC"));
}

TEST(Catalogue, RawValuesRoundTripAndAreCaseSensitive)
{
    // Going from value to raw text and back catches a spelling that only one direction knows, and
    // two values sharing one raw text, since the second would come back as the first.
    for (Condition condition : kAllConditions)
        EXPECT_EQ(conditionFromRaw(rawValue(condition)), condition);
    for (TestID test : kAllTests)
        EXPECT_EQ(testIDFromRaw(rawValue(test)), test);
    for (TestResult result : kAllTestResults)
        EXPECT_EQ(testResultFromRaw(rawValue(result)), result);
    for (PrepStep step : kAllPrepSteps)
        EXPECT_EQ(prepStepFromRaw(rawValue(step)), step);
    for (Grade grade : kAllGrades)
        EXPECT_EQ(gradeFromRaw(rawValue(grade)), grade);
    for (SidebarSection section : kAllSections)
        EXPECT_EQ(sidebarSectionFromRaw(rawValue(section)), section);

    // The round trips would still pass if both directions were renamed together, so a few
    // spellings are fixed literally here, above all those with inner capitals.
    EXPECT_EQ(rawValue(Condition::notApplicable), QStringLiteral("notApplicable"));
    EXPECT_EQ(rawValue(TestID::touchID), QStringLiteral("touchID"));
    EXPECT_EQ(rawValue(PrepStep::appleID), QStringLiteral("appleID"));
    EXPECT_EQ(testResultFromRaw(QStringLiteral("failed")), TestResult::failed);
    // An unknown spelling gives nullopt instead of a default value, so the caller can tell a bad
    // text from a real notTested or notChecked.
    EXPECT_EQ(testResultFromRaw(QStringLiteral("Failed")), std::nullopt);
    EXPECT_EQ(conditionFromRaw(QStringLiteral("notchecked")), std::nullopt);
    EXPECT_EQ(sidebarSectionFromRaw(QStringLiteral("prep")), SidebarSection::prep);
    EXPECT_EQ(sidebarSectionFromRaw(QStringLiteral("Prep")), std::nullopt);
    EXPECT_EQ(sidebarSectionFromRaw(QString()), std::nullopt);
    // The blocked grade is written with an em dash, so a plain hyphen is not accepted in its
    // place.
    EXPECT_EQ(gradeFromRaw(QStringLiteral("-")), std::nullopt);
    EXPECT_EQ(gradeFromRaw(QStringLiteral("a")), std::nullopt);
}

TEST(Catalogue, TestTextsKeepTheirTypography)
{
    EXPECT_EQ(testTitle(TestID::wifi), QString::fromUtf8("Wi\u2011Fi"));
    // Index 2 follows the letters W and i. Checking the code unit itself matters because the
    // non-breaking hyphen U+2011 looks like an ordinary one in an editor.
    EXPECT_EQ(testTitle(TestID::wifi).at(2).unicode(), 0x2011);
    EXPECT_TRUE(testSummary(TestID::wifi).contains(QChar(0x2011)));
    EXPECT_TRUE(testInstructions(TestID::wifi).startsWith(QString::fromUtf8("Il Wi\u2011Fi deve")));
    EXPECT_TRUE(testInstructions(TestID::ports).endsWith(QString::fromUtf8("porta USB\u2011C.")));
    EXPECT_TRUE(testInstructions(TestID::keyboard).contains(QString::fromUtf8("F1\u2013F12")));
    EXPECT_TRUE(testInstructions(TestID::display).contains(QString::fromUtf8("Clic o \u2192 per il colore")));
    EXPECT_TRUE(testInstructions(TestID::display).contains(QString::fromUtf8("\u2190 per tornare indietro")));
    EXPECT_TRUE(testInstructions(TestID::touchID).contains(QString::fromUtf8("Sistema \u2192 Touch ID")));
    // No plain hyphen or arrow substitute slipped into any text.
    for (TestID test : kAllTests) {
        // The braces hold three temporary strings that live until the inner loop ends, so the
        // reference stays valid in its body.
        for (const QString& text : {testTitle(test), testSummary(test), testInstructions(test)}) {
            EXPECT_FALSE(text.contains(QStringLiteral("Wi-Fi")) || text.contains(QStringLiteral("USB-C"))
                         || text.contains(QStringLiteral("->")) || text.contains(QStringLiteral("F1-F12")))
                << text.toStdString();
        }
    }

    QStringList titles;
    QStringList symbols;
    for (TestID test : kAllTests) {
        titles << testTitle(test);
        symbols << testSymbol(test);
    }
    EXPECT_EQ(titles.join(u','), QString::fromUtf8("Tastiera,Trackpad,Schermo,Altoparlanti,Microfono,Fotocamera,"
                                                   "Touch ID,Wi\u2011Fi,Bluetooth,Porte,Ricarica"));
    EXPECT_EQ(symbols.join(u','), QStringLiteral("keyboard,hand.point.up.left,display,speaker.wave.2,mic,camera,"
                                                 "touchid,wifi,antenna.radiowaves.left.and.right,cable.connector,"
                                                 "powerplug"));
    EXPECT_EQ(testSummary(TestID::microphone), QStringLiteral("Registrazione di 4 secondi e riascolto."));
    EXPECT_EQ(testInstructions(TestID::charging),
              QStringLiteral("Collega l'alimentatore: entro pochi secondi lo stato deve diventare Collegato e, "
                             "sotto il 100%, In carica."));
}

TEST(FunctionalTestsTest, NewSetHasElevenUntestedEntries)
{
    const FunctionalTests tests;
    // An assertion rather than an expectation, because the loop indexes both containers and must
    // not run when their sizes differ.
    ASSERT_EQ(tests.entries.size(), kAllTests.size());
    for (std::size_t i = 0; i < kAllTests.size(); ++i) {
        EXPECT_EQ(tests.entries[i].id, kAllTests[i]);
        EXPECT_EQ(tests.entries[i].result, TestResult::notTested);
    }
    EXPECT_TRUE(tests.failed().empty());
    EXPECT_EQ(tests.pendingCount(), 11);
}

TEST(FunctionalTestsTest, SetResultKeepsTheNoteAndOtherEntries)
{
    FunctionalTests tests;
    // Index 10 is the charging test, the last one in kAllTests. The note is set first so that
    // setResult has something it could wrongly overwrite.
    tests.entries[10].note = QStringLiteral("alimentatore del cliente");
    tests.setResult(TestID::charging, TestResult::notApplicable);
    EXPECT_EQ(tests.entries[10].result, TestResult::notApplicable);
    EXPECT_EQ(tests.entries[10].note, QStringLiteral("alimentatore del cliente"));
    // notApplicable counts as settled: 11 pending entries become 10. The three results set below
    // bring the number down to 7, whether they passed or failed.
    EXPECT_EQ(tests.pendingCount(), 10);

    tests.setResult(TestID::wifi, TestResult::failed);
    tests.setResult(TestID::keyboard, TestResult::failed);
    tests.setResult(TestID::display, TestResult::passed);
    // Stops the test before the indexing below if the list is shorter than two.
    ASSERT_EQ(tests.failed().size(), 2u);
    EXPECT_EQ(tests.failed()[0].id, TestID::keyboard);   // stored order, not call order
    EXPECT_EQ(tests.failed()[1].id, TestID::wifi);
    EXPECT_EQ(tests.pendingCount(), 7);
}

TEST(FunctionalTestsTest, MissingEntryReadsAsUntestedAndIsNotCreated)
{
    FunctionalTests tests;
    // Offset 3 follows keyboard, trackpad and display. Stored data may lack an entry, and this
    // recreates that state.
    tests.entries.erase(tests.entries.begin() + 3);   // speakers
    const TestEntry entry = tests.entry(TestID::speakers);
    EXPECT_EQ(entry.id, TestID::speakers);
    EXPECT_EQ(entry.result, TestResult::notTested);
    EXPECT_TRUE(entry.note.isEmpty());

    // The copy allows a comparison of the whole object, so setResult on a missing id must neither
    // add an entry nor touch another one.
    const FunctionalTests before = tests;
    tests.setResult(TestID::speakers, TestResult::passed);
    EXPECT_EQ(tests, before);
    EXPECT_EQ(tests.entries.size(), 10u);
}

TEST(FunctionalTestsTest, DuplicateEntriesUseTheFirst)
{
    FunctionalTests tests;
    // The copy goes to the back with a different result, so reading notTested proves the lookup
    // stopped at the first match. setResult must follow the same rule, or a written result could
    // not be read back.
    tests.entries.push_back(TestEntry{TestID::keyboard, TestResult::passed, QStringLiteral("copia")});
    EXPECT_EQ(tests.entry(TestID::keyboard).result, TestResult::notTested);
    tests.setResult(TestID::keyboard, TestResult::failed);
    EXPECT_EQ(tests.entries.front().result, TestResult::failed);
    EXPECT_EQ(tests.entries.back().result, TestResult::passed);
}

TEST(Catalogue, GradeAndSectionTexts)
{
    EXPECT_EQ(rawValue(Grade::blocked), QString(QChar(0x2014)));
    EXPECT_EQ(gradeTitle(Grade::a), QStringLiteral("Grado A \u00B7 Ottime condizioni"));
    EXPECT_EQ(gradeTitle(Grade::b), QStringLiteral("Grado B \u00B7 Buone condizioni"));
    EXPECT_EQ(gradeTitle(Grade::c), QStringLiteral("Grado C \u00B7 Segni d'uso evidenti o difetti"));
    EXPECT_EQ(gradeTitle(Grade::blocked), QString::fromUtf8("Non vendibile finch\u00E9 il blocco \u00E8 attivo"));

    // Both lists are gathered in one pass over kAllSections, so a title and its symbol stand at
    // the same position in the two expected texts.
    QStringList titles;
    QStringList symbols;
    for (SidebarSection section : kAllSections) {
        titles << sectionTitle(section);
        symbols << sectionSymbol(section);
    }
    EXPECT_EQ(titles.join(u','), QStringLiteral("Panoramica,Batteria,Archiviazione,Blocchi e account,Sicurezza,"
                                                "Avvio e app,Stato estetico,Test funzionali,Preparazione vendita,"
                                                "Report"));
    EXPECT_EQ(symbols.join(u','), QStringLiteral("square.grid.2x2,battery.75percent,internaldrive,lock.shield,"
                                                 "checkmark.shield,power,hand.raised.fingers.spread,checklist,"
                                                 "shippingbox,doc.richtext"));
}
