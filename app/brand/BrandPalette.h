#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

namespace rodad {

// True when the palette has a dark window background (the dark appearance).
bool isDarkAppearance(const QPalette& palette);
bool isDarkAppearance();

// Screen tints; they follow the light or dark appearance.
QColor brandAccent();
QColor brandIndigo();
// brandAccent to brandIndigo, from the top-left to the bottom-right corner of rect.
QLinearGradient brandGradient(const QRectF& rect);

// Print colours: fixed sRGB values, the same in either appearance.
QColor makeSRGBColor(double red, double green, double blue);
const QColor& reportBlue();
const QColor& reportIndigo();
QLinearGradient reportBrandGradient(const QRectF& rect);

} // namespace rodad
