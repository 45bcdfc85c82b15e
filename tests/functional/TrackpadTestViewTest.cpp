/*
 * Drives a shown trackpad test view with hand-made Qt events and checks its six check lines, its
 * report, its note and its canvas. The fixture sends each event straight to the canvas, which
 * updates its model and passes the news on to the view before the send returns, so most tests
 * check right after sending, with no wait. Cells are addressed by index and turned into points
 * through the canvas's present size. A reset replaces the canvas, so the helpers ask the view for
 * it on every call instead of keeping a pointer.
 */
#include "app/pages/LinkButton.h"
#include "functional/trackpad/Rodad.h"
#include "functional/trackpad/TrackpadCanvasView.h"
#include "functional/trackpad/TrackpadTestView.h"
#include "support/QtPrint.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The trackpad test as the sheet shows it: 752 points of width.
class TrackpadSheet : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against a window that never
    // appeared.
    void SetUp() override
    {
        view.resize(752, view.sizeHint().height());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    TrackpadCanvasView* canvas() const { return view.canvas(); }

    // The centre of a cell of the current canvas.
    QPointF centreOf(int cell) const
    {
        return TrackpadCanvasModel::cellRect(cell, canvas()->size()).center();
    }

    // The event's own button stays NoButton because a move is caused by none; the held buttons are
    // what make it a drag instead of a hover.
    void move(QPointF at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &event);
    }

    // Sends the press without a release. The tests expect the line to turn green from this alone,
    // so a click counts when the button goes down.
    void press(QPointF at, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, canvas()->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &event);
    }

    // Pixel and angle deltas are set separately, so a test can imitate a phase-only event, or a
    // mouse wheel that gives no pixels.
    void wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF at = centreOf(0);
        QWheelEvent event(at, canvas()->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(canvas(), &event);
    }

    void gesture(Qt::NativeGestureType type, double value)
    {
        const QPointF at = centreOf(0);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  canvas()->mapToGlobal(at), value, QPointF(), 0);
        QCoreApplication::sendEvent(canvas(), &event);
    }

    // Which of the six lines are green, in order.
    std::vector<bool> done() const
    {
        std::vector<bool> flags;
        for (const Rodad* line : view.lines())
            flags.push_back(line->isDone());
        return flags;
    }

    QString area() const { return view.lines()[0]->label(); }

    TrackpadTestView view;
};

// Fixes the order that the other tests rely on when they index the lines: 0 area, 1 click, 2
// secondary click, 3 scroll, 4 zoom, 5 Force Touch.
TEST_F(TrackpadSheet, StartsEmptyWithTheSixLinesInOrder)
{
    std::vector<QString> labels;
    for (const Rodad* line : view.lines())
        labels.push_back(line->label());
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("Area 0%"), QStringLiteral("Clic"),
                                            QStringLiteral("Clic secondario"), QStringLiteral("Scorrimento"),
                                            QStringLiteral("Zoom"), QStringLiteral("Force Touch")}));
    EXPECT_EQ(done(), std::vector<bool>(6, false));
    EXPECT_EQ(view.report(), TrackpadReport{});
    // The canvas fills the width it is given and is 300 high.
    EXPECT_EQ(canvas()->size(), QSize(752, 300));
}

TEST_F(TrackpadSheet, QtEventsReachTheirLines)
{
    // The press also covers cell 5, yet 1 of 112 is 0.89% and the label still says 0%: the figure
    // is cut down, not rounded.
    press(centreOf(5), Qt::LeftButton);
    EXPECT_EQ(done(), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(area(), QStringLiteral("Area 0%"));            // 1 of 112 cells

    press(centreOf(6), Qt::RightButton);
    EXPECT_TRUE(view.lines()[2]->isDone());
    EXPECT_FALSE(canvas()->model().isCovered(6));           // a secondary click covers nothing

    wheel(QPoint(), QPoint(), Qt::ScrollBegin);              // phase only
    EXPECT_FALSE(view.lines()[3]->isDone());
    wheel(QPoint(), QPoint(0, -120));                        // a mouse wheel: angles only
    EXPECT_TRUE(view.lines()[3]->isDone());

    // Only the kind of gesture counts: a rotation with a value of 15 leaves Zoom grey, while a
    // zoom with a value of 0 turns it green.
    gesture(Qt::RotateNativeGesture, 15);
    EXPECT_FALSE(view.lines()[4]->isDone());
    gesture(Qt::ZoomNativeGesture, 0);
    EXPECT_TRUE(view.lines()[4]->isDone());
    // No pressure stage comes from this machine's pointers: Force Touch stays grey.
    EXPECT_FALSE(view.lines()[5]->isDone());
}

TEST(TrackpadUndetectable, OnlyX11AndWaylandSessionsPassPinchesOn)
{
    const std::pair<const char*, bool> cases[] = {{"xcb", true},       {"wayland", true}, {"wayland-egl", true},
                                                  {"offscreen", false}, {"minimal", false}, {"", false}};
    for (const auto& [platform, delivered] : cases)
        EXPECT_EQ(pinchGesturesDelivered(QString::fromLatin1(platform)), delivered) << platform;
}

TEST_F(TrackpadSheet, AGreyLineNamesWhatThisComputerCannotRegister)
{
    QLabel* note = view.undetectableNote();
    ASSERT_NE(note, nullptr);
    // The sentence expected below names Zoom only where pinches are not delivered, so the test
    // stops here on a platform other than offscreen.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_EQ(note->text(),
              QStringLiteral("Su questo computer lo Zoom e il Force Touch non sono rilevabili: verificali a mano."));
    EXPECT_EQ(note->accessibleName(), note->text());
    ASSERT_TRUE(note->isVisible());
    // Seen whole in the view, under the check lines.
    const QRect inView(note->mapTo(&view, QPoint(0, 0)), note->size());
    EXPECT_TRUE(view.rect().contains(inView));
    EXPECT_GE(note->height(), note->fontMetrics().height());
    EXPECT_GT(inView.top(), view.lines()[5]->mapTo(&view, QPoint(0, view.lines()[5]->height())).y() - 1);

    // A pinch that does arrive proves the session passes them: only Force Touch is left.
    gesture(Qt::ZoomNativeGesture, 0.1);
    EXPECT_EQ(note->text(), QStringLiteral("Su questo computer il Force Touch non è rilevabile: verificalo a mano."));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(trackpadUndetectableText(true), note->text());
    // A reset also forgets the pinch that was seen, so the note names Zoom again.
    view.reset();
    EXPECT_EQ(note->text(),
              QStringLiteral("Su questo computer lo Zoom e il Force Touch non sono rilevabili: verificali a mano."));
}

