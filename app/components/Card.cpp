/*
 * Stacks items in a vertical column over a painted panel. The panel covers the whole widget, so
 * the layout's margins are what keep the items off its border and rounded corners.
 */
#include "app/components/Card.h"

#include "app/components/Panel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rodad {

Card::Card(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(18, 18, 18, 18);
    m_layout->setSpacing(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Card::addWidget(QWidget* item, int stretch, Qt::Alignment alignment)
{
    // Adding an item to the layout also makes the card its parent widget.
    m_layout->addWidget(item, stretch, alignment);
}

void Card::addLayout(QLayout* item)
{
    m_layout->addLayout(item);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter, rect(), kCornerRadius, palette());
}

} // namespace rodad
