/*
 * Checks how the trackpad canvas turns pointer positions and gestures into reports. A location is
 * mapped to one of 112 cells, a newly covered cell raises the coverage, and gestures set flags
 * that stay set; the callback then receives the whole accumulated TrackpadReport. PublishedCanvas
 * collects these reports, so the tests can check both what is said and how often. The canvas size
 * comes with each location instead of being stored, which is why covered cells survive a resize.
 */
#include "functional/trackpad/TrackpadCanvasModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace rodad;

namespace {

// 14 × 8 cells of 50 × 37.5.
const QSizeF kBounds(700, 300);

// A canvas model that keeps every report it publishes.
struct PublishedCanvas {
    PublishedCanvas()
    {
        // The callback keeps the address of this object, so a PublishedCanvas has to stay where it
        // was built and must not be copied or moved.
        model.setOnChange([this](const TrackpadReport& report) { published.push_back(report); });
    }
    TrackpadCanvasModel model;
    std::vector<TrackpadReport> published;
};

// Cells are numbered row by row, 14 to a row: cell 15 is column 1, row 1, and its centre is (75,
// 56.25). Valid only together with kBounds.
QPointF centreOf(int cell)
{
    return TrackpadCanvasModel::cellRect(cell, kBounds).center();
}

TEST(TrackpadCanvasModel, CellsAreHalfOpenAndTheEdgesLieOutside)
{
    // Ordering comparisons with NaN are false, so a test for "below zero or past the edge" alone
    // would let it through to the cell index.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        QPointF location;
        QSizeF bounds;
        std::optional<int> cell;
    } cases[] = {
        {{0, 0}, kBounds, 0},
        {{49.999, 37.4}, kBounds, 0},
        {{50, 0}, kBounds, 1},                // a cell's left edge belongs to it
        {{0, 37.5}, kBounds, 14},             // so does its top edge: row 1
        {{699.999, 299.999}, kBounds, 111},
        {{700, 10}, kBounds, std::nullopt},   // right edge
        {{10, 300}, kBounds, std::nullopt},   // bottom edge
        {{-0.001, 10}, kBounds, std::nullopt},
        {{10, -0.001}, kBounds, std::nullopt},
        {{nan, 10}, kBounds, std::nullopt},
        {{0, 0}, QSizeF(0, 0), std::nullopt}, // a canvas with no size covers nothing
        {{0, 0}, QSizeF(-5, 10), std::nullopt},
        {{13.9, 7.9}, QSizeF(14, 8), 111},   // one point per cell: the last one
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackpadCanvasModel::cellAt(c.location, c.bounds), c.cell)
            << c.location.x() << "," << c.location.y() << " in " << c.bounds.width() << "×" << c.bounds.height();
}

TEST(TrackpadCanvasModel, PublishesOncePerNewCell)
{
    PublishedCanvas canvas;
    // The result is an optional holding the newly covered cell. Cell 0 is a real value here,
    // distinct from the empty result the next calls give.
    EXPECT_EQ(canvas.model.track({10, 10}, kBounds), 0);
    EXPECT_FALSE(canvas.model.track({20, 30}, kBounds));   // same cell
    EXPECT_FALSE(canvas.model.track({49, 1}, kBounds));
    EXPECT_FALSE(canvas.model.track({700, 1}, kBounds));   // outside
    // Four calls, one report: movement within a covered cell or outside the canvas stays silent.
    ASSERT_EQ(canvas.published.size(), 1u);
    EXPECT_DOUBLE_EQ(canvas.published[0].coverage, 1.0 / 112);

    EXPECT_EQ(canvas.model.track(centreOf(15), kBounds), 15);
    ASSERT_EQ(canvas.published.size(), 2u);
    EXPECT_DOUBLE_EQ(canvas.published[1].coverage, 2.0 / 112);
    EXPECT_FALSE(canvas.published[1].click);
}

TEST(TrackpadCanvasModel, EveryPrimaryClickIsPublishedOnce)
{
    PublishedCanvas canvas;
    // On a new cell: covered and shown as a click, in one report.
    EXPECT_EQ(canvas.model.primaryPress(centreOf(3), kBounds), 3);
    ASSERT_EQ(canvas.published.size(), 1u);
    EXPECT_TRUE(canvas.published.back().click);
    EXPECT_DOUBLE_EQ(canvas.published.back().coverage, 1.0 / 112);

    // On a covered cell the click must still reach the view.
    PublishedCanvas covered;
    covered.model.track(centreOf(3), kBounds);
    // Empty because no cell is new, although the press itself is published.
    EXPECT_FALSE(covered.model.primaryPress(centreOf(3), kBounds));
    ASSERT_EQ(covered.published.size(), 2u);
    EXPECT_TRUE(covered.published.back().click);

    // And with the whole grid covered, where no cell can be new any more.
    PublishedCanvas full;
    for (int cell = 0; cell < TrackpadCanvasModel::cellCount; ++cell)
        full.model.track(centreOf(cell), kBounds);
    // One report per cell; the click below must add number 113 while coverage stays at 1.
    ASSERT_EQ(full.published.size(), 112u);
    EXPECT_DOUBLE_EQ(full.published.back().coverage, 1.0);
    full.model.primaryPress(centreOf(50), kBounds);
    ASSERT_EQ(full.published.size(), 113u);
    EXPECT_TRUE(full.published.back().click);

    // A click outside the canvas is still a click.
    PublishedCanvas outside;
    outside.model.primaryPress({-1, -1}, kBounds);
    ASSERT_EQ(outside.published.size(), 1u);
    EXPECT_TRUE(outside.published.back().click);
    // The click counts without covering anything, so the press must not depend on finding a cell.
    EXPECT_EQ(outside.published.back().coverage, 0);
}

