/*
 * Checks the tests page against a model that the tests write directly: the counter pill, the
 * cards, their layout at several widths, and edits in both directions. Clicks and key presses go
 * through the real widgets, and a spy on the model's change signal shows that an edit is stored
 * once and that following the model writes nothing back. The page is expected to update as soon as
 * the model changes, so the checks run without processing events in between. Layout tests build
 * pages of their own, because the pane width is set when the page is created.
 */
#include "SheetTestSupport.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "app/components/StatusPill.h"
#include "app/components/SymbolHeading.h"
#include "functional/TestCard.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::sheettest;

namespace {

struct TestsPageFixture : ::testing::Test {
    std::unique_ptr<RodadModel> model = emptyModel();
    ShownTestsPage shown{*model};
    TestsView* page = shown.page;

    // Cards are looked up by the numeric value of the test's id, which relies on the page keeping
    // them in catalogue order. at() throws if the index is out of range.
    TestCard* card(TestID test) const { return page->cards().at(static_cast<std::size_t>(test)); }
};

// Clicks the picker's segment with that label, as the operator would.
void choose(SegmentedPicker* picker, const QString& label)
{
    const int index = int(picker->options().indexOf(label));
    // A fatal assertion returns from this helper only. The calling test carries on, and its own
    // checks then fail as well.
    ASSERT_GE(index, 0) << label.toStdString();
    const QPoint centre = picker->segmentRect(index).center().toPoint();
    // Confirms that the picker maps the point back to the same segment, so a wrong click position
    // is not mistaken for a wrong result.
    ASSERT_EQ(picker->segmentAt(centre), index);
    QTest::mouseClick(picker, Qt::LeftButton, {}, centre);
}

// Failures take precedence over pending tests: one failure among eleven tests gives "1 con
// difetto" although ten are pending. Without failures the pill counts what is left, so one pass
// gives 11 - 1 = 10.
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
        // Fills in the other tests first, with one not applicable among the passes to show that
        // both count as done. The case's own results come afterwards, or this loop would overwrite
        // them.
        if (c.othersDone) {
            for (TestEntry& entry : tests.entries)
                entry.result = entry.id == TestID::wifi ? TestResult::notApplicable : TestResult::passed;
        }
        for (const auto& [test, result] : c.results)
            tests.setResult(test, result);
        model->setTests(tests);
        // Read straight after setTests(), so the page must have updated within that call.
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
        const SymbolHeading& heading = shownCard->heading();
        titles << heading.title();
        EXPECT_EQ(heading.subtitle(), testSummary(shownCard->test()));
        // Joining the drawn lines with spaces must give back the whole summary, which shows that
        // wrapping or eliding dropped no words.
        EXPECT_EQ(shownCard->shownSubtitleLines().join(QLatin1Char(' ')), testSummary(shownCard->test()));
        EXPECT_EQ(shownCard->pillText(), QStringLiteral("Da provare"));
        EXPECT_EQ(shownCard->pillStatus(), RodadStatus::unknown);
        EXPECT_EQ(shownCard->accessibleName(), heading.title() + QStringLiteral(", Da provare"));
        EXPECT_EQ(shownCard->accessibleDescription(), testSummary(shownCard->test()));
        EXPECT_EQ(shownCard->startButton()->text(), QStringLiteral("Avvia test\u2026"));
        EXPECT_EQ(shownCard->noteField()->placeholderText(), QStringLiteral("Nota facoltativa, comparirà nel report"));
        EXPECT_EQ(shownCard->noteField()->accessibleName(), QStringLiteral("Nota"));
        EXPECT_EQ(shownCard->resultPicker()->accessibleName(), QStringLiteral("Esito"));
        EXPECT_EQ(shownCard->resultPicker()->options(),
                  (QStringList{QStringLiteral("Da provare"), QStringLiteral("Funziona"), QStringLiteral("Difetto"),
                               QStringLiteral("Non applicabile")}));
        EXPECT_LE(shownCard->resultPicker()->width(), TestCard::kPickerMaximumWidth);
        EXPECT_EQ(heading.symbol(), testSymbol(shownCard->test()));
        EXPECT_EQ(heading.frameWidth(), 32);
        // The heading takes the room the pill leaves; the pill sits at the card's padding.
        EXPECT_EQ(shownCard->headingRect().right() + 12 + 1, shownCard->pillRect().left());
        // right() is the last pixel inside a rectangle, so adding 1 gives its outer edge. That
        // edge plus the padding has to land exactly on the card's width.
        EXPECT_EQ(shownCard->pillRect().right() + 1 + TestCard::kPadding, shownCard->width());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Tastiera"), QStringLiteral("Trackpad"), QStringLiteral("Schermo"),
                                   QStringLiteral("Altoparlanti"), QStringLiteral("Microfono"),
                                   QStringLiteral("Fotocamera"), QStringLiteral("Touch ID"),
                                   QStringLiteral("Wi\u2011Fi"), QStringLiteral("Bluetooth"), QStringLiteral("Porte"),
                                   QStringLiteral("Ricarica")}));
}

