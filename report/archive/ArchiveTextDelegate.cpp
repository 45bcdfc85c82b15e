/*
 * Paints a cell in two passes: the style draws everything but the text, then the text goes on top
 * from a cached static line. Lines are cached by text and width, and the stored font is checked on
 * each hit. A returned line is only a reference into the cache, so it must be used before the next
 * lookup, which may clear or rearrange the hash.
 */
#include "report/archive/ArchiveTextDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace rodad {

namespace {

// Enough for every cell of several screens at a few column widths; beyond it the cache
// starts again rather than grow with every width a dragged column passes through.
constexpr qsizetype kMaxLines = 8192;

} // namespace

ArchiveTextDelegate::ArchiveTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

const QStaticText& ArchiveTextDelegate::lineFor(const QString& text, const QFont& font, int width) const
{
    const Key key{text, width};
    // The font is not part of the key: the same text and width in another font misses here, and
    // the insert below replaces the earlier line.
    auto found = m_lines.find(key);
    if (found != m_lines.end() && found->font == font)
        return found->shaped;
    if (m_lines.size() >= kMaxLines)
        m_lines.clear();
    ++m_shaped;
    Line line{font, QStaticText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width))};
    // Without this a name holding something like <b> could be taken for rich text and lose
    // characters.
    line.shaped.setTextFormat(Qt::PlainText);
    line.shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    line.shaped.prepare(QTransform(), font);
    return m_lines.insert(key, std::move(line))->shaped;
}

void ArchiveTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Asked for while the cell still has its text, because the style's layout depends on it.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // A text margin each side, as the style leaves it when it draws the text itself.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QString text = cell.text;
    // With the text gone the style paints only the background, selection and the like; otherwise
    // the text would appear twice.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QRect area = textRect.adjusted(margin, 0, -margin, 0);
    if (text.isEmpty() || area.width() <= 0)
        return;

    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                              : QPalette::Inactive;
    const QPalette::ColorRole role = cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    const QStaticText& line = lineFor(text, cell.font, area.width());
    const QSizeF size = line.size();
    qreal x = area.left();
    // QRect::right() is the last pixel inside: from left 10 with width 100 it gives 109, so the
    // true edge is 110.
    if (cell.displayAlignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    else if (cell.displayAlignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    const qreal y = area.top() + (area.height() - size.height()) / 2;

    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, role));
    painter->setClipRect(area);
    painter->drawStaticText(QPointF(x, y), line);
    painter->restore();
}

} // namespace rodad
