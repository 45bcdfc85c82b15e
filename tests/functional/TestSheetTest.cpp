/*
 * Opens test sheets from the tests page and checks what closing, choosing a result and reopening
 * do to the model and to the embedded view. Most tests use a fixture whose factory hands out plain
 * widgets and tracks their lifetime, while the display test runs the real factory. Closing has two
 * stages that the checks keep apart: the view is destroyed at once, but the sheet object lasts
 * until settle() delivers deferred deletes. A sheet pointer may therefore be used after closing,
 * but not after settle().
 */
#include "SheetTestSupport.h"
#include "app/components/CapsuleButton.h"
#include "app/components/StatusPill.h"
#include "app/pages/SymbolView.h"
#include "functional/TestCard.h"
#include "functional/display/DisplayTestView.h"
#include "functional/display/DisplayTestWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

using namespace rodad;
using namespace rodad::sheettest;

namespace {

// Hands out plain views and remembers which test each was asked for.
struct RecordingMaker {
    std::vector<TestID> asked;
    // A QPointer turns null when its widget is destroyed, which lets the tests see that a view was
    // released without touching freed memory.
    std::vector<QPointer<QWidget>> views;
    int viewHeight = 120;

    // The returned maker captures this recorder by address, so the recorder must stay in place and
    // outlive the page that uses it.
    TestViewMaker maker()
    {
        return [this](TestID test, RodadModel&) {
            auto* view = new QWidget;
            view->setObjectName(QStringLiteral("view-") + rawValue(test));
            view->setFixedHeight(viewHeight);
            asked.push_back(test);
            views.emplace_back(view);
            return view;
        };
    }
};

// Member order matters: the page is built from the model and the recorder, and being declared
// after them it is destroyed before them.
struct SheetFixture : ::testing::Test {
    std::unique_ptr<RodadModel> model = emptyModel();
    RecordingMaker recorder;
    ShownTestsPage shown{*model, recorder.maker()};
    TestsView* page = shown.page;

    // Returns whatever sheet the page holds after the request. A sheet still open from before
    // would be returned instead of a new one, so callers close and settle between openings.
    TestSheet* open(TestID test)
    {
        page->openTest(test);
        return page->sheet();
    }
};

// The ways an operator closes a sheet without choosing a result.
struct CloseWay {
    const char* name;
    std::function<void(TestSheet*)> close;
};

// The third way sends Escape to the embedded view rather than the sheet. A plain widget does not
// handle the key, so it has to travel up to the parent sheet.
const CloseWay kCloseWays[] = {
    {"Chiudi", [](TestSheet* sheet) { QTest::mouseClick(sheet->closeButton(), Qt::LeftButton); }},
    {"Esc", [](TestSheet* sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }},
    {"Esc in the view", [](TestSheet* sheet) { QTest::keyClick(sheet->testView(), Qt::Key_Escape); }},
    {"window closed", [](TestSheet* sheet) { sheet->close(); }},
};

TEST_F(SheetFixture, ResultButtonsRecordThenClose)
{
    struct Case {
        // A pointer to the getter, because the button belongs to a sheet that does not exist until
        // the loop opens it.
        CapsuleButton* (TestSheet::*button)() const;
        QString text;
        TestResult result;
    };
    const Case cases[] = {
        {&TestSheet::notApplicableButton, QStringLiteral("Non applicabile"), TestResult::notApplicable},
        {&TestSheet::failedButton, QStringLiteral("Difetto"), TestResult::failed},
        {&TestSheet::passedButton, QStringLiteral("Funziona"), TestResult::passed},
    };
    // Entry 9 is the ports test. Starting from failed, the cases go to not applicable, failed and
    // passed, so each click is a real change and the spy must count exactly one.
    FunctionalTests withNote = model->tests();
    withNote.entries[9].note = QStringLiteral("USB-C destra lenta");
    withNote.setResult(TestID::ports, TestResult::failed);
    model->setTests(withNote);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestSheet* sheet = open(TestID::ports);
        ASSERT_TRUE(sheet);
        CapsuleButton* button = (sheet->*c.button)();
        EXPECT_EQ(button->text(), c.text);
        EXPECT_EQ(button->accessibleName(), c.text);
        const QPointer<QWidget> view = sheet->testView();
        QSignalSpy changes(model.get(), &RodadModel::testsChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(model->tests().entry(TestID::ports).result, c.result);
        EXPECT_EQ(model->tests().entry(TestID::ports).note, QStringLiteral("USB-C destra lenta"));
        EXPECT_EQ(page->cards().at(9)->pillText(), testResultLabel(c.result));
        EXPECT_FALSE(sheet->isVisible());
        // Checked before any events run: the view must be gone when the click returns, not at some
        // later deferred delete.
        EXPECT_FALSE(view) << "the view outlived its sheet";
        EXPECT_FALSE(page->activeTest());
        settle();
        EXPECT_FALSE(page->sheet());
    }
}

TEST_F(SheetFixture, ClosingKeepsTheResultAndReleasesTheViewAtOnce)
{
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        // Clears the result left by the previous way of closing, so each round begins untested.
        model->setTests(FunctionalTests());
        TestSheet* sheet = open(TestID::touchID);
        ASSERT_TRUE(sheet);
        const QPointer<QWidget> view = sheet->testView();
        ASSERT_TRUE(view);
        // The view records a result by itself while the sheet is open.
        setResult(*model, TestID::touchID, TestResult::passed);
        // Created after the result is recorded, so the spy counts only what closing does, which
        // must be nothing.
        QSignalSpy changes(model.get(), &RodadModel::testsChanged);
        way.close(sheet);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(model->tests().entry(TestID::touchID).result, TestResult::passed);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(view) << "the view outlived its sheet";
        EXPECT_FALSE(page->activeTest());
        settle();
        EXPECT_FALSE(page->sheet());
    }
}

