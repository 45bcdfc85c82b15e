/*
 * Plays the full-screen colour sequence with simulated keys and clicks, then checks the view that
 * starts it and counts its runs. The held window and the override cursor are shared by the whole
 * application, so a run has to give both back or the following tests start from a wrong state.
 * SequenceRun sees to that in its destructor. Windows are watched through QPointer, because a
 * finished one is destroyed only later, when settle() is called.
 */
#include "SheetTestSupport.h"
#include "app/components/CapsuleButton.h"
#include "functional/display/DisplayTestView.h"
#include "functional/display/DisplayTestWindow.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

using namespace rodad;
using namespace rodad::sheettest;

namespace {

const QColor kWhite = QColor::fromRgbF(1, 1, 1);
const QColor kBlack = QColor::fromRgbF(0, 0, 0);
const QColor kRed = QColor::fromRgbF(1, 0, 0);
const QColor kGreen = QColor::fromRgbF(0, 1, 0);
const QColor kBlue = QColor::fromRgbF(0, 0, 1);
// QColor compares 16-bit components. 0.5 becomes about 32768 here, while QColor(128, 128, 128)
// holds 32896, so a grey built from 8-bit values would not be equal.
const QColor kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

// overrideCursor() returns null when no override is set, hence the check before its shape is read.
bool cursorHidden()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
}

// One run of the sequence on the primary screen, counting how often it finished.
struct SequenceRun {
    int finished = 0;
    QPointer<DisplayTestWindow> window;

    // The callback captures this, so the run must stay at its address as long as the window can
    // finish.
    SequenceRun() { window = DisplayTestWindow::present(QGuiApplication::primaryScreen(), [this] { ++finished; }); }
    ~SequenceRun()
    {
        // Still set when a test returned early or never left the sequence. The counter is alive in
        // this body, so a callback arriving now does no harm.
        if (window)
            window->finish();
        settle();
    }

    // Takes up to the given number of steps and notes the colour after each, so the starting white
    // is not in the result. From white, five steps give black, red, green, blue and grey; a sixth
    // closes the window and adds nothing.
    std::vector<QColor> colourAfter(const std::function<void(DisplayTestWindow*)>& step, int times)
    {
        std::vector<QColor> seen;
        for (int i = 0; i < times && window; ++i) {
            step(window);
            // Asked again after the step, which may have hidden or destroyed the window.
            if (window && window->isVisible())
                seen.push_back(window->currentColour());
        }
        return seen;
    }
};

void forwardKey(DisplayTestWindow* window)
{
    QTest::keyClick(window, Qt::Key_Right);
}

void click(DisplayTestWindow* window)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(40, 40));
}

TEST(DisplayTestWindow, CoversTheScreenAboveEverythingWithThePointerHidden)
{
    // A blank cursor left over from an earlier test would let the later check pass for no reason.
    ASSERT_FALSE(cursorHidden());
    SequenceRun run;
    ASSERT_TRUE(run.window);
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(run.window->geometry(), screen->geometry());
    EXPECT_EQ(run.window->screen(), screen);
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_TRUE(run.window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(run.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(DisplayTestWindow::held(), run.window.data());
    EXPECT_EQ(run.window->currentColour(), kWhite);
    EXPECT_TRUE(cursorHidden());
    // Reads a painted pixel, since currentColour() alone does not prove that the colour reached
    // the surface.
    EXPECT_EQ(run.window->grab().toImage().pixel(5, 5), kWhite.rgb());
}

TEST(DisplayTestWindow, SixForwardStepsShowEveryColourThenLeave)
{
    const std::pair<const char*, void (*)(DisplayTestWindow*)> ways[] = {{"key", forwardKey},
                                                                          {"click", click},
                                                                          {"space", [](DisplayTestWindow* window) {
                                                                               QTest::keyClick(window, Qt::Key_Space);
                                                                           }}};
    for (const auto& [name, step] : ways) {
        SCOPED_TRACE(name);
        SequenceRun run;
        ASSERT_TRUE(run.window);
        EXPECT_EQ(run.colourAfter(step, 5), (std::vector<QColor>{kBlack, kRed, kGreen, kBlue, kGrey}));
        EXPECT_EQ(run.window->grab().toImage().pixel(5, 5), kGrey.rgb());
        EXPECT_EQ(run.finished, 0);
        EXPECT_TRUE(cursorHidden());
        // The sixth step, taken on grey, ends the run instead of wrapping round to white.
        step(run.window);
        EXPECT_EQ(run.finished, 1);
        // Right after finishing, the window may be hidden or already gone; both count as left.
        // Only after settle() must it be destroyed.
        EXPECT_FALSE(run.window && run.window->isVisible());
        EXPECT_FALSE(DisplayTestWindow::held());
        EXPECT_FALSE(cursorHidden());
        settle();
        EXPECT_FALSE(run.window) << "the finished window stays alive";
    }
}

TEST(DisplayTestWindow, EscapeLeavesFromAnyColourAndCountsTheRun)
{
    // Zero to five steps reach each of the six colours. Six would already finish the run and leave
    // no window to press Escape on.
    for (int steps = 0; steps < 6; ++steps) {
        SCOPED_TRACE(steps);
        SequenceRun run;
        ASSERT_TRUE(run.window);
        run.colourAfter(forwardKey, steps);
        ASSERT_TRUE(run.window);
        QTest::keyClick(run.window, Qt::Key_Escape);
        EXPECT_EQ(run.finished, 1);
        EXPECT_FALSE(cursorHidden());
        EXPECT_FALSE(DisplayTestWindow::held());
    }
}

TEST(DisplayTestWindow, LeftArrowStepsBackButNeverBeforeWhite)
{
    SequenceRun run;
    ASSERT_TRUE(run.window);
    // On the first colour the step back is ignored; the index is compared as unsigned, where going
    // below zero would wrap to a huge number.
    QTest::keyClick(run.window, Qt::Key_Left);
    EXPECT_EQ(run.window->currentColour(), kWhite);
    EXPECT_EQ(run.window->index(), 0u);
    run.colourAfter(forwardKey, 2);
    EXPECT_EQ(run.window->currentColour(), kRed);
    QTest::keyClick(run.window, Qt::Key_Left);
    EXPECT_EQ(run.window->currentColour(), kBlack);
    // From black the first press reaches white and the second must change nothing.
    QTest::keyClick(run.window, Qt::Key_Left);
    QTest::keyClick(run.window, Qt::Key_Left);
    EXPECT_EQ(run.window->currentColour(), kWhite);
    EXPECT_EQ(run.finished, 0);
}

TEST(DisplayTestWindow, ModifiersAndOtherButtonsStepNothing)
{
    SequenceRun run;
    ASSERT_TRUE(run.window);
    // Modifiers arrive as key presses of their own, so the window cannot simply step forward on
    // whatever key comes in.
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_CapsLock})
        QTest::keyClick(run.window, key);
    QTest::mouseClick(run.window, Qt::RightButton, {}, QPoint(40, 40));
    QTest::mouseClick(run.window, Qt::MiddleButton, {}, QPoint(40, 40));
    EXPECT_EQ(run.window->index(), 0u);
    EXPECT_EQ(run.finished, 0);
}