// Coverage and clicks are separate: a press that adds no new cell must still turn the click line
// green.
TEST_F(TrackpadSheet, ClickOnACoveredCellShows)
{
    move(centreOf(20));
    ASSERT_TRUE(canvas()->model().isCovered(20));
    ASSERT_FALSE(view.lines()[1]->isDone());
    press(centreOf(20), Qt::LeftButton);
    EXPECT_TRUE(view.lines()[1]->isDone());
}

TEST_F(TrackpadSheet, AreaTurnsGreenAtNinetyFivePercent)
{
    // Cells 0 to 105 make 106 of 112, or 94.6%, shown as 94% and still grey. One more gives 107,
    // or 95.5%, the first count to reach the limit. Even cells are hovered and odd ones dragged,
    // so both ways must cover.
    for (int cell = 0; cell < 106; ++cell)
        move(centreOf(cell), cell % 2 ? Qt::LeftButton : Qt::NoButton);   // hovering and dragging
    EXPECT_EQ(area(), QStringLiteral("Area 94%"));
    EXPECT_FALSE(view.lines()[0]->isDone());
    move(centreOf(106));
    EXPECT_EQ(area(), QStringLiteral("Area 95%"));
    EXPECT_TRUE(view.lines()[0]->isDone());
    for (int cell = 107; cell < TrackpadCanvasModel::cellCount; ++cell)
        move(centreOf(cell));
    EXPECT_EQ(area(), QStringLiteral("Area 100%"));
}

TEST_F(TrackpadSheet, RicominciaBringsAFreshCanvas)
{
    // QPointer turns null when the widget is destroyed. Comparing raw addresses would not do,
    // since a new canvas could get the old one's address.
    const QPointer<TrackpadCanvasView> first = canvas();
    move(centreOf(0));
    press(centreOf(1), Qt::LeftButton);
    press(centreOf(1), Qt::RightButton);
    gesture(Qt::ZoomNativeGesture, 0.2);
    // Without something in the report first, the empty report after the reset would prove nothing.
    ASSERT_NE(view.report(), TrackpadReport{});

    QTest::mouseClick(view.resetButton(), Qt::LeftButton);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view.resetToken(), 1);
    EXPECT_EQ(view.report(), TrackpadReport{});
    EXPECT_EQ(canvas()->model().coveredCount(), 0);
    EXPECT_EQ(canvas()->model().report(), TrackpadReport{});
    EXPECT_EQ(area(), QStringLiteral("Area 0%"));
    EXPECT_EQ(done(), std::vector<bool>(6, false));
    EXPECT_EQ(canvas()->size(), QSize(752, 300));

    // The new canvas reports to the view like the first one.
    press(centreOf(1), Qt::LeftButton);
    EXPECT_TRUE(view.lines()[1]->isDone());
    EXPECT_TRUE(canvas()->model().isCovered(1));
}

TEST_F(TrackpadSheet, AnEmptyCanvasTakesEventsWithoutCoveringAnything)
{
    // With no size there is no cell for a point to fall in, so nothing gets covered, but the press
    // still counts as a click.
    canvas()->setFixedSize(0, 0);
    move(QPointF(0, 0));
    press(QPointF(0, 0), Qt::LeftButton);
    EXPECT_EQ(canvas()->model().coveredCount(), 0);
    EXPECT_TRUE(view.lines()[1]->isDone());
    EXPECT_TRUE(canvas()->grab().isNull());
}

TEST_F(TrackpadSheet, CoveringACellRepaintsOnlyThatCell)
{
    // Paint once, then cover a cell: the region Qt is asked to repaint is that cell's.
    view.repaint();
    // Declared before the spy, which writes through a pointer to it, so the region outlives the
    // spy.
    QRegion repainted;
    struct Spy : QObject {
        QRegion* region;
        explicit Spy(QRegion* into) : region(into) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent*>(event)->region();
            // Returning false lets the paint go on to the canvas; the spy only listens.
            return false;
        }
    } spy(&repainted);
    canvas()->installEventFilter(&spy);
    move(centreOf(30));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(QTest::qWaitFor([&repainted] { return !repainted.isEmpty(); }, 30000));
    canvas()->removeEventFilter(&spy);
    // A cell's rectangle may have fractional edges while paint regions use whole pixels, so it is
    // widened outwards to whole pixels before comparing.
    EXPECT_EQ(repainted.boundingRect(), TrackpadCanvasModel::cellRect(30, canvas()->size()).toAlignedRect());
}

} // namespace