// While the keyboard test is shown it swallows every key at the application; Escape must
// then leave the sheet open, so the sheet may not see keys before the application does.
TEST_F(SheetFixture, AnApplicationKeyFilterKeepsEscapeFromClosing)
{
    struct SwallowKeys : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Returning true from a filter on the application stops the event before its receiver
            // sees it. ShortcutOverride is included because Qt sends it ahead of a key press to
            // offer the key to the focused widget.
            return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                   || event->type() == QEvent::ShortcutOverride;
        }
    } swallow;
    TestSheet* sheet = open(TestID::keyboard);
    ASSERT_TRUE(sheet);
    qApp->installEventFilter(&swallow);
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTest::keyClick(sheet->testView(), Qt::Key_Escape);
    qApp->removeEventFilter(&swallow);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->testView());
    EXPECT_EQ(page->activeTest(), TestID::keyboard);
    // With the filter gone the same key closes the sheet, which shows that the filter was what
    // held it open above.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(SheetFixture, EachOpeningAsksTheFactoryForANewViewOfItsTest)
{
    // Wi-Fi comes twice, so a factory result kept from the first opening would show up as a
    // missing third request.
    const TestID order[] = {TestID::wifi, TestID::bluetooth, TestID::wifi};
    for (TestID test : order) {
        TestSheet* sheet = open(test);
        ASSERT_TRUE(sheet);
        ASSERT_FALSE(recorder.views.empty());
        EXPECT_EQ(sheet->testView(), recorder.views.back().data());
        EXPECT_EQ(sheet->testView()->parentWidget(), sheet);
        sheet->reject();
        // Delivers the deferred delete, so the page has let go of this sheet before the next one
        // is requested.
        settle();
    }
    EXPECT_EQ(recorder.asked, (std::vector<TestID>{TestID::wifi, TestID::bluetooth, TestID::wifi}));
    for (const QPointer<QWidget>& view : recorder.views)
        EXPECT_FALSE(view);
}

