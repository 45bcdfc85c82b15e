/*
 * Measures and paints two lines of text, a large word above a smaller, widely spaced one, as a
 * widget or straight onto another painter. Fonts, gaps and extents all scale with a single size,
 * and measuring and painting build the same fonts, so the text fits the measured box.
 */
#include "app/brand/BrandWordmark.h"

#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

namespace {
const QString kBrandWord = QStringLiteral("Vexo");
const QString kProductLine = QStringLiteral("RODAD");
} // namespace

BrandWordmark::BrandWordmark(double size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setAccessibleName(QStringLiteral("Vexo Rodad"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont BrandWordmark::brandWordFont(double size)
{
    QFont font = systemFont(size, QFont::Bold);
    // Tracking scales with the size, so the word keeps its proportions: size 100 passes -3.
    setTracking(font, -0.03 * size);
    return font;
}

QFont BrandWordmark::productLineFont(double size)
{
    // At size 100 this line is set at 42 with a tracking of 12; both factors apply to the full
    // size, not to the reduced one.
    QFont font = systemFont(0.42 * size, QFont::DemiBold);
    setTracking(font, 0.12 * size);
    return font;
}

QSizeF BrandWordmark::measure(double size)
{
    const QFontMetricsF word(brandWordFont(size));
    const QFontMetricsF line(productLineFont(size));
    return {std::max(word.horizontalAdvance(kBrandWord), line.horizontalAdvance(kProductLine)),
            word.height() + line.height()};
}

void BrandWordmark::paint(QPainter& painter, const QPointF& topLeft, double size, const QColor& colour)
{
    const QFont wordFont = brandWordFont(size);
    const QFont lineFont = productLineFont(size);
    const QFontMetricsF word(wordFont);
    const QFontMetricsF line(lineFont);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(colour);
    painter.setFont(wordFont);
    // drawText places the baseline, so the ascent is added to keep topLeft the upper corner of the
    // text box.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + word.ascent()), kBrandWord);
    QColor faded = colour;
    // Multiplying keeps a translucent colour in proportion: an alpha of 0.5 becomes 0.3.
    faded.setAlphaF(colour.alphaF() * 0.6f);
    painter.setPen(faded);
    painter.setFont(lineFont);
    // The second baseline lies below the full height of the first line, matching the summed height
    // in measure.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + word.height() + line.ascent()), kProductLine);
    painter.restore();
}

QSize BrandWordmark::sizeHint() const
{
    const QSizeF size = measure(m_size);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void BrandWordmark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), m_size, palette().color(QPalette::WindowText));
}

} // namespace rodad
