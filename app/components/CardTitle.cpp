/*
 * Draws a title at the left and an optional tag at the right on a shared baseline, shortening the
 * title when the two do not fit. Text widths are measured once, on first need, and reused by the
 * size hint, the cut and the painting.
 */
#include "app/components/CardTitle.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "engine/Formatting.h"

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
    // The tag is read out after the title, and the invisible direction controls are left out of
    // the spoken name.
    setAccessibleName(withoutBidiControls(m_tag ? m_text + QStringLiteral(", ") + *m_tag : m_text));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double CardTitle::baseline() const
{
    const double title = QFontMetricsF(styleFont(TextStyle::headline)).ascent();
    // The larger ascent of the two fonts is used, so neither text is clipped at the top.
    return m_tag ? std::max(title, QFontMetricsF(styleFont(TextStyle::caption)).ascent()) : title;
}

void CardTitle::measure() const
{
    // Layouts ask the size several times, and each measure shapes the text.
    if (m_textWidth >= 0)
        return;
    m_textWidth = QFontMetricsF(styleFont(TextStyle::headline)).horizontalAdvance(m_text);
    if (m_tag)
        m_tagWidth = QFontMetricsF(styleFont(TextStyle::caption)).horizontalAdvance(*m_tag);
}

QSize CardTitle::sizeHint() const
{
    measure();
    const QFontMetricsF title(styleFont(TextStyle::headline));
    double width = m_textWidth;
    double descent = title.descent();
    if (m_tag) {
        width += kGap + m_tagWidth;
        descent = std::max(descent, QFontMetricsF(styleFont(TextStyle::caption)).descent());
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(baseline() + descent))};
}

QSize CardTitle::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the title, which is then cut with an ellipsis,
    // while the height stays fixed.
    return {0, sizeHint().height()};
}

QString CardTitle::shownText() const
{
    measure();
    // The tag is served first: in a widget 200 wide, a tag of 40 and the gap of 8 leave 152 for
    // the title. A widget narrower than the tag leaves 0, not a negative width.
    const double room = std::max(0.0, width() - (m_tag ? m_tagWidth + kGap : 0.0));
    // Measuring the cut shapes the text again: only for a title that does not fit.
    if (m_textWidth <= room)
        return m_text;
    return QFontMetricsF(styleFont(TextStyle::headline)).elidedText(m_text, Qt::ElideRight, room);
}

void CardTitle::paintEvent(QPaintEvent*)
{
    measure();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double y = baseline();
    if (m_tag) {
        painter.setFont(styleFont(TextStyle::caption));
        painter.setPen(secondaryTextColor(palette()));
        painter.drawText(QPointF(width() - m_tagWidth, y), *m_tag);
    }
    painter.setFont(styleFont(TextStyle::headline));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(0, y), shownText());
}

} // namespace rodad
