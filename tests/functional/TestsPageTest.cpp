#include "SheetTestSupport.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "app/components/StatusPill.h"
#include "app/components/SymbolHeading.h"
#include "functional/TestCard.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::sheettest;

namespace {

struct TestsPageFixture : ::testing::Test {
    std::unique_ptr<RodadModel> model = emptyModel();
    ShownTestsPage shown{*model};
    TestsView* page = shown.page;

    TestCard* card(TestID test) const { return page->cards().at(static_cast<std::size_t>(test)); }
};

// Clicks the picker's segment with that label, as the operator would.
void choose(SegmentedPicker* picker, const QString& label)
{
    const int index = int(picker->options().indexOf(label));
    ASSERT_GE(index, 0) << label.toStdString();
    const double width = picker->width() / double(picker->options().size());
    const QPoint centre(int(width * index + width / 2), picker->height() / 2);
    ASSERT_EQ(picker->segmentAt(centre), index);
    QTest::mouseClick(picker, Qt::LeftButton, {}, centre);
}

TEST_F(TestsPageFixture, CounterPillFollowsFailedThenPendingTests)
{
    struct Case {
        const char* name;
        bool othersDone;
        std::vector<std::pair<TestID, TestResult>> results;
        QString text;
        RodadStatus status;
    };
    const Case cases[] = {
        {"all untested", false, {}, QStringLiteral("11 da provare"), RodadStatus::unknown},
        {"one passed", false, {{TestID::camera, TestResult::passed}}, QStringLiteral("10 da provare"), RodadStatus::unknown},
        {"one failed wins over ten pending", false,
         {{TestID::display, TestResult::failed}},
         QStringLiteral("1 con difetto"),
         RodadStatus::problem},
        {"two failed, the rest done", true,
         {{TestID::keyboard, TestResult::failed}, {TestID::ports, TestResult::failed}},
         QStringLiteral("2 con difetto"),
         RodadStatus::problem},
        {"all passed or not applicable", true, {}, QStringLiteral("Tutti eseguiti"), RodadStatus::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionalTests tests;
        if (c.othersDone) {
            for (TestEntry& entry : tests.entries)
                entry.result = entry.id == TestID::wifi ? TestResult::notApplicable : TestResult::passed;
        }
        for (const auto& [test, result] : c.results)
            tests.setResult(test, result);
        model->setTests(tests);
        EXPECT_EQ(page->counterPill()->text(), c.text);
        EXPECT_EQ(page->counterPill()->status(), c.status);
        // A page built on the same state shows the same.
        const ShownTestsPage fresh(*model);
        EXPECT_EQ(fresh.page->counterPill()->text(), c.text);
    }
}

TEST_F(TestsPageFixture, ElevenCardsInCatalogueOrder)
{
    ASSERT_EQ(page->cards().size(), kAllTests.size());
    QStringList titles;
    for (TestCard* shownCard : page->cards()) {
        auto* heading = shownCard->findChild<SymbolHeading*>(QStringLiteral("testHeading"));
        ASSERT_TRUE(heading);
        titles << heading->title();
        EXPECT_EQ(heading->subtitle(), testSummary(shownCard->test()));
        EXPECT_EQ(heading->subtitleLines().join(QLatin1Char(' ')), testSummary(shownCard->test()));
        EXPECT_EQ(shownCard->pill()->text(), QStringLiteral("Da provare"));
        EXPECT_EQ(shownCard->startButton()->text(), QStringLiteral("Avvia test\u2026"));
        EXPECT_EQ(shownCard->noteField()->placeholderText(), QStringLiteral("Nota facoltativa, comparirà nel report"));
        EXPECT_EQ(shownCard->noteField()->accessibleName(), QStringLiteral("Nota"));
        EXPECT_EQ(shownCard->resultPicker()->accessibleName(), QStringLiteral("Esito"));
        EXPECT_EQ(shownCard->resultPicker()->options(),
                  (QStringList{QStringLiteral("Da provare"), QStringLiteral("Funziona"), QStringLiteral("Difetto"),
                               QStringLiteral("Non applicabile")}));
        EXPECT_LE(shownCard->resultPicker()->width(), TestCard::kPickerMaximumWidth);
        EXPECT_EQ(heading->symbol(), testSymbol(shownCard->test()));
        EXPECT_EQ(heading->frameWidth(), 32);
        // The heading takes the room the pill leaves.
        EXPECT_EQ(heading->geometry().right() + 12 + 1, shownCard->pill()->geometry().left());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Tastiera"), QStringLiteral("Trackpad"), QStringLiteral("Schermo"),
                                   QStringLiteral("Altoparlanti"), QStringLiteral("Microfono"),
                                   QStringLiteral("Fotocamera"), QStringLiteral("Touch ID"),
                                   QStringLiteral("Wi\u2011Fi"), QStringLiteral("Bluetooth"), QStringLiteral("Porte"),
                                   QStringLiteral("Ricarica")}));
}