// The button, the picker and the note field stay inside their card at any pane width the
// page gets: side by side where they fit, else the picker goes below the button.
TEST(TestsPageLayout, ActionRowFitsOrWrapsInsideTheCard)
{
    struct Case {
        int paneWidth;
        bool sideBySide;
    };
    // The picker still fits beside the button at 640 and has to drop below it at 520.
    const Case cases[] = {{900, true}, {640, true}, {520, false}};
    const std::unique_ptr<RodadModel> model = emptyModel();
    // Gives one card the label "Non applicabile", longer than the "Da provare" of the others, so
    // the layout is tested with pills of different widths.
    setResult(*model, TestID::wifi, TestResult::notApplicable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paneWidth);
        const ShownTestsPage shown(*model, makeTestView, c.paneWidth, 900);
        const QWidget* viewport = shown.page->viewport();
        for (TestCard* card : shown.page->cards()) {
            SCOPED_TRACE(card->objectName().toStdString());
            // The card's area less its padding on four sides. Each part measured below must lie
            // completely inside it.
            const QRect content = card->rect().adjusted(TestCard::kPadding, TestCard::kPadding, -TestCard::kPadding,
                                                        -TestCard::kPadding);
            // The card itself is inside the pane, not cut at its right.
            EXPECT_LE(card->mapTo(viewport, QPoint(card->width(), 0)).x(), viewport->width());
            const QRect button = card->startButton()->geometry();
            const QRect picker = card->resultPicker()->geometry();
            const QRect note = card->noteField()->geometry();
            for (const QRect& part : {card->headingRect(), card->pillRect(), button, picker, note})
                EXPECT_TRUE(content.contains(part)) << part.x() << "," << part.y() << " " << part.width() << "x"
                                                    << part.height() << " in " << content.width();
            // As wide as it asks, up to its maximum and the card's content.
            EXPECT_EQ(picker.width(), std::min({card->resultPicker()->sizeHint().width(),
                                                TestCard::kPickerMaximumWidth, content.width()}));
            EXPECT_EQ(picker.height(), card->resultPicker()->sizeHint().height());
            EXPECT_FALSE(button.intersects(picker));
            EXPECT_GT(button.top(), card->headingRect().bottom());
            // Beside the button, the vertical check compares top + bottom of both rectangles,
            // which is twice their centre. A button on rows 10 to 39 gives 49 and a picker on 12
            // to 38 gives 50: a difference of 1 is half a pixel, the least that odd and even
            // heights allow.
            if (c.sideBySide) {
                EXPECT_EQ(picker.left(), button.right() + 1 + TestCard::kGap);
                // Centred on one line, to the pixel.
                EXPECT_LE(std::abs(button.top() + button.bottom() - picker.top() - picker.bottom()), 1);
            } else {
                EXPECT_EQ(picker.left(), button.left());
                EXPECT_EQ(picker.top(), button.bottom() + 1 + TestCard::kSpacing);
            }
            // The note starts under whichever part reaches lower: the taller of the two side by
            // side, or the picker when it has wrapped.
            EXPECT_EQ(note.top(), std::max(button.bottom(), picker.bottom()) + 1 + TestCard::kSpacing);
            // The card is as tall as it says for its width, and that is where its content ends.
            EXPECT_EQ(card->height(), card->heightForWidth(card->width()));
            EXPECT_EQ(card->height(), note.bottom() + 1 + TestCard::kPadding);
        }
    }
}

