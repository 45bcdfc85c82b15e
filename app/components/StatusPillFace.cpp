/*
 * Measures a status pill once, in the constructor, and paints it wherever a painter is given. The
 * capsule with its symbol comes from a cached picture in three slices where the painter allows
 * that, and is drawn directly otherwise. Both routes go through paintShape(), so a change to the
 * look belongs there. The text is drawn on top afterwards in either case.
 */
#include "app/components/StatusPillFace.h"

#include "app/brand/NineSlice.h"
#include "app/brand/Symbols.h"
#include "app/brand/Typography.h"
#include "app/components/StatusStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodad {

namespace {

constexpr double kIconGap = 5;

QFont pillFont()
{
    return systemFont(stylePoints(TextStyle::callout), QFont::Medium);
}

// The symbol a little taller than the letters, like an icon set beside text.
double iconSide()
{
    return std::round(stylePoints(TextStyle::callout) * 1.1);
}

} // namespace

StatusPillFace::StatusPillFace(RodadStatus status, const QString& text)
    : m_status(status), m_text(text, pillFont(), false)
{
    const QFontMetricsF metrics(m_text.font());
    // The taller of text and symbol sets the line, and the text is centred in it. A text height of
    // 16 with a symbol of 14 gives a line of 16, a pill height of 4 + 16 + 4 = 24 and a baseline
    // at 4 plus the ascent. Sizes round up so that a fraction of a pixel is not cut off.
    const double line = std::max(metrics.height(), iconSide());
    m_baseline = kVerticalPadding + (line - metrics.height()) / 2 + metrics.ascent();
    const double width = 2 * kHorizontalPadding + iconSide() + kIconGap + m_text.naturalWidth();
    m_size = QSize(static_cast<int>(std::ceil(width)),
                   static_cast<int>(std::ceil(2 * kVerticalPadding + line)));
}

namespace {

// The tinted capsule and the symbol at its left end.
void paintShape(QPainter& painter, RodadStatus status, const QSizeF& size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = statusColor(status);
    QColor fill = colour;
    fill.setAlphaF(0.12f);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(QPointF(0, 0), size), size.height() / 2, size.height() / 2);
    painter.fillPath(capsule, fill);
    const double side = iconSide();
    paintSymbol(painter, statusSymbol(status),
                QRectF(StatusPillFace::kHorizontalPadding, (size.height() - side) / 2, side, side), colour);
    painter.restore();
}

} // namespace

void StatusPillFace::paint(QPainter& painter, const QPoint& topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    // Antialiasing the capsule and its symbol costs more than the rest of a row, so both
    // come from a small picture: the left end with the symbol, one straight column, the
    // right end.
    const QRect bounds(QPoint(0, 0), size());
    // Only the column between the slices is stretched, so it must hold neither curve nor symbol. A
    // height of 25 has a corner radius of 12.5 and needs an end of 13; with a symbol of 14 the
    // left slice grows to max(13, 10 + 14) = 24.
    const int end = static_cast<int>(std::ceil(bounds.height() / 2.0));
    const int start = std::max(end, static_cast<int>(std::ceil(kHorizontalPadding + iconSide())));
    const ThreeSlice shape{QPixmap(), start, end, Qt::Horizontal};
    const QColor colour = statusColor(m_status);
    if (canDrawThreeSlice(painter, bounds, shape)) {
        const double ratio = painter.device()->devicePixelRatioF();
        const QSize sample(start + 1 + end, bounds.height());
        // The key must tell apart pictures that differ in symbol, colour, size or pixel ratio, or
        // a pill would get one drawn for another. The sample's width does not depend on the text,
        // so pills with different texts can share a picture.
        QByteArray key("pill:");
        key += QByteArray::number(static_cast<int>(m_status)) + ':' + QByteArray::number(colour.rgba64())
               + ':' + QByteArray::number(sample.width()) + 'x' + QByteArray::number(sample.height()) + '@'
               + QByteArray::number(ratio);
        const QPixmap picture = cachedPicture(key, sample, ratio, [&](QPainter& small) {
            paintShape(small, m_status, QSizeF(sample));
        });
        drawThreeSlice(painter, bounds, {picture, start, end, Qt::Horizontal});
    } else {
        paintShape(painter, m_status, QSizeF(bounds.size()));
    }
    painter.setPen(colour);
    // Taking the text block's own first baseline from the pill's gives the top at which the
    // letters rest on baseline().
    m_text.draw(painter, QPointF(kHorizontalPadding + iconSide() + kIconGap, baseline() - m_text.firstBaseline()),
                 1e6);
    painter.restore();
}

} // namespace rodad
