/*
 * Places an icon and a written mark side by side and paints them as one widget. Every measure
 * derives from the icon size, and the two rectangle methods serve both the size hint and the
 * painting, so layout and picture agree.
 */
#include "app/brand/BrandLockup.h"

#include "app/brand/AppIcon.h"
#include "app/brand/BrandWordmark.h"

#include <QPainter>

#include <cmath>

namespace rodad {

BrandLockup::BrandLockup(double iconSize, QWidget* parent) : QWidget(parent), m_iconSize(iconSize)
{
    setAccessibleName(QStringLiteral("Vexo Rodad"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRectF BrandLockup::iconRect() const
{
    const double height = std::max(m_iconSize, BrandWordmark::measure(wordmarkSize()).height());
    return {0, (height - m_iconSize) / 2, m_iconSize, m_iconSize};
}

QRectF BrandLockup::wordmarkRect() const
{
    const QSizeF mark = BrandWordmark::measure(wordmarkSize());
    const double height = std::max(m_iconSize, mark.height());
    // The gap is a quarter of the icon: at size 100 the mark starts at x = 125. Using the same
    // taller height as iconRect puts both on one centre line.
    return {m_iconSize + 0.25 * m_iconSize, (height - mark.height()) / 2, mark.width(), mark.height()};
}

QSize BrandLockup::sizeHint() const
{
    const QRectF mark = wordmarkRect();
    // Rounded up, so a fractional width or height is not cut off at the edge.
    return {static_cast<int>(std::ceil(mark.right())),
            static_cast<int>(std::ceil(std::max(m_iconSize, mark.height())))};
}

void BrandLockup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppIcon(painter, iconRect());
    BrandWordmark::paint(painter, wordmarkRect().topLeft(), wordmarkSize(), palette().color(QPalette::WindowText));
}

} // namespace rodad
