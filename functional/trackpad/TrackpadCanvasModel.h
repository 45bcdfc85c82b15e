#pragma once

#include "functional/trackpad/TrackpadReport.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <bitset>
#include <functional>
#include <optional>

namespace rodad {

// The trackpad canvas without any window system: a grid of 14 × 8 cells that the pointer
// covers, the gestures seen, and a callback that receives the report whenever it changes
// in a way the operator should see. Locations are in the canvas's coordinates, origin at
// the top-left corner, y growing downwards; bounds is the canvas's size.
class TrackpadCanvasModel {
public:
    static constexpr int columns = 14;
    static constexpr int rows = 8;
    static constexpr int cellCount = columns * rows;

    using Callback = std::function<void(const TrackpadReport&)>;
    void setOnChange(Callback onChange) { m_onChange = std::move(onChange); }

    // Pointer over the canvas (moved or dragged): covers the cell there. Returns the
    // cell when it is newly covered (then the report is published), none otherwise.
    std::optional<int> track(QPointF location, QSizeF bounds);
    // Primary button press: a click, and the cell under it covered. The report is
    // published once, whether or not the cell was new.
    std::optional<int> primaryPress(QPointF location, QSizeF bounds);
    void secondaryPress();
    // A scroll counts only when it moves: both deltas 0 (a phase-only event) is nothing.
    void scroll(double deltaX, double deltaY);
    void magnify();
    // Stage 1 is an ordinary click's pressure; 2 or more is a force click.
    void pressureChange(int stage);

    const TrackpadReport& report() const { return m_report; }
    bool isCovered(int cell) const { return cell >= 0 && cell < cellCount && m_covered.test(cell); }
    int coveredCount() const { return static_cast<int>(m_covered.count()); }

    // The cell at a location, none outside the half-open bounds or on an empty canvas.
    static std::optional<int> cellAt(QPointF location, QSizeF bounds);
    // The cell's rectangle in a canvas of the given size.
    static QRectF cellRect(int cell, QSizeF bounds);

private:
    void publish();

    std::bitset<cellCount> m_covered;
    TrackpadReport m_report;
    Callback m_onChange;
};

} // namespace rodad
