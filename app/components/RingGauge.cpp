/*
 * Paints a circular gauge in layers: a faint full track, the progress arc over it, then the label
 * and optional caption centred as one block. The fraction is stored as given and limited only when
 * drawn, so callers can read back the original value. Line width and label size scale with the
 * gauge, while the caption keeps its fixed text style.
 */
#include "app/components/RingGauge.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

RingGauge::RingGauge(double fraction, const QString& label, const QString& caption, double size,
                     std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_label(label), m_caption(caption), m_size(size), m_tint(tint)
{
    // The drawn text is invisible to assistive tools, so label and caption are joined as the name;
    // without a caption there is no trailing comma.
    setAccessibleName(caption.isEmpty() ? label : label + QStringLiteral(", ") + caption);
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

double RingGauge::drawnFraction(double fraction)
{
    // NaN passes through std::clamp unchanged because its comparisons are false, and it could not
    // be rounded to an arc length, so it is drawn as the least fraction.
    if (std::isnan(fraction))
        return 0.001;
    return std::clamp(fraction, 0.001, 1.0);
}

QSize RingGauge::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void RingGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = m_size * 0.1;
    const QRectF box(0, 0, m_size, m_size);
    // Stroke inside the frame, so the ring never spills over its neighbours.
    const QRectF ring = box.adjusted(line / 2, line / 2, -line / 2, -line / 2);

    painter.setPen(QPen(primaryColor(palette(), 0.08), line));
    painter.drawEllipse(ring);

    // The gradient is built from the whole box, not from the arc, so its colours stay in place as
    // the fraction changes.
    const QBrush progress = m_tint ? QBrush(*m_tint) : QBrush(brandGradient(box));
    painter.setPen(QPen(progress, line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
    const int span = -static_cast<int>(std::lround(drawnFraction() * 360 * 16));
    // Starts at twelve o'clock, and the negative span runs clockwise. A fraction of 0.25 gives
    // -1440, a quarter turn; the least, 0.001, gives -6, which shows as a dot thanks to the round
    // caps.
    painter.drawArc(ring, 90 * 16, span);

    QFont labelFont = systemFont(m_size * 0.2, QFont::Bold);
    setTracking(labelFont, -0.5);
    const QFont captionFont = styleFont(TextStyle::caption);
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF captionMetrics(captionFont);
    const bool hasCaption = !m_caption.isEmpty();
    // With size 100, a label 24 high and a caption 14 high, the block is 24 + 2 + 14 = 40, so the
    // label starts at 30 and the caption at 56.
    const double height = labelMetrics.height() + (hasCaption ? 2 + captionMetrics.height() : 0);
    double top = (m_size - height) / 2;

    painter.setFont(labelFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF((m_size - labelMetrics.horizontalAdvance(m_label)) / 2, top + labelMetrics.ascent()),
                     m_label);
    if (hasCaption) {
        top += labelMetrics.height() + 2;
        painter.setFont(captionFont);
        painter.setPen(secondaryTextColor(palette()));
        painter.drawText(
            QPointF((m_size - captionMetrics.horizontalAdvance(m_caption)) / 2, top + captionMetrics.ascent()),
            m_caption);
    }
}

} // namespace rodad
