/*
 * Paints a table cell in two layers: the style draws the ordinary item without text, then a cached
 * badge pixmap goes on top. The cache fills on demand inside the const paint(), which is why it is
 * mutable.
 */
#include "report/archive/GradeBadgeDelegate.h"

#include "app/components/GradeBadge.h"
#include "report/archive/ArchiveTableModel.h"

#include <QApplication>
#include <QPainter>

namespace rodad {

GradeBadgeDelegate::GradeBadgeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GradeBadgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Row background and selection as every other cell, then the badge.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // initStyleOption() fills in the display text, which would otherwise be drawn under the badge.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const auto grade = Grade(index.data(ArchiveTableModel::kGradeRole).toInt());
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The ratio is part of the key, so screens of different density get separate pixmaps.
    const QString key = rawValue(grade) + QLatin1Char('@') + QString::number(ratio);
    QPixmap badge = m_badges.value(key);
    if (badge.isNull()) {
        GradeBadge widgetBadge(grade, kSide);
        // At ratio 2 this allocates 40 by 40 pixels, still drawn as 20 points.
        badge = QPixmap(QSize(kSide, kSide) * ratio);
        badge.setDevicePixelRatio(ratio);
        badge.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the area around the badge transparent,
        // so the selection colour shows through.
        widgetBadge.render(&badge, QPoint(), QRegion(), QWidget::DrawChildren);
        m_badges.insert(key, badge);
    }
    const QRect cell = option.rect;
    painter->drawPixmap(cell.x() + (cell.width() - kSide) / 2, cell.y() + (cell.height() - kSide) / 2, badge);
}

QSize GradeBadgeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {kSide + 8, kSide + 6};
}

} // namespace rodad
