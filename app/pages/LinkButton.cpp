/*
 * Paints a clickable link and reports a fixed size that fits its symbol and text. Both sizeHint()
 * and paintEvent() go through label(), which reshapes the text when words or font have changed and
 * drops the cached size with it.
 */
#include "app/pages/LinkButton.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/pages/PageLabels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace rodad {

namespace {
constexpr double kSymbolGap = 5;
} // namespace

LinkButton::LinkButton(const QString& text, const QFont& font, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setText(text);
    setFont(font);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

const TextBlock& LinkButton::label() const
{
    if (!m_label || m_label->text() != text() || m_label->font() != font()) {
        m_label = TextBlock::shared(text(), font(), false);
        m_hint = QSize();
    }
    return *m_label;
}

QSize LinkButton::sizeHint() const
{
    // Must come before the check of m_hint, because label() is what invalidates an outdated size.
    const TextBlock& shown = label();
    if (!m_hint.isValid()) {
        double width = shown.naturalWidth();
        if (!m_symbol.isEmpty())
            width += symbolSide(font()) + kSymbolGap;
        // The two extra pixels leave one free on each side. Text 80.4 wide with a 14 px symbol
        // gives ceil(80.4 + 14 + 5) + 2 = 102.
        m_hint = QSize(static_cast<int>(std::ceil(width)) + 2,
                       static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
    }
    return m_hint;
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::Link);
    if (!isEnabled())
        colour = secondaryTextColor(palette());
    else if (isDown())
        colour = colour.darker(130);
    const QFontMetricsF metrics(font());
    // Starts after the left spare pixel. In the 102 px example the text begins at 1 + 14 + 5 = 20,
    // leaving 82 for its 80.4.
    double x = 1;
    if (!m_symbol.isEmpty()) {
        const double side = symbolSide(font());
        paintSymbol(painter, m_symbol, QRectF(x, (height() - side) / 2, side, side), colour);
        x += side + kSymbolGap;
    }
    painter.setPen(colour);
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const TextBlock& shown = label();
    if (shown.naturalWidth() <= width() - x) {
        // The block is placed by its top, so its first baseline is subtracted to land on the same
        // baseline as the elided text below.
        shown.draw(painter, QPointF(x, baseline - shown.firstBaseline()), width() - x);
    } else {
        // Reached when the button is narrower than its hint; the shaped block holds the full text,
        // so the cut text is drawn directly.
        painter.setFont(font());
        painter.drawText(QPointF(x, baseline), metrics.elidedText(text(), Qt::ElideRight, width() - x));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace rodad
