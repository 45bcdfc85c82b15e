/*
 * Paints a symbol at the left edge and wraps a text in the width that remains. textLeft() and
 * symbolTop() fix the two positions, and the measuring methods, shownLines() and paintEvent()
 * share them, so the reported lines and heights match what is drawn.
 */
#include "app/pages/SymbolParagraph.h"

#include "app/brand/Symbols.h"
#include "app/pages/PageLabels.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

SymbolParagraph::SymbolParagraph(const QString& symbol, const QString& text, const QFont& font,
                                 const QColor& symbolColour, const QColor& textColour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_text(text, font), m_symbolColour(symbolColour), m_textColour(textColour),
      m_side(symbolSide(font))
{
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SymbolParagraph::setSpacing(int spacing)
{
    // The spacing moves the text's left edge and so can change its wrapping and height, which is
    // why the layout is told as well.
    m_spacing = spacing;
    updateGeometry();
    update();
}

int SymbolParagraph::textLeft() const
{
    return static_cast<int>(std::ceil(m_side)) + m_spacing;
}

// Centres the symbol on one line's height: a line of 20 and a side of 15 give 2.5, rounded to 3. A
// symbol taller than the line starts at 0 and is not cut at the top.
int SymbolParagraph::symbolTop() const
{
    return std::max(0, static_cast<int>(std::round((QFontMetricsF(m_text.font()).height() - m_side) / 2)));
}

QStringList SymbolParagraph::shownLines() const
{
    return m_text.lines(std::max(0, width() - textLeft()));
}

int SymbolParagraph::heightForWidth(int width) const
{
    // The symbol can reach lower than a text of one line, so the larger bottom counts.
    return std::max(symbolTop() + static_cast<int>(std::ceil(m_side)), m_text.pixelHeight(std::max(0, width - textLeft())));
}

QSize SymbolParagraph::sizeHint() const
{
    // As a label would like it: the text on one line, up to about 80 characters.
    const int line = std::min(static_cast<int>(std::ceil(m_text.naturalWidth())),
                              QFontMetrics(m_text.font()).averageCharWidth() * 80);
    const int width = textLeft() + line;
    return {width, heightForWidth(width)};
}

// Room for about 8 average characters, or the whole text if shorter. The height covers the symbol
// alone; heightForWidth() supplies what the wrapped text needs.
QSize SymbolParagraph::minimumSizeHint() const
{
    const int width = textLeft() + std::min(static_cast<int>(std::ceil(m_text.naturalWidth())),
                                            QFontMetrics(m_text.font()).averageCharWidth() * 8);
    return {width, symbolTop() + static_cast<int>(std::ceil(m_side))};
}

void SymbolParagraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, m_symbol, QRectF(0, symbolTop(), m_side, m_side), m_symbolColour);
    const int width = std::max(0, this->width() - textLeft());
    // Centred in its whole-pixel height, as a label centres it.
    const double top = (m_text.pixelHeight(width) - m_text.height(width)) / 2;
    painter.setPen(m_textColour);
    m_text.draw(painter, QPointF(textLeft(), top), width);
}

} // namespace rodad
