#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace rodad {

// Draws the grade badge of ArchiveTableModel::kGradeRole, 20 points, centred in its cell.
// Each badge is drawn once per pixel ratio and kept, since a table repaints many rows.
class GradeBadgeDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GradeBadgeDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kSide = 20;

private:
    mutable QHash<QString, QPixmap> m_badges;
};

} // namespace rodad
