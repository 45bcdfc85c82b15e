/*
 * Measures and paints a symbol beside a title and an optional subtitle without being a widget: the
 * holder asks for a height at its width and later passes paint() an area. Measuring and painting
 * both take the text column from textWidth(), so the lines break at the same places.
 */
#include "app/components/SymbolHeading.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"

#include <QPainter>
#include <QPalette>

#include <cmath>

namespace rodad {

// m_style must stay declared before the two text blocks: they read their fonts from it, since
// `style` has been moved from by then.
SymbolHeading::SymbolHeading(const QString& symbol, const QString& title, const QString& subtitle, Style style)
    : m_symbol(symbol),
      m_style(std::move(style)),
      m_title(title, m_style.titleFont),
      m_subtitle(subtitle, m_style.subtitleFont)
{
}

QStringList SymbolHeading::subtitleLines(int width) const
{
    return m_subtitle.lines(textWidth(width));
}

int SymbolHeading::height(int width) const
{
    return m_heights.height(width, [this](int given) {
        // A title of 20 and a subtitle of 32 make 20 + 2 + 32 = 54, which beats a symbol of 40.
        // Without a subtitle the gap goes too, and the symbol's 40 sets the height.
        const double text = m_title.height(textWidth(given))
                            + (m_subtitle.isEmpty() ? 0 : kLineGap + m_subtitle.height(textWidth(given)));
        return static_cast<int>(std::ceil(std::max(text, m_style.side)));
    });
}

int SymbolHeading::preferredWidth() const
{
    return m_style.frameWidth + kGap + std::max(m_title.preferredWidth(), m_subtitle.preferredWidth());
}

int SymbolHeading::minimumWidth() const
{
    return m_style.frameWidth + kGap + std::max(m_title.minimumWidth(), m_subtitle.minimumWidth());
}

int SymbolHeading::minimumHeight() const
{
    // The height follows the width it gets; narrow is no reason to break the lines now.
    return static_cast<int>(std::ceil(m_style.side));
}

void SymbolHeading::paint(QPainter& painter, const QRect& area, const QPalette& palette) const
{
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // A frame of 40 centres a symbol of 30 at x = 5. A frame narrower than the symbol would give a
    // negative x, so the symbol's own side takes over and it starts at 0.
    const double frame = std::max<double>(m_style.frameWidth, m_style.side);
    paintSymbol(painter, m_symbol, QRectF((frame - m_style.side) / 2, 0, m_style.side, m_style.side), m_style.colour);
    const int left = m_style.frameWidth + kGap;
    const int width = textWidth(area.width());
    const double titleHeight = m_title.height(width);
    painter.setPen(palette.color(QPalette::WindowText));
    m_title.draw(painter, QRectF(left, 0, width, titleHeight));
    if (!m_subtitle.isEmpty()) {
        painter.setPen(secondaryTextColor(palette));
        m_subtitle.draw(painter, QRectF(left, titleHeight + kLineGap, width, m_subtitle.height(width)));
    }
    painter.restore();
}

} // namespace rodad
