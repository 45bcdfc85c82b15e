/*
 * Turns pointer positions and gestures into a report and passes it to the callback. Covered cells
 * live in a bitset and the gesture flags in the report; both only grow, as nothing here clears
 * them. Each change ends in publish(), which refreshes the coverage first.
 */
#include "functional/trackpad/TrackpadCanvasModel.h"

#include <algorithm>
#include <cmath>

namespace rodad {

std::optional<int> TrackpadCanvasModel::cellAt(QPointF location, QSizeF bounds)
{
    const double w = bounds.width();
    const double h = bounds.height();
    const double x = location.x();
    const double y = location.y();
    // Half-open: a point on the right or bottom edge lies outside (NaN fails too).
    if (!(x >= 0 && x < w && y >= 0 && y < h))
        return std::nullopt;
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // On a 700 × 400 canvas cells are 50 × 50, so (120, 260) gives column 2, row 5 and cell 5 × 14
    // + 2 = 72. The min() catches a division that rounds up to the count just inside the far edge.
    const int column = std::min(static_cast<int>(x / (w / columns)), columns - 1);
    const int row = std::min(static_cast<int>(y / (h / rows)), rows - 1);
    return row * columns + column;
}

// The inverse of cellAt(): cell 72 on a 700 × 400 canvas starts at (100, 250).
QRectF TrackpadCanvasModel::cellRect(int cell, QSizeF bounds)
{
    const double cellWidth = bounds.width() / columns;
    const double cellHeight = bounds.height() / rows;
    return {(cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth, cellHeight};
}

std::optional<int> TrackpadCanvasModel::track(QPointF location, QSizeF bounds)
{
    const std::optional<int> cell = cellAt(location, bounds);
    if (!cell || m_covered.test(*cell))
        return std::nullopt;
    m_covered.set(*cell);
    publish();
    return cell;
}

std::optional<int> TrackpadCanvasModel::primaryPress(QPointF location, QSizeF bounds)
{
    // Set before track(), which may publish the report itself.
    m_report.click = true;
    const std::optional<int> cell = track(location, bounds);
    // A click on a covered cell (or with every cell covered) must still show.
    if (!cell)
        publish();
    return cell;
}

void TrackpadCanvasModel::secondaryPress()
{
    m_report.secondaryClick = true;
    publish();
}

void TrackpadCanvasModel::scroll(double deltaX, double deltaY)
{
    // Absolute values, so that opposite deltas such as 3 and -3 don't cancel out.
    if (std::abs(deltaX) + std::abs(deltaY) > 0) {
        m_report.scroll = true;
        publish();
    }
}

void TrackpadCanvasModel::magnify()
{
    m_report.pinch = true;
    publish();
}

void TrackpadCanvasModel::pressureChange(int stage)
{
    if (stage > 1) {
        m_report.forceClick = true;
        publish();
    }
}

void TrackpadCanvasModel::publish()
{
    // The cast avoids an integer division: 56 covered cells give 0.5, not 0.
    m_report.coverage = static_cast<double>(m_covered.count()) / cellCount;
    if (m_onChange)
        m_onChange(m_report);
}

} // namespace rodad