TEST(DisplayTestWindow, ClosedByTheWindowManagerItStillFinishes)
{
    SequenceRun run;
    ASSERT_TRUE(run.window);
    forwardKey(run.window);
    // Closing midway, on black, has to end like Escape: one finish, the pointer back, no window
    // held.
    run.window->close();
    EXPECT_EQ(run.finished, 1);
    EXPECT_FALSE(cursorHidden());
    EXPECT_FALSE(DisplayTestWindow::held());
}

TEST(DisplayTestWindow, WithoutAScreenNothingShowsAndNothingCounts)
{
    int finished = 0;
    EXPECT_EQ(DisplayTestWindow::present(nullptr, [&finished] { ++finished; }), nullptr);
    EXPECT_FALSE(DisplayTestWindow::held());
    EXPECT_FALSE(cursorHidden());
    EXPECT_EQ(finished, 0);
}

TEST(DisplayTestWindow, ANewRunLetsTheHeldWindowGoAndGivesThePointerBack)
{
    int firstFinished = 0;
    QPointer<DisplayTestWindow> first =
        DisplayTestWindow::present(QGuiApplication::primaryScreen(), [&firstFinished] { ++firstFinished; });
    ASSERT_TRUE(first);
    {
        SequenceRun second;
        // Already destroyed without settle(): a replaced window goes at once. Its callback stays
        // silent, as that run was not completed.
        EXPECT_FALSE(first);
        EXPECT_EQ(firstFinished, 0);
        EXPECT_EQ(DisplayTestWindow::held(), second.window.data());
        QTest::keyClick(second.window, Qt::Key_Escape);
        EXPECT_EQ(second.finished, 1);
    }
    // Override cursors form a stack, so one left behind by the replaced window would still be on
    // it here.
    EXPECT_FALSE(cursorHidden());
}

TEST(DisplayTestView, CountsRunsInItsTexts)
{
    DisplayTestView view;
    view.show();
    EXPECT_EQ(view.runs(), 0);
    EXPECT_EQ(view.startButton()->text(), QStringLiteral("Avvia a tutto schermo"));
    EXPECT_EQ(view.startButton()->style(), CapsuleButton::Style::prominent);
    EXPECT_FALSE(view.runsLabel()->isVisible());

    // The first run has its own wording, "una volta"; from the second on the number is written
    // out, as in "2 volte".
    const QString texts[] = {QStringLiteral("Test completato una volta. Indica l'esito qui sotto."),
                             QStringLiteral("Test completato 2 volte. Indica l'esito qui sotto."),
                             QStringLiteral("Test completato 3 volte. Indica l'esito qui sotto.")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTest::mouseClick(view.startButton(), Qt::LeftButton);
        // The view opens the window itself, so the test picks it up through held().
        DisplayTestWindow* window = DisplayTestWindow::held();
        ASSERT_TRUE(window);
        EXPECT_TRUE(cursorHidden());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(view.runsLabel()->isVisible());
        EXPECT_EQ(view.runsLabel()->text(), text);
        EXPECT_EQ(view.startButton()->text(), QStringLiteral("Ripeti a tutto schermo"));
        // Lets the finished window go before the next round opens another.
        settle();
    }
    EXPECT_EQ(view.runs(), 3);
}

} // namespace
