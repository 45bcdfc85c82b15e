/*
 * Appends a label in the secondary text colour and a selectable value as the next row of the
 * caller's grid, then returns both so the caller can change them later.
 */
#include "app/components/DetailLine.h"

#include "app/brand/SystemColors.h"
#include "app/components/TextLabel.h"

#include <QGridLayout>
#include <QLabel>

namespace rodad {

DetailLine DetailLine::addTo(QGridLayout& grid, const QString& label, const QString& value)
{
    QWidget* owner = grid.parentWidget();
    auto* labelText = new TextLabel(label, owner, false);
    QPalette secondary = labelText->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(secondary));
    labelText->setPalette(secondary);

    auto* valueText = new TextLabel(value, owner);
    valueText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // An empty QGridLayout already reports one row, so rowCount() alone would leave row 0 blank.
    // The first call finds nothing at (0, 0) and takes row 0; the second finds that cell filled
    // and takes row 1.
    const int row = grid.rowCount() == 1 && !grid.itemAtPosition(0, 0) ? 0 : grid.rowCount();
    grid.addWidget(labelText, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid.addWidget(valueText, row, 1);
    // The labels take what they need; the values take the rest.
    grid.setColumnStretch(1, 1);
    return {labelText, valueText};
}

} // namespace rodad