TEST(TrackpadCanvasModel, GesturesSetTheirFlagOnlyWhenTheyHappen)
{
    // NaN != 0 is true, so a plain test for movement would take it for a scroll. Being static, it
    // can be used in the lambdas without a capture.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* gesture;
        std::function<void(TrackpadCanvasModel&)> perform;
        TrackpadReport expected;     // what the one published report says; none published when empty
    } cases[] = {
        {"secondary click", [](TrackpadCanvasModel& m) { m.secondaryPress(); }, {.secondaryClick = true}},
        {"scroll that moves", [](TrackpadCanvasModel& m) { m.scroll(0, -1.5); }, {.scroll = true}},
        {"sideways scroll", [](TrackpadCanvasModel& m) { m.scroll(-3, 0); }, {.scroll = true}},
        {"phase-only scroll", [](TrackpadCanvasModel& m) { m.scroll(0, 0); }, {}},
        {"scroll without numbers", [](TrackpadCanvasModel& m) { m.scroll(nan, 0); }, {}},
        {"pinch", [](TrackpadCanvasModel& m) { m.magnify(); }, {.pinch = true}},
        {"pressure stage 0", [](TrackpadCanvasModel& m) { m.pressureChange(0); }, {}},
        {"pressure stage 1: an ordinary click", [](TrackpadCanvasModel& m) { m.pressureChange(1); }, {}},
        {"pressure stage 2: a force click", [](TrackpadCanvasModel& m) { m.pressureChange(2); }, {.forceClick = true}},
        {"pressure stage 3", [](TrackpadCanvasModel& m) { m.pressureChange(3); }, {.forceClick = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        // A fresh canvas for each case, because flags stay set and would leak into the next one.
        PublishedCanvas canvas;
        c.perform(canvas.model);
        EXPECT_EQ(canvas.model.report(), c.expected);
        // A default report marks the gestures that must change nothing; for those even an
        // unchanged report would be one too many.
        if (c.expected == TrackpadReport{}) {
            EXPECT_TRUE(canvas.published.empty());
        } else {
            ASSERT_EQ(canvas.published.size(), 1u);
            EXPECT_EQ(canvas.published[0], c.expected);
        }
    }
}

TEST(TrackpadCanvasModel, FlagsStayAndCoverageRidesAlongWithTheNextReport)
{
    PublishedCanvas canvas;
    canvas.model.track(centreOf(0), kBounds);
    canvas.model.track(centreOf(1), kBounds);
    canvas.model.magnify();
    canvas.model.scroll(0, 0);
    canvas.model.secondaryPress();
    // Two cells, the pinch and the secondary click make four; the scroll without movement adds
    // none and leaves its flag unset.
    ASSERT_EQ(canvas.published.size(), 4u);
    const TrackpadReport expected{.coverage = 2.0 / 112, .secondaryClick = true, .pinch = true};
    EXPECT_EQ(canvas.published.back(), expected);
}

TEST(TrackpadCanvasModel, WithoutACallbackTheCanvasStillKeepsItsState)
{
    // No callback is set, so publishing has nobody to call, yet coverage and flags must be updated
    // all the same.
    TrackpadCanvasModel model;
    model.track(centreOf(7), kBounds);
    model.primaryPress(centreOf(8), kBounds);
    model.pressureChange(2);
    EXPECT_TRUE(model.isCovered(7));
    EXPECT_TRUE(model.isCovered(8));
    EXPECT_EQ(model.coveredCount(), 2);
    // Cell 7 comes from the movement and cell 8 from the press, which also sets click; pressure
    // stage 2 adds forceClick.
    const TrackpadReport expected{.coverage = 2.0 / 112, .click = true, .forceClick = true};
    EXPECT_EQ(model.report(), expected);
}

TEST(TrackpadCanvasModel, ResizingKeepsTheCoveredCells)
{
    PublishedCanvas canvas;
    canvas.model.track({60, 40}, kBounds);                 // column 1, row 1
    ASSERT_TRUE(canvas.model.isCovered(15));
    const QSizeF larger(1400, 600);
    // Twice the size gives cells of 100 × 75, so column 1, row 1 starts at (100, 75).
    EXPECT_EQ(TrackpadCanvasModel::cellRect(15, larger), QRectF(100, 75, 100, 75));
    // The same cell at the new size is no news; its neighbour is.
    EXPECT_FALSE(canvas.model.track({190, 140}, larger));
    // 210 / 100 gives column 2 and 140 / 75 gives row 1, so the cell is 14 + 2 = 16. Measured with
    // the old size, the same point would fall into column 4, row 3.
    EXPECT_EQ(canvas.model.track({210, 140}, larger), 16);
    // One report from before the resize and one for the neighbour; the change of size publishes
    // nothing by itself.
    EXPECT_EQ(canvas.published.size(), 2u);
}

} // namespace
