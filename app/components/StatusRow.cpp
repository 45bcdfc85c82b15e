/*
 * Lays out and paints one reading, with the status pill as a child widget at the right edge.
 * geometry() works out the painted boxes and the total height for a given width; painting,
 * height-for-width and the line queries use it, so measured and drawn lines agree. The pill is
 * placed apart from that, in resizeEvent(), from the same margin and the size taken at
 * construction.
 */
#include "app/components/StatusRow.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/StatusPill.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

namespace {

constexpr int kVerticalMargin = 6;
// The symbol's column and the space after it.
constexpr int kSymbolColumn = 26;
constexpr int kColumnGap = 12;
constexpr int kPillGap = 8;
constexpr int kDetailGap = 4;

int ceiling(double value)
{
    return static_cast<int>(std::ceil(value));
}

} // namespace

// The members are initialised in the order they are declared, so m_pill must stay ahead of
// m_pillSize, which is read from it. m_titleOffset lowers the title to the pill's baseline: a
// baseline of 17 and an ascent of 13 give 4, and a title with the larger ascent stays at 0.
StatusRow::StatusRow(const RodadItem& item, QWidget* parent)
    : QWidget(parent),
      m_symbol(item.symbol),
      m_title(item.title, systemFont(stylePoints(TextStyle::body), QFont::DemiBold)),
      m_detail(item.detail, styleFont(TextStyle::callout)),
      m_pill(new StatusPill(item.status, item.value, this)),
      m_pillSize(m_pill->sizeHint()),
      m_symbolSide(static_cast<int>(std::round(stylePoints(TextStyle::title3) * 1.2)))
{
    setAccessibleName(item.title);
    setAccessibleDescription(item.detail);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Title and pill share their first baseline.
    m_titleOffset = static_cast<int>(
        std::round(std::max(0.0, m_pill->baseline() - QFontMetricsF(m_title.font()).ascent())));
}

// At a width of 300 with a pill of 80 by 24, the text starts at 26 + 12 = 38 and has 262 left. The
// title gets 262 - 8 - 80 = 174, while the detail, lying below the pill, takes all 262. A title 18
// high at offset 3 ends at 21, so the pill's 24 sets the first line and textBottom is 30. Widths
// stop at 0 in a very narrow row, and without a detail its box stays empty.
StatusRow::Geometry StatusRow::geometry(int width) const
{
    Geometry shape;
    const QSize pill = m_pillSize;
    // The symbol's box is centred on the first line, which the pill sets.
    const int symbolTop = kVerticalMargin + std::max(0, (pill.height() - m_symbolSide) / 2);
    shape.symbol = QRectF((kSymbolColumn - m_symbolSide) / 2.0, symbolTop, m_symbolSide, m_symbolSide);
    const int textLeft = kSymbolColumn + kColumnGap;
    const int textWidth = std::max(0, width - textLeft);
    const int titleWidth = std::max(0, textWidth - kPillGap - pill.width());
    const int titleHeight = ceiling(m_title.height(titleWidth));
    shape.title = QRectF(textLeft, kVerticalMargin + m_titleOffset, titleWidth, titleHeight);
    int textBottom = kVerticalMargin + std::max(m_titleOffset + titleHeight, pill.height());
    if (!m_detail.isEmpty()) {
        const int detailHeight = ceiling(m_detail.height(textWidth));
        shape.detail = QRectF(textLeft, textBottom + kDetailGap, textWidth, detailHeight);
        textBottom += kDetailGap + detailHeight;
    }
    // A large symbol beside a short title can reach lower than the text, so the row must clear
    // both.
    shape.height = std::max(textBottom, symbolTop + m_symbolSide) + kVerticalMargin;
    return shape;
}

QStringList StatusRow::titleLines() const
{
    return m_title.lines(geometry(width()).title.width());
}

QStringList StatusRow::detailLines() const
{
    return m_detail.lines(geometry(width()).detail.width());
}

int StatusRow::heightForWidth(int width) const
{
    // The item's texts are fixed at construction, so nothing here has to clear the cached heights.
    // A setter for them would have to.
    return m_heights.height(width, [this](int given) { return geometry(given).height; });
}

QSize StatusRow::sizeHint() const
{
    const int title = m_title.preferredWidth();
    // The detail has no say in the width and only adds to the height.
    const int width = kSymbolColumn + kColumnGap + title + kPillGap + m_pillSize.width();
    return {width, heightForWidth(width)};
}

QSize StatusRow::minimumSizeHint() const
{
    // The height follows the width it gets; narrow is no reason to break the lines now.
    const int title = m_title.minimumWidth();
    const int width = kSymbolColumn + kColumnGap + title + kPillGap + m_pillSize.width();
    return {width, 2 * kVerticalMargin + std::max(m_pillSize.height(), m_symbolSide)};
}

void StatusRow::resizeEvent(QResizeEvent*)
{
    // The pill is in no layout, so this is where it gets its position. Its top must stay at the
    // margin from which geometry() measures the first line.
    m_pill->setGeometry(QRect(QPoint(width() - m_pillSize.width(), kVerticalMargin), m_pillSize));
}

void StatusRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Geometry shape = geometry(width());
    paintSymbol(painter, m_symbol, shape.symbol, brandAccent());
    painter.setPen(palette().color(QPalette::WindowText));
    m_title.draw(painter, shape.title);
    if (!m_detail.isEmpty()) {
        painter.setPen(secondaryTextColor(palette()));
        m_detail.draw(painter, shape.detail);
    }
}

} // namespace rodad
