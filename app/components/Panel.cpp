#include "app/components/Panel.h"

#include "app/brand/NineSlice.h"
#include "app/brand/SystemColors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace rodad {

namespace {

void paintShape(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point border lies inside the edge.
    const QRectF outline = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, radius - 0.5, radius - 0.5);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    painter.restore();
}

// A panel just big enough to hold its four corners and a one-pixel middle: every larger
// panel of the same look is cut from it. Antialiasing a page-wide rounded shape was a
// good part of a page's first frame.
const QPixmap& corners(int corner, double radius, const QColor& fill, const QColor& border, double ratio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(corner)
                            .arg(qRound(radius * 100))
                            .arg(fill.rgba())
                            .arg(border.rgba())
                            .arg(qRound(ratio * 100));
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() > 64)
            cache.clear();
        const int side = 2 * corner + 1;
        QPixmap pixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintShape(painter, QRectF(0, 0, side, side), radius, fill, border);
        painter.end();
        found = cache.insert(key, pixmap);
    }
    return *found;
}

} // namespace

void paintPanel(QPainter& painter, const QRect& rect, double radius, const QPalette& palette, std::optional<QColor> fill)
{
    const QColor inside = fill.value_or(palette.color(QPalette::Base));
    const QColor border = primaryColor(palette, 0.08);
    const int corner = static_cast<int>(std::ceil(radius));
    if (!canDrawNineSlice(painter, rect, corner)) {
        paintShape(painter, QRectF(rect), radius, inside, border);
        return;
    }
    drawNineSlice(painter, rect, {corners(corner, radius, inside, border, painter.device()->devicePixelRatio()), corner});
}

} // namespace rodad
