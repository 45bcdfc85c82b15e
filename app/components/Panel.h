#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

#include <optional>

class QPainter;

namespace rodad {

// The rounded panel behind cards and tiles: the control background (or `fill`) with a
// hairline border inside its edge.
void paintPanel(QPainter& painter, const QRect& rect, double radius, const QPalette& palette,
                std::optional<QColor> fill = std::nullopt);

} // namespace rodad
