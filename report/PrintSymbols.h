#pragma once

#include "engine/RodadStatus.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace rodad {

// The five status symbols ("checkmark.circle.fill", "info.circle.fill",
// "questionmark.circle.fill", "exclamationmark.triangle.fill", "xmark.octagon.fill")
// as vector shapes in their standard colours, filling the square box; the inner mark
// is cut out, so the paper shows through.
void drawStatusSymbol(QPainter& painter, RodadStatus status, const QRectF& box);

// "lock.fill" in the given colour, centred in the box (about three quarters as wide
// as it is high).
void drawLockSymbol(QPainter& painter, const QRectF& box, const QColor& colour);

} // namespace rodad
