#include "app/components/StatusPillFace.h"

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
    const double line = std::max(metrics.height(), iconSide());
    m_baseline = kVerticalPadding + (line - metrics.height()) / 2 + metrics.ascent();
    const double width = 2 * kHorizontalPadding + iconSide() + kIconGap + m_text.naturalWidth();
    m_size = QSize(static_cast<int>(std::ceil(width)),
                   static_cast<int>(std::ceil(2 * kVerticalPadding + line)));
}

void StatusPillFace::paint(QPainter& painter, const QPoint& topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = statusColor(m_status);
    QColor fill = colour;
    fill.setAlphaF(0.12f);
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);

    const double side = iconSide();
    paintSymbol(painter, statusSymbol(m_status),
                QRectF(kHorizontalPadding, (bounds.height() - side) / 2, side, side), colour);
    painter.setPen(colour);
    m_text.draw(painter, QPointF(kHorizontalPadding + side + kIconGap, baseline() - m_text.firstBaseline()),
                 1e6);
    painter.restore();
}

} // namespace rodad
