/*
 * Supplies the report's colours as fixed values, independent of any theme or palette of the
 * application. The greys are built once and handed out as copies; the others are made at each
 * call.
 */
#include "report/ReportPalette.h"

namespace rodad {

namespace {

QColor makeSRGBGrey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

} // namespace

QColor reportInk()
{
    static const QColor colour = makeSRGBGrey(0.11);
    return colour;
}

QColor reportSecondary()
{
    static const QColor colour = makeSRGBGrey(0.42);
    return colour;
}

QColor reportRule()
{
    static const QColor colour = makeSRGBGrey(0.86);
    return colour;
}

QColor reportFill()
{
    static const QColor colour = makeSRGBGrey(0.965);
    return colour;
}

QColor printBlue()
{
    return QColor(0x00, 0x71, 0xE3);
}

QColor printIndigo()
{
    return QColor(0x5E, 0x5C, 0xE6);
}

QLinearGradient printBrandGradient(const QRectF& rect)
{
    // The gradient is tied to the corners of this rectangle, so it has to be built anew for each
    // area. Across a wide rule 2 points high the diagonal is nearly horizontal, and the colour
    // runs from left to right.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, printBlue());
    gradient.setColorAt(1, printIndigo());
    return gradient;
}

QColor printStatusColor(RodadStatus status)
{
    // Without a default case a compiler can point out a status that was added but not handled; a
    // value outside the enum falls through to the secondary grey.
    switch (status) {
    case RodadStatus::ok:
        return QColor(0x34, 0xC7, 0x59);
    case RodadStatus::info:
        return QColor(0x00, 0x7A, 0xFF);
    case RodadStatus::unknown:
        return QColor(0x8E, 0x8E, 0x93);
    case RodadStatus::warning:
        return printOrange();
    case RodadStatus::problem:
        return printRed();
    }
    return reportSecondary();
}

QColor printOrange()
{
    // A shade deeper than the screen's orange: the pages also set small text in it.
    return QColor(0xE6, 0x77, 0x00);
}

QColor printRed()
{
    return QColor(0xFF, 0x3B, 0x30);
}

} // namespace rodad
