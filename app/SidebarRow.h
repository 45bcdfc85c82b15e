#pragma once

#include <QStyledItemDelegate>

namespace rodad {

// Paints the sidebar's rows: group titles, and sections with their symbol, title and
// status icon; the status icon carries its help text.
class SidebarRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role {
        SectionRole = Qt::UserRole + 1,   // the row's SidebarSection as an int; absent on group titles
        StatusRole,                        // the status shown, as an int; absent for no icon
        SymbolRole,
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the status icon of a row is drawn.
    static QRect statusRect(const QRect& row);
};

} // namespace rodad
