#include "app/components/CardTitle.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

namespace {
constexpr double kGap = 8;
} // namespace

CardTitle::CardTitle(const QString& text, std::optional<QString> tag, QWidget* parent)
    : QWidget(parent), m_text(text), m_tag(std::move(tag))
{
    setAccessibleName(m_tag ? m_text + QStringLiteral(", ") + *m_tag : m_text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double CardTitle::baseline() const
{
    const double title = QFontMetricsF(styleFont(TextStyle::headline)).ascent();
    return m_tag ? std::max(title, QFontMetricsF(styleFont(TextStyle::caption)).ascent()) : title;
}

QSize CardTitle::sizeHint() const
{
    const QFontMetricsF title(styleFont(TextStyle::headline));
    double width = title.horizontalAdvance(m_text);
    double descent = title.descent();
    if (m_tag) {
        const QFontMetricsF tag(styleFont(TextStyle::caption));
        width += kGap + tag.horizontalAdvance(*m_tag);
        descent = std::max(descent, tag.descent());
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(baseline() + descent))};
}

QSize CardTitle::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void CardTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double y = baseline();
    double tagWidth = 0;
    if (m_tag) {
        const QFont font = styleFont(TextStyle::caption);
        tagWidth = QFontMetricsF(font).horizontalAdvance(*m_tag);
        painter.setFont(font);
        painter.setPen(secondaryTextColor(palette()));
        painter.drawText(QPointF(width() - tagWidth, y), *m_tag);
        tagWidth += kGap;
    }
    const QFont font = styleFont(TextStyle::headline);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, std::max(0.0, width() - tagWidth));
    painter.drawText(QPointF(0, y), shown);
}

} // namespace rodad