// A summary wider than its heading wraps, and the card grows to hold its lines.
TEST(TestsPageLayout, HeadingWrapsAndTheCardGrows)
{
    const std::unique_ptr<RodadModel> model = emptyModel();
    const ShownTestsPage wide(*model, makeTestView, 900, 900);
    const ShownTestsPage narrow(*model, makeTestView, 520, 900);
    const auto trackpad = [](const ShownTestsPage& shown) {
        return shown.page->cards().at(static_cast<std::size_t>(TestID::trackpad));
    };
    // The same summary at two pane widths: it must fit on one line at 900 and need more at 520,
    // otherwise the comparisons below would prove nothing.
    const QStringList wideLines = trackpad(wide)->shownSubtitleLines();
    const QStringList narrowLines = trackpad(narrow)->shownSubtitleLines();
    EXPECT_EQ(wideLines.size(), 1);
    ASSERT_GT(narrowLines.size(), 1);
    EXPECT_EQ(narrowLines.join(QLatin1Char(' ')), testSummary(TestID::trackpad));
    const SymbolHeading& heading = trackpad(narrow)->heading();
    EXPECT_GT(trackpad(narrow)->headingRect().height(), trackpad(wide)->headingRect().height());
    // The heading reports the height it needs for a given width, and the card must grant at least
    // that much.
    EXPECT_GE(trackpad(narrow)->headingRect().height(), heading.height(trackpad(narrow)->headingRect().width()));
    EXPECT_GT(trackpad(narrow)->startButton()->y(), trackpad(wide)->startButton()->y());
    // Every line is drawn: ink reaches below where one line of summary would end.
    TestCard* card = trackpad(narrow);
    QImage image(card->size(), QImage::Format_ARGB32);
    card->render(&image);
    const QRect area = card->headingRect();
    // Skips the symbol and the gap after it, so the symbol's own pixels are not taken for text.
    const int textLeft = area.left() + heading.frameWidth() + SymbolHeading::kGap;
    // The panel between the heading and the button holds nothing.
    const QRgb panel = image.pixel(textLeft, area.bottom() + TestCard::kSpacing / 2);
    // Stays -1 when no row differs from the panel colour, which makes the final check fail.
    int lastInk = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = textLeft; x <= area.right(); ++x) {
            if (image.pixel(x, y) != panel)
                lastInk = y;
        }
    }
    // The heading's height in the wide page, where the summary takes one line. Ink further down
    // than this in the narrow card must come from a wrapped line.
    const int oneLine = trackpad(wide)->headingRect().height();
    EXPECT_GT(lastInk, area.top() + oneLine);
}

TEST_F(TestsPageFixture, PickerWritesOneChangeAndThePageFollowsAtOnce)
{
    struct Case {
        TestResult result;
        RodadStatus status;
    };
    // Each result differs from the one before, starting from untested, so each click is a real
    // change. Ending on untested also sets up the repeated click after the loop.
    const Case cases[] = {{TestResult::failed, RodadStatus::problem},
                          {TestResult::notApplicable, RodadStatus::info},
                          {TestResult::passed, RodadStatus::ok},
                          {TestResult::notTested, RodadStatus::unknown}};
    FunctionalTests withNote = model->tests();
    // Entry 3 is the speakers test. Its note must survive the result changes, which write to the
    // same entry.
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
        // Compares the results of the whole catalogue, so a write to a neighbouring test would be
        // noticed too.
        EXPECT_EQ(results(*model), expected);
        EXPECT_EQ(model->tests().entries[3].note, QStringLiteral("gracchia a sinistra"));
        EXPECT_EQ(speakers->pillText(), label);
        EXPECT_EQ(speakers->pillStatus(), c.status);
        EXPECT_EQ(speakers->accessibleName(), QStringLiteral("Altoparlanti, ") + label);
        // One failure shows as such. Back at untested there are 11 pending, and with passed or not
        // applicable there are 10.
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
    EXPECT_EQ(touchID->pillText(), QStringLiteral("Funziona"));
    // Following the model writes nothing back.
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    // The single change counted is this call itself. If the picker reported its new index as an
    // operator's choice, there would be more.
    model->setTests(FunctionalTests());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(touchID->resultPicker()->currentIndex(), 0);
    EXPECT_EQ(touchID->pillText(), QStringLiteral("Da provare"));
}

