/*
 * Paints a one-pixel-high line that stretches across its layout, taking its colour from the
 * current palette at each paint.
 */
#include "app/components/Divider.h"

#include "app/brand/SystemColors.h"

#include <QPainter>

namespace rodad {

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), primaryColor(palette(), 0.1));
}

} // namespace rodad
