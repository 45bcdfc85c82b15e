/*
 * Paints a square badge for a grade: a rounded shape first, then either a lock for the blocked
 * grade or the grade's letter. All proportions derive from the requested size, so the badge scales
 * as a whole. The grade is also given to assistive tools as a title, since the drawing itself
 * carries no text they can read.
 */
#include "app/components/GradeBadge.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SymbolPaths.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodad {

GradeBadge::GradeBadge(Grade grade, double size, QWidget* parent) : QWidget(parent), m_grade(grade), m_size(size)
{
    setAccessibleName(gradeTitle(grade));
    // Widgets have whole-number sizes, so a size of 25.5 gets a 26-point square; painting still
    // uses 25.5, which therefore always fits.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

QSize GradeBadge::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void GradeBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    QPainterPath shape;
    shape.addRoundedRect(box, m_size * 0.26, m_size * 0.26);
    const bool blocked = m_grade == Grade::blocked;
    painter.fillPath(shape, blocked ? QBrush(systemColor(SystemColor::red)) : QBrush(brandGradient(box)));

    if (blocked) {
        // The lock is drawn at the height a bold symbol of 0.42 × size would have.
        const double side = m_size * 0.42 * 1.1;
        paintVectorSymbol(painter, *vectorSymbolPath(QStringLiteral("lock.fill")),
                          QRectF((m_size - side) / 2, (m_size - side) / 2, side, side), Qt::white);
        return;
    }
    const QFont font = systemFont(m_size * 0.56, QFont::Bold);
    const QString letter = rawValue(m_grade);
    const QFontMetricsF metrics(font);
    // The ink rectangle is relative to the baseline origin, so its top is negative for a capital.
    // Subtracting left and top turns the centred ink corner into a drawing origin: at size 40, ink
    // 16 high with top -16 puts the baseline at 12 + 16 = 28.
    const QRectF ink = metrics.tightBoundingRect(letter);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Centred on the letter's own ink, not on the line box.
    painter.drawText(QPointF((m_size - ink.width()) / 2 - ink.left(), (m_size - ink.height()) / 2 - ink.top()), letter);
}

} // namespace rodad