TEST_F(SheetFixture, LayoutIsEightHundredWideAndFollowsItsView)
{
    TestSheet* sheet = open(TestID::keyboard);
    ASSERT_TRUE(sheet);
    settle();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Test: Tastiera"));
    EXPECT_EQ(sheet->width(), 800);
    auto* title = sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Test: Tastiera"));
    EXPECT_TRUE(title->font().bold());
    auto* symbol = sheet->findChild<SymbolView*>(QStringLiteral("testSymbol"));
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(symbol->usesBrandGradient());
    EXPECT_EQ(symbol->symbol(), QStringLiteral("keyboard"));

    // The instructions wrap and are shown whole.
    auto* instructions = sheet->findChild<QLabel*>(QStringLiteral("instructions"));
    ASSERT_TRUE(instructions);
    EXPECT_EQ(instructions->text(), testInstructions(TestID::keyboard));
    EXPECT_TRUE(instructions->wordWrap());
    // At least the height the wrapped text needs means nothing is clipped. The next check asks for
    // two lines' worth, so the wrapping really took place.
    EXPECT_GE(instructions->height(), instructions->heightForWidth(instructions->width()));
    EXPECT_GE(instructions->height(), 2 * instructions->fontMetrics().height());

    // The view spans the padded width, and the sheet grows and shrinks with it.
    QWidget* view = sheet->testView();
    // With 24 pixels of padding on both sides of an 800 pixel sheet, the view gets 752.
    EXPECT_EQ(view->geometry(), QRect(24, view->y(), 800 - 48, 120));
    const int height = sheet->height();
    // The view goes from 120 to 320, so the sheet must gain 200. At 20 it must end 100 below the
    // first height, which proves that it shrinks again.
    view->setFixedHeight(320);
    settle();
    EXPECT_EQ(sheet->height(), height + 200);
    EXPECT_EQ(sheet->width(), 800);
    view->setFixedHeight(20);
    settle();
    EXPECT_EQ(sheet->height(), height - 100);
    // The buttons sit in the last row, "Chiudi" alone at the left.
    EXPECT_EQ(sheet->closeButton()->geometry().left(), 24);
    // QRect::right() is left + width - 1, so the last pixel inside the padding is 800 - 24 - 1 =
    // 775. The bottom edge below is worked out the same way.
    EXPECT_EQ(sheet->passedButton()->geometry().right(), 800 - 24 - 1);
    EXPECT_EQ(sheet->closeButton()->geometry().bottom(), sheet->height() - 24 - 1);
    EXPECT_LT(sheet->notApplicableButton()->x(), sheet->failedButton()->x());
    EXPECT_LT(sheet->failedButton()->x(), sheet->passedButton()->x());
    EXPECT_EQ(sheet->passedButton()->style(), CapsuleButton::Style::prominent);
}

// The real factory: the display test's sheet carries nothing over from one opening to
// the next, and a sequence still showing when its sheet closes finishes safely.
TEST(DisplaySheet, ReopenedSheetStartsAFreshView)
{
    const std::unique_ptr<RodadModel> model = emptyModel();
    ShownTestsPage shown(*model);
    shown.page->openTest(TestID::display);
    TestSheet* sheet = shown.page->sheet();
    ASSERT_TRUE(sheet);
    auto* display = qobject_cast<DisplayTestView*>(sheet->testView());
    ASSERT_TRUE(display);
    const QPointer<DisplayTestView> first(display);
    DisplayTestWindow* window = display->startSequence();
    ASSERT_TRUE(window);
    // Escape ends the sequence, and the view counts it as a run.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(display->runs(), 1);
    // A second run is still showing when the sheet closes.
    window = display->startSequence();
    ASSERT_TRUE(window);
    sheet->reject();
    // The view that started the sequence is gone while its window still exists. The Escape that
    // follows must end the sequence without reaching back into the deleted view.
    EXPECT_FALSE(first);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(DisplayTestWindow::held());
    settle();

    shown.page->openTest(TestID::display);
    ASSERT_TRUE(shown.page->sheet());
    auto* again = qobject_cast<DisplayTestView*>(shown.page->sheet()->testView());
    ASSERT_TRUE(again);
    // The counter lives in the view, so a fresh view starts from 0 although the earlier one had
    // counted a run.
    EXPECT_EQ(again->runs(), 0);
    EXPECT_EQ(again->startButton()->text(), QStringLiteral("Avvia a tutto schermo"));
    EXPECT_FALSE(again->runsLabel()->isVisibleTo(again));
    shown.page->sheet()->reject();
}

} // namespace
