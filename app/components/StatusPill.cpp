#include "app/components/StatusPill.h"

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

// The symbol is drawn a little taller than the letters, like an icon set beside text.
double iconSide()
{
    return std::round(stylePoints(TextStyle::callout) * 1.1);
}

} // namespace

StatusPill::StatusPill(RodadStatus status, const QString& text, QWidget* parent)
    : QWidget(parent), m_status(status), m_text(text), m_label(text, pillFont(), false)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double StatusPill::baseline() const
{
    const QFontMetricsF metrics(pillFont());
    const double line = std::max(metrics.height(), iconSide());
    return kVerticalPadding + (line - metrics.height()) / 2 + metrics.ascent();
}

QSize StatusPill::sizeHint() const
{
    // Rows ask it at every layout pass; the text never changes.
    if (!m_hint.isValid()) {
        const QFontMetricsF metrics(pillFont());
        const double width = 2 * kHorizontalPadding + iconSide() + kIconGap + m_label.naturalWidth();
        const double height = 2 * kVerticalPadding + std::max(metrics.height(), iconSide());
        m_hint = QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    }
    return m_hint;
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = statusColor(m_status);
    QColor fill = colour;
    fill.setAlphaF(0.12f);
    const QRectF bounds = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);

    const double side = iconSide();
    paintSymbol(painter, statusSymbol(m_status),
                QRectF(kHorizontalPadding, (bounds.height() - side) / 2, side, side), colour);
    painter.setPen(colour);
    const double left = kHorizontalPadding + side + kIconGap;
    m_label.draw(painter, QRectF(left, baseline() - m_label.firstBaseline(), width() - left, height()));
}

} // namespace rodad
