/*
 * Paints a whole section tile as one button, with no child widgets for its symbol, texts or
 * status. fixedWidth() sums everything that is not text, and textWidth() gives the rest to the
 * title and value; the size hints, parts() and the painting build on these two. The same parts()
 * rectangle places the status symbol and its tool tip area, so they stay together when the tile is
 * resized.
 */
#include "app/pages/SummaryTile.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/components/StatusStyle.h"
#include "app/pages/AreaToolTip.h"
#include "app/pages/PageLabels.h"

#include <QPainter>

#include <cmath>

namespace rodad {

namespace {

constexpr int kPadding = 14;
constexpr int kSymbolFrame = 32;
constexpr int kSymbolGap = 12;
// The text keeps the spacing and 4 more from the status symbol.
constexpr int kStatusGap = 16;
constexpr int kLineGap = 2;

int whole(double length)
{
    return static_cast<int>(std::ceil(length));
}

} // namespace

SummaryTile::SummaryTile(SidebarSection section, const QString& value, RodadStatus status, QWidget* parent)
    : QAbstractButton(parent), m_section(section), m_title(sectionTitle(section), styleFont(TextStyle::headline), false),
      m_value(value, styleFont(TextStyle::callout)), m_status(status),
      m_symbolSide(symbolSide(styleFont(TextStyle::title2))), m_statusSide(symbolSide(styleFont(TextStyle::body)))
{
    setObjectName(QStringLiteral("summaryTile"));
    // Gives the button its title as text, though paintEvent() draws from m_title.
    setText(sectionTitle(section));
    // Value and status are only painted, so the accessible name has to carry them too.
    setAccessibleName(sectionTitle(section) + QStringLiteral(", ") + value + QStringLiteral(", ")
                      + statusHelpText(status));
    // Tab reaches the tile, while a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_value.setMaximumLines(2);
    m_value.setEvenlySpaced(true);
}

// With a main symbol of up to 32 and a status symbol of 17 this is 28 + 32 + 12 + 16 + 17 = 105,
// so a tile 300 wide leaves 195 for text.
int SummaryTile::fixedWidth() const
{
    return 2 * kPadding + std::max(kSymbolFrame, whole(m_symbolSide)) + kSymbolGap + kStatusGap + whole(m_statusSide);
}

int SummaryTile::textWidth(int width) const
{
    return std::max(0, width - fixedWidth());
}

// Takes the width of the tile, not of the text; it subtracts the fixed part itself.
int SummaryTile::textHeight(int width) const
{
    return m_title.pixelHeight(textWidth(width)) + kLineGap + m_value.pixelHeight(textWidth(width));
}

int SummaryTile::heightForWidth(int width) const
{
    const int content = std::max({textHeight(width), whole(m_symbolSide), whole(m_statusSide)});
    return 2 * kPadding + content;
}

QSize SummaryTile::sizeHint() const
{
    const int width = fixedWidth() + whole(std::max(m_title.naturalWidth(), m_value.naturalWidth() + 1));
    return {width, heightForWidth(width)};
}

// The title has to fit on its line, while the value may wrap to its two lines, so only the title
// counts here.
QSize SummaryTile::minimumSizeHint() const
{
    const int width = fixedWidth() + whole(m_title.naturalWidth());
    return {width, heightForWidth(width)};
}

// In a tile 300 wide with a status symbol of 17, the text runs from 58 for 195 pixels and ends at
// 253; the status starts at 269, which leaves the gap of 16.
SummaryTile::Parts SummaryTile::parts(QSize size) const
{
    const QRect inner = QRect(QPoint(0, 0), size).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QSize symbol(std::max(kSymbolFrame, whole(m_symbolSide)), whole(m_symbolSide));
    const QSize status(whole(m_statusSide), whole(m_statusSide));
    // Centred on the height as a box layout centres them.
    auto centred = [&](int x, QSize box) { return QRect(QPoint(x, inner.top() + (inner.height() - box.height()) / 2), box); };
    const int textLeft = inner.left() + symbol.width() + kSymbolGap;
    return {centred(inner.left(), symbol), QRect(textLeft, inner.top(), textWidth(size.width()), inner.height()),
            centred(inner.right() + 1 - status.width(), status)};
}

QStringList SummaryTile::shownValueLines() const
{
    return m_value.lines(textWidth(width()));
}

QRect SummaryTile::statusRect() const
{
    return parts(size()).status;
}

bool SummaryTile::event(QEvent* event)
{
    // The button handles the event only when the tool tip helper has not taken it.
    return showAreaToolTip(this, event, statusRect(), statusHelpText(m_status)) || QAbstractButton::event(event);
}

void SummaryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Base);
    if (isDown())
        fill = fill.darker(106);
    paintPanel(painter, rect(), kCornerRadius, palette(), fill);
    if (hasFocus()) {
        painter.setPen(QPen(brandAccent(), 2));
        // The 2 wide pen is centred on its path, so an inset of 1 and a radius smaller by 1 put
        // the ring's outer edge on the tile's own outline.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
    const Parts at = parts(size());
    auto symbolBox = [](const QRect& frame, double side) {
        return QRectF(frame.x() + (frame.width() - side) / 2, frame.y() + (frame.height() - side) / 2, side, side);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, sectionSymbol(m_section), symbolBox(at.symbol, m_symbolSide), brandAccent());
    paintSymbol(painter, statusSymbol(m_status), symbolBox(at.status, m_statusSide), statusColor(m_status));

    // The title and the value share the spare height as a column layout shares it:
    // the title centred in its part, the value from the top of its own.
    const int width = at.text.width();
    const int titleHeight = m_title.pixelHeight(width);
    // This needs the tile's width; the local width is already the text's and would have the fixed
    // part taken off twice. With 72 available, a title of 20 and a value of 18, the spare is 72 -
    // 40 = 32, the title's part is 36 and the value starts at 38.
    const int spare = std::max(0, at.text.height() - textHeight(this->width()));
    const int titlePart = titleHeight + spare / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    m_title.draw(painter, QPointF(at.text.left(), at.text.top() + (titlePart - m_title.height(width)) / 2),
                  width);
    painter.setPen(secondaryTextColor(palette()));
    m_value.draw(painter, QPointF(at.text.left(), at.text.top() + titlePart + kLineGap), width);
}

} // namespace rodad
