#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace rodad {

// The five status symbols and the lock, as filled outlines in a 1 × 1 box (the marks
// are cut out of the shape), so the screen and the PDF draw exactly the same thing.
std::optional<QPainterPath> vectorSymbolPath(const QString& name);

// Fills a unit outline scaled into rect (kept square and centred).
void paintVectorSymbol(QPainter& painter, const QPainterPath& unitPath, const QRectF& rect, const QColor& colour);

} // namespace rodad