TEST_F(TestsPageFixture, NoteIsStoredAsTypedOneChangePerKeyAndKeepsFocus)
{
    setResult(*model, TestID::trackpad, TestResult::failed);
    QLineEdit* note = card(TestID::trackpad)->noteField();
    note->setFocus();
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    // The spaces at both ends are part of the test: trimming while typing would lose them. The
    // text has 12 characters, so 12 changes are expected.
    const QString typed = QStringLiteral("  clic duro ");
    QTest::keyClicks(note, typed);
    EXPECT_EQ(changes.count(), typed.size());
    EXPECT_EQ(model->tests().entry(TestID::trackpad).note, typed);
    EXPECT_EQ(model->tests().entry(TestID::trackpad).result, TestResult::failed);
    EXPECT_EQ(model->tests().entry(TestID::keyboard).note, QString());
    EXPECT_EQ(note->text(), typed);
    // Each stored key makes the model notify the page. Rebuilding the card in response would take
    // the focus away in the middle of typing.
    EXPECT_EQ(QApplication::focusWidget(), note);

    // A note written elsewhere (a new inspection) reaches the field.
    model->setTests(FunctionalTests());
    EXPECT_EQ(note->text(), QString());
}

TEST_F(TestsPageFixture, NoteGoesToTheFirstEntryOfItsTest)
{
    FunctionalTests tests = model->tests();
    // Adds a second camera entry at the end, while the catalogue's own stays at index 5. The typed
    // "x" must reach index 5 and leave the duplicate's note alone.
    tests.entries.push_back(TestEntry{TestID::camera, TestResult::passed, QStringLiteral("seconda")});
    model->setTests(tests);
    QTest::keyClicks(card(TestID::camera)->noteField(), QStringLiteral("x"));
    EXPECT_EQ(model->tests().entries[5].note, QStringLiteral("x"));
    EXPECT_EQ(model->tests().entries.back().note, QStringLiteral("seconda"));
}

TEST_F(TestsPageFixture, TestWithoutEntryChangesNothing)
{
    FunctionalTests tests = model->tests();
    // Later entries move up by one, so a write by position instead of by id would land on the next
    // test.
    tests.entries.erase(tests.entries.begin() + 5);   // the camera
    model->setTests(tests);
    TestCard* camera = card(TestID::camera);
    QSignalSpy changes(model.get(), &RodadModel::testsChanged);
    choose(camera->resultPicker(), QStringLiteral("Difetto"));
    QTest::keyClicks(camera->noteField(), QStringLiteral("nota"));
    EXPECT_EQ(changes.count(), 0);
    // Besides sending no signal, the model must equal the copy that was set. The controls then
    // have to fall back to untested and an empty note, so the card does not show an edit that was
    // not stored.
    EXPECT_EQ(model->tests(), tests);
    EXPECT_EQ(camera->resultPicker()->currentIndex(), 0);
    EXPECT_EQ(camera->pillText(), QStringLiteral("Da provare"));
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
    // The sheet belongs to the window rather than the page, and window modality blocks input to
    // that window while the sheet is open.
    EXPECT_EQ(page->sheet()->parentWidget(), shown.window.get());
    EXPECT_EQ(page->sheet()->windowModality(), Qt::WindowModal);
    TestSheet* first = page->sheet();
    // A second request while a sheet is open is ignored: the same sheet object stays, still on the
    // Bluetooth test.
    page->openTest(TestID::keyboard);
    EXPECT_EQ(page->sheet(), first);
    EXPECT_EQ(page->activeTest(), TestID::bluetooth);
}

} // namespace
