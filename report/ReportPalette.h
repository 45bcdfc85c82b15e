#pragma once

#include "engine/RodadStatus.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace rodad {

// Fixed print colours: the report looks the same whatever the screen's appearance.

// Greys of the page: text, secondary text, the footer rule, the boxes behind sections.
QColor reportInk();
QColor reportSecondary();
QColor reportRule();
QColor reportFill();

// The brand's print colours and the gradient from blue (top-leading) to indigo
// (bottom-trailing) across the given rectangle.
QColor printBlue();
QColor printIndigo();
QLinearGradient printBrandGradient(const QRectF& rect);

// Standard colours of the status symbols, and the orange and red of the pages.
QColor printStatusColor(RodadStatus status);
QColor printOrange();
QColor printRed();

} // namespace rodad
