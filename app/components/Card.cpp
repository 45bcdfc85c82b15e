#include "app/components/Card.h"

#include "app/brand/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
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
    m_layout->addWidget(item, stretch, alignment);
}

void Card::addLayout(QLayout* item)
{
    m_layout->addLayout(item);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point border lies inside the edge.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(primaryColor(palette(), 0.08), 1));
    painter.drawPath(shape);
}

} // namespace rodad
