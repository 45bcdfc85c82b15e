/*
 * Supplies the brand's tints in two families. Screen tints are worked out on each call from the
 * application palette, so they follow a change of appearance, while report colours are constants
 * built once. Both gradient functions share one diagonal helper.
 */
#include "app/brand/BrandPalette.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace rodad {

namespace {

struct ColourAsset {
    QColor light;
    QColor dark;
};

// The indigo lives in a resource with a light and a dark value, so the artwork can
// be tuned without touching code; the fallbacks keep the brand if it is unreadable.
ColourAsset loadColourAsset(const QString& path, const ColourAsset& fallback)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    // Malformed JSON gives an empty object, so both colours turn out invalid. Each falls back on
    // its own: a file with only a valid light value still gets the built-in dark one.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    const QColor light = QColor::fromString(object.value(QLatin1String("light")).toString());
    const QColor dark = QColor::fromString(object.value(QLatin1String("dark")).toString());
    return {light.isValid() ? light : fallback.light, dark.isValid() ? dark : fallback.dark};
}

QLinearGradient diagonal(const QRectF& rect, const QColor& from, const QColor& to)
{
    // The end points are the rectangle's own coordinates, so pass the rectangle that will be
    // filled, in the same coordinate system.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

} // namespace

bool isDarkAppearance(const QPalette& palette)
{
    // Lightness runs from 0 to 255, and 128 itself counts as light; a window of #202020 has 32 and
    // counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

bool isDarkAppearance()
{
    return isDarkAppearance(QGuiApplication::palette());
}

QColor brandAccent()
{
    // The Active group is named so the tint stays the same whatever the palette's current colour
    // group is.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor brandIndigo()
{
    // The resource is read once, on the first call; only the choice between its two values is made
    // anew each time.
    static const ColourAsset asset =
        loadColourAsset(QStringLiteral(":/brand/BrandIndigo.json"), {QColor(0x58, 0x56, 0xD6), QColor(0x5E, 0x5C, 0xE6)});
    return isDarkAppearance() ? asset.dark : asset.light;
}

QLinearGradient brandGradient(const QRectF& rect)
{
    return diagonal(rect, brandAccent(), brandIndigo());
}

QColor makeSRGBColor(double red, double green, double blue)
{
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f);
}

const QColor& reportBlue()
{
    static const QColor colour = makeSRGBColor(0, 113.0 / 255, 227.0 / 255);
    return colour;
}

const QColor& reportIndigo()
{
    static const QColor colour = makeSRGBColor(94.0 / 255, 92.0 / 255, 230.0 / 255);
    return colour;
}

QLinearGradient reportBrandGradient(const QRectF& rect)
{
    return diagonal(rect, reportBlue(), reportIndigo());
}

} // namespace rodad
