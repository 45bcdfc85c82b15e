/*
 * Draws a sidebar row straight from its model data and answers tooltips over its status icon. A
 * row without a section value counts as a group title, and that one test picks both its height and
 * its look. Other rows get a highlight when selected, a symbol, a title shortened to fit and,
 * where a status is set, an icon. Painting and tooltip both take the icon's place from statusRect,
 * so the area that answers the mouse is the area drawn.
 */
#include "app/SidebarRow.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/StatusStyle.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace rodad {

namespace {

constexpr int kRowHeight = 30;
constexpr int kInset = 8;        // selection inset from the list's edges
constexpr int kSymbolSide = 16;
constexpr int kStatusSide = 13;  // caption size

bool isGroupTitle(const QModelIndex& index)
{
    return !index.data(SidebarRow::SectionRole).isValid();
}

} // namespace

QRect SidebarRow::statusRect(const QRect& row)
{
    // For a row 232 wide and 30 high at the origin, right() is 231 and the centre is at y 14, so
    // the icon starts at (202, 8).
    return {row.right() - kInset - 8 - kStatusSide, row.center().y() - kStatusSide / 2, kStatusSide, kStatusSide};
}

QSize SidebarRow::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Later titles are 12 points taller than the first, which shows as space above them because
    // the text is aligned to the bottom.
    return {120, isGroupTitle(index) ? (index.row() == 0 ? 28 : 40) : kRowHeight};
}

void SidebarRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const QPalette& palette = option.palette;

    if (isGroupTitle(index)) {
        painter->setFont(systemFont(11, QFont::DemiBold));
        // Group titles are disabled items: take the colour of the active group.
        QPalette active = palette;
        active.setCurrentColorGroup(QPalette::Active);
        painter->setPen(secondaryTextColor(active));
        painter->drawText(row.adjusted(kInset + 10, 0, -kInset, -6), Qt::AlignLeft | Qt::AlignBottom,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }

    const bool selected = option.state & QStyle::State_Selected;
    // Focus on the list as a whole is enough: the selected row is then filled with the accent and
    // drawn in white, and otherwise gets the faint fill with its usual colours.
    const bool focused = option.state & QStyle::State_HasFocus || (option.widget && option.widget->hasFocus());
    QColor ink = palette.color(QPalette::WindowText);
    QColor symbolInk = brandAccent();
    if (selected) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(row.adjusted(kInset, 1, -kInset, -1)), 6, 6);
        painter->fillPath(highlight, focused ? brandAccent() : primaryColor(palette, 0.1));
        if (focused) {
            ink = Qt::white;
            symbolInk = Qt::white;
        }
    }
    const QRect symbol(row.left() + kInset + 10, row.center().y() - kSymbolSide / 2, kSymbolSide, kSymbolSide);
    paintSymbol(*painter, index.data(SymbolRole).toString(), symbol, symbolInk);

    const QVariant status = index.data(StatusRole);
    const QRect statusBox = statusRect(row);
    // In a row 232 wide the title starts at x 42 and has 154 points with a status, 173 without: a
    // row with no icon gives that room to its text.
    const int textRight = status.isValid() ? statusBox.left() - 6 : row.right() - kInset - 8;
    const QRect text(symbol.right() + 9, row.top(), textRight - symbol.right() - 9, row.height());
    painter->setFont(styleFont(TextStyle::body));
    painter->setPen(ink);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        text.width()));
    if (status.isValid()) {
        const auto value = static_cast<RodadStatus>(status.toInt());
        paintSymbol(*painter, statusSymbol(value), statusBox, selected && focused ? QColor(Qt::white) : statusColor(value));
    }
    painter->restore();
}

bool SidebarRow::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                           const QModelIndex& index)
{
    const QVariant status = index.data(StatusRole);
    if (event->type() == QEvent::ToolTip && status.isValid() && statusRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), statusHelpText(static_cast<RodadStatus>(status.toInt())), view,
                           statusRect(option.rect));
        return true;
    }
    // Anywhere but on the icon a tip still showing is removed, and true marks the event as
    // handled.
    QToolTip::hideText();
    return true;
}

} // namespace rodad
