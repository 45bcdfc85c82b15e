#include "app/components/PlaceholderField.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace rodad {

namespace {

// QLineEdit's own margins around its text line.
constexpr int kHorizontalMargin = 2;

} // namespace

PlaceholderField::PlaceholderField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

QRect PlaceholderField::placeholderLine(const QRect& contents) const
{
    if (!text().isEmpty() || hasFocus() || placeholderText().isEmpty() || !actions().isEmpty()
        || alignment() != (Qt::AlignLeft | Qt::AlignVCenter) || layoutDirection() != Qt::LeftToRight
        || placeholderText().isRightToLeft())
        return {};
    if (!m_placeholder || m_placeholder->text() != placeholderText() || m_placeholder->font() != font())
        m_placeholder = TextBlock::shared(placeholderText(), font(), false);
    // Words set in the field's own font, on a line without leading, sit where QLineEdit
    // sets them; anything else (a fallback font's taller glyphs) is left to it.
    const QFontMetricsF metrics(font());
    if (metrics.leading() != 0 || m_placeholder->firstBaseline() != metrics.ascent()
        || m_placeholder->pixelHeight(1e6) != std::ceil(metrics.height()))
        return {};
    const QRect area = contents.marginsRemoved(textMargins());
    // Centred as QLineEdit centres its line: the taller of the words' box (for words in
    // one font, its height rounded) and the font, rounding down.
    const int height = std::max(fontMetrics().height(), qRound(metrics.height()));
    const QRect line(area.x() + kHorizontalMargin, area.y() + (area.height() - height + 1) / 2,
                     area.width() - 2 * kHorizontalMargin, height);
    // A placeholder that must be cut with "…" is left to QLineEdit.
    if (std::ceil(m_placeholder->naturalWidth()) >= line.width())
        return {};
    return line;
}

void PlaceholderField::paintEvent(QPaintEvent* event)
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QRect line = placeholderLine(contents);
    m_paintedItself = !line.isEmpty();
    if (!m_paintedItself) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(contents.marginsRemoved(textMargins()));
    painter.setPen(palette().placeholderText().color());
    // As QPainter::drawText centres one line: its unrounded height, then the baseline.
    const QFontMetricsF metrics(font());
    const double baseline = line.y() + (line.height() - metrics.height()) / 2 + metrics.ascent();
    m_placeholder->draw(painter, QPointF(line.x(), baseline - m_placeholder->firstBaseline()), line.width());
}

} // namespace rodad
