#pragma once

#include <QColor>
#include <QPalette>

namespace rodad {

// The platform's standard colours, in their light and dark variants.
enum class SystemColor { green, blue, gray, orange, red };

QColor systemColor(SystemColor colour, bool dark);
QColor systemColor(SystemColor colour);

// Text in the secondary style: the text colour, faded.
QColor secondaryTextColor(const QPalette& palette);
// The primary foreground (text) colour at the given opacity, for hairlines and tracks.
QColor primaryColor(const QPalette& palette, double opacity);

} // namespace rodad
