/*
 * Paints a symbol and a text as one row and gives layouts the sizes for it. symbolTop() and
 * textTop() line the two up on the first line of text, and both measuring and painting build on
 * them. setText() and setSpacing() drop the cached heights before they tell the layout and ask for
 * a repaint.
 */
#include "app/components/SymbolText.h"

#include "app/brand/Symbols.h"
#include "app/brand/Typography.h"
#include "app/components/TextLabel.h"
#include "engine/Formatting.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

// A 13-point font gives round(14.95) = 15 here and ceil(5.85) = 6 in symbolGap().
double symbolSide(const QFont& font)
{
    return std::round(fontPoints(font) * 1.15);
}

int symbolGap(const QFont& font)
{
    // Six points beside body text.
    return std::max(2, static_cast<int>(std::ceil(fontPoints(font) * 0.45)));
}

// The text is kept in three forms: m_full as it was given, which text() returns; the result of
// shownText(), which is measured and drawn; and the accessible name without bidi controls.
// setText() has to renew all three.
SymbolText::SymbolText(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
                       std::optional<QColor> textColour, Wrap wrap, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_symbolColour(symbolColour), m_textColour(textColour), m_full(text),
      m_text(shownText(text), font, wrap == Wrap::wrap), m_side(std::max(0, static_cast<int>(symbolSide(font)))),
      m_spacing(symbolGap(font))
{
    QSizePolicy policy(QSizePolicy::Preferred, wrap == Wrap::wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrap == Wrap::wrap);
    setSizePolicy(policy);
    setAccessibleName(withoutBidiControls(text));
}

void SymbolText::setText(const QString& text)
{
    // Compared with the text as given, since the shown form may differ from it.
    if (text == m_full)
        return;
    m_full = text;
    m_text.set(shownText(text), m_text.font(), m_text.wraps());
    // Heights are looked up by width alone, so those of the old text must be gone before
    // updateGeometry() makes the layout ask again.
    m_heights.clear();
    setAccessibleName(withoutBidiControls(text));
    updateGeometry();
    update();
}

void SymbolText::setSpacing(int spacing)
{
    const int wider = std::max(spacing, symbolGap(m_text.font()));
    if (wider == m_spacing)
        return;
    m_spacing = wider;
    m_heights.clear();
    updateGeometry();
    update();
}

int SymbolText::textLeft() const
{
    return m_side + m_spacing;
}

int SymbolText::textWidth(int width) const
{
    return std::max(0, width - textLeft());
}

double SymbolText::firstLineCentre() const
{
    // The first line's box, as TextBlock places it: below the leading.
    const QFontMetricsF metrics(m_text.font());
    return std::max(0.0, std::ceil(metrics.leading())) + metrics.height() / 2;
}

// This and textTop() round the same difference with opposite signs, so at most one of them is
// above 0. With the line's centre at 10, a symbol of 16 moves down 2 and the text stays at 0; a
// symbol of 26 stays at 0 and the text moves down 3.
int SymbolText::symbolTop() const
{
    return std::max(0, static_cast<int>(std::round(firstLineCentre() - m_side / 2.0)));
}

int SymbolText::textTop() const
{
    return std::max(0, static_cast<int>(std::round(m_side / 2.0 - firstLineCentre())));
}

int SymbolText::heightForWidth(int width) const
{
    return m_heights.height(width, [this](int given) {
        // Without text the row ends at the symbol's lower edge.
        const int text = m_text.isEmpty() ? 0 : textTop() + m_text.pixelHeight(textWidth(given));
        return std::max(symbolTop() + m_side, text);
    });
}

QSize SymbolText::sizeHint() const
{
    const int width = textLeft() + (m_text.isEmpty() ? 0 : m_text.preferredWidth());
    return {width, heightForWidth(width)};
}

QSize SymbolText::minimumSizeHint() const
{
    // Text that does not wrap cannot trade width for height, so its minimum is the full hint.
    if (!m_text.wraps())
        return sizeHint();
    // The words wrap down to a few letters; a scroll area adds up the minimum heights.
    return {textLeft() + (m_text.isEmpty() ? 0 : m_text.minimumWidth()), symbolTop() + m_side};
}

QStringList SymbolText::shownLines() const
{
    return m_text.lines(textWidth(width()));
}

QRectF SymbolText::symbolRect() const
{
    return {0, double(symbolTop()), double(m_side), double(m_side)};
}

QRectF SymbolText::textRect() const
{
    const int width = textWidth(this->width());
    return {double(textLeft()), double(textTop()), double(width), m_text.height(width)};
}

void SymbolText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The picture is kept between paints and made again only when the pixel ratio changes, as on a
    // move to another screen, where the old one would be scaled. Symbol, side and colour do not
    // change after construction, so they need no check.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio)
        m_picture = symbolPixmap(m_symbol, QSize(m_side, m_side), m_symbolColour, ratio);
    painter.drawPixmap(symbolRect().topLeft(), m_picture);
    // A colour given to the constructor is used as it is, even in a disabled row; only the
    // palette's colour follows the enabled state.
    painter.setPen(m_textColour.value_or(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                                         QPalette::WindowText)));
    m_text.draw(painter, textRect());
}

} // namespace rodad
