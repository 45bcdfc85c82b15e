/*
 * Supplies fixed accent colours in light and dark variants, and text colours derived from a
 * palette. The overload without a flag asks for the current appearance at each call, so a colour
 * kept by the caller does not follow a later change.
 */
#include "app/brand/SystemColors.h"

#include "app/brand/BrandPalette.h"

namespace rodad {

QColor systemColor(SystemColor colour, bool dark)
{
    switch (colour) {
    case SystemColor::green: return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59);
    case SystemColor::blue: return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    case SystemColor::gray: return dark ? QColor(0x98, 0x98, 0x9D) : QColor(0x8E, 0x8E, 0x93);
    case SystemColor::orange: return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
    case SystemColor::red: return dark ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
    }
    // Reached just for a value outside the enum; it gives the light gray.
    return QColor(0x8E, 0x8E, 0x93);
}

QColor systemColor(SystemColor colour)
{
    return systemColor(colour, isDarkAppearance());
}

QColor secondaryTextColor(const QPalette& palette)
{
    return primaryColor(palette, isDarkAppearance(palette) ? 0.55 : 0.5);
}

QColor primaryColor(const QPalette& palette, double opacity)
{
    QColor colour = palette.color(QPalette::WindowText);
    // Replaces the palette colour's alpha instead of multiplying it.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace rodad