TEST_F(TestsPageFixture, PickerWritesOneChangeAndThePageFollowsAtOnce)
{
    struct Case {
        TestResult result;
        RodadStatus status;
    };
    const Case cases[] = {{TestResult::failed, RodadStatus::problem},
                          {TestResult::notApplicable, RodadStatus::info},
                          {TestResult::passed, RodadStatus::ok},
                          {TestResult::notTested, RodadStatus::unknown}};
    FunctionalTests withNote = model->tests();
    withNote.entries[3].note = QStringLiteral("gracchia a sinistra");
    model->setTests(withNote);
    TestCard* speakers = card(TestID::speakers);
    for (const Case& c : cases) {
        const QString label = testResultLabel(c.result);
        SCOPED_TRACE(label.toStdString());
        QSignalSpy changes(model.get(), &RodadModel::testsChanged);
        choose(speakers->resultPicker(), label);
        EXPECT_EQ(changes.count(), 1);
        std::vector<TestResult> expected(kAllTests.size(), TestResult::notTested);
        expected[3] = c.result;
        EXPECT_EQ(results(*model), expected);
        EXPECT_EQ(model->tests().entries[3].note, QStringLiteral("gracchia a sinistra"));
        EXPECT_EQ(speakers->pill()->text(), label);
        EXPECT_EQ(speakers->pill()->status(), c.status);
        EXPECT_EQ(page->counterPill()->text(), c.result == TestResult::failed ? QStringLiteral("1 con difetto")
                                               : c.result == TestResult::notTested ? QStringLiteral("11 da provare")
                                                                                   : QStringLiteral("10 da provare"));
    }
    // The same segment again is no change at all.
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    choose(speakers->resultPicker(), QStringLiteral("Da provare"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TestsPageFixture, CardFollowsResultsWrittenElsewhere)
{
    setResult(*model, TestID::touchID, TestResult::passed);
    TestCard* touchID = card(TestID::touchID);
    EXPECT_EQ(touchID->resultPicker()->currentIndex(), 1);
    EXPECT_EQ(touchID->pill()->text(), QStringLiteral("Funziona"));
    // Following the model writes nothing back.
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    model->setTests(FunctionalTests());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(touchID->resultPicker()->currentIndex(), 0);
    EXPECT_EQ(touchID->pill()->text(), QStringLiteral("Da provare"));
}

TEST_F(TestsPageFixture, NoteIsStoredAsTypedOneChangePerKeyAndKeepsFocus)
{
    setResult(*model, TestID::trackpad, TestResult::failed);
    QLineEdit* note = card(TestID::trackpad)->noteField();
    note->setFocus();
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    const QString typed = QStringLiteral("  clic duro ");
    QTest::keyClicks(note, typed);
    EXPECT_EQ(changes.count(), typed.size());
    EXPECT_EQ(model->tests().entry(TestID::trackpad).note, typed);
    EXPECT_EQ(model->tests().entry(TestID::trackpad).result, TestResult::failed);
    EXPECT_EQ(model->tests().entry(TestID::keyboard).note, QString());
    EXPECT_EQ(note->text(), typed);
    EXPECT_EQ(QApplication::focusWidget(), note);

    // A note written elsewhere (a new inspection) reaches the field.
    model->setTests(FunctionalTests());
    EXPECT_EQ(note->text(), QString());
}

TEST_F(TestsPageFixture, NoteGoesToTheFirstEntryOfItsTest)
{
    FunctionalTests tests = model->tests();
    tests.entries.push_back(TestEntry{TestID::camera, TestResult::passed, QStringLiteral("seconda")});
    model->setTests(tests);
    QTest::keyClicks(card(TestID::camera)->noteField(), QStringLiteral("x"));
    EXPECT_EQ(model->tests().entries[5].note, QStringLiteral("x"));
    EXPECT_EQ(model->tests().entries.back().note, QStringLiteral("seconda"));
}

TEST_F(TestsPageFixture, TestWithoutEntryChangesNothing)
{
    FunctionalTests tests = model->tests();
    tests.entries.erase(tests.entries.begin() + 5);   // the camera
    model->setTests(tests);
    TestCard* camera = card(TestID::camera);
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    choose(camera->resultPicker(), QStringLiteral("Difetto"));
    QTest::keyClicks(camera->noteField(), QStringLiteral("nota"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model->tests(), tests);
    EXPECT_EQ(camera->resultPicker()->currentIndex(), 0);
    EXPECT_EQ(camera->pill()->text(), QStringLiteral("Da provare"));
    EXPECT_EQ(camera->noteField()->text(), QString());
}

TEST_F(TestsPageFixture, StartOpensOneSheetAtATime)
{
    EXPECT_FALSE(page->activeTest());
    QTest::mouseClick(card(TestID::bluetooth)->startButton(), Qt::LeftButton);
    ASSERT_TRUE(page->sheet());
    EXPECT_EQ(page->activeTest(), TestID::bluetooth);
    EXPECT_EQ(page->sheet()->test(), TestID::bluetooth);
    EXPECT_TRUE(page->sheet()->isVisible());
    EXPECT_EQ(page->sheet()->parentWidget(), shown.window.get());
    EXPECT_EQ(page->sheet()->windowModality(), Qt::WindowModal);
    TestSheet* first = page->sheet();
    page->openTest(TestID::keyboard);
    EXPECT_EQ(page->sheet(), first);
    EXPECT_EQ(page->activeTest(), TestID::bluetooth);
}

} // namespace
