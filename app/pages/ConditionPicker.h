#pragma once

#include "app/components/TextBlock.h"

#include <QComboBox>

#include <memory>
#include <optional>
#include <utility>

namespace rodad {

// The picker of a cosmetic part's condition: the six condition labels in their order.
// Every row offers the same labels in the same font, so the box measures itself once for
// all rows, and it draws its current label from text shaped once for the rows that show
// the same words (a combo box shapes its label again on every paint).
class ConditionPicker final : public QComboBox {
    Q_OBJECT
public:
    explicit ConditionPicker(QWidget* parent = nullptr);

    QSize sizeHint() const override { return measured().first; }
    QSize minimumSizeHint() const override { return measured().second; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::pair<QSize, QSize> measured() const;
    // Draws the current label as the style would; false where only the style can.
    bool drawLabel(QPainter& painter, const QStyleOptionComboBox& option);

    mutable std::optional<std::pair<QSize, QSize>> m_measured;
    std::shared_ptr<const TextBlock> m_label;
};

} // namespace rodad
