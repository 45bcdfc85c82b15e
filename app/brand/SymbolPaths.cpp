/*
 * Builds a fixed set of symbols as filled outlines in a unit square, y pointing down. Marks are
 * cut out of their background shape, so whatever lies behind shows through them and one fill
 * colour is enough. Callers look a path up by name, get nothing for an unknown one, and hand the
 * path to the paint function, which scales it into a rectangle.
 */
#include "app/brand/SymbolPaths.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace rodad {

namespace {

QPainterPath stroked(const QPainterPath& line, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Simplifying merges the overlaps of the stroke into one outline, ready to be united or
    // subtracted.
    return stroker.createStroke(line).simplified();
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// A polygon with its corners rounded by a stroke of the given radius.
QPainterPath roundedPolygon(const QPolygonF& polygon, double cornerRadius)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    // Half of the stroke falls outside, so the shape grows by cornerRadius on every side; polygons
    // have to leave that much room.
    return path.united(stroked(path, cornerRadius * 2)).simplified();
}

QPainterPath checkmarkCircle()
{
    QPainterPath check(QPointF(0.29, 0.52));
    check.lineTo(0.44, 0.67);
    check.lineTo(0.72, 0.36);
    return circle({0.5, 0.5}, 0.5).subtracted(stroked(check, 0.1));
}

QPainterPath infoCircle()
{
    QPainterPath marks = circle({0.5, 0.29}, 0.068);
    marks.addRoundedRect(QRectF(0.445, 0.41, 0.11, 0.34), 0.04, 0.04);
    return circle({0.5, 0.5}, 0.5).subtracted(marks);
}

QPainterPath questionmarkCircle()
{
    QPainterPath hook(QPointF(0.365, 0.39));
    // A negative sweep runs clockwise: from the left of the ring, over the top, to its lower right
    // near (0.57, 0.50), where the curve leads on into the stem.
    hook.arcTo(QRectF(0.365, 0.245, 0.27, 0.27), 180, -240);
    hook.quadTo(0.5, 0.52, 0.5, 0.6);
    QPainterPath marks = stroked(hook, 0.1);
    marks.addPath(circle({0.5, 0.75}, 0.062));
    return circle({0.5, 0.5}, 0.5).subtracted(marks);
}

QPainterPath exclamationTriangle()
{
    // With the rounding of 0.06, the corners at x = 0.06 and 0.94 reach exactly 0 and 1.
    const QPolygonF triangle({QPointF(0.5, 0.1), QPointF(0.94, 0.87), QPointF(0.06, 0.87)});
    QPainterPath marks = stroked(line({0.5, 0.38}, {0.5, 0.6}), 0.1);
    marks.addPath(circle({0.5, 0.74}, 0.058));
    return roundedPolygon(triangle, 0.06).subtracted(marks);
}

QPainterPath xmarkOctagon()
{
    // Flat sides facing the edges of the box; the rounding brings it out to the edge.
    QPolygonF octagon;
    // This is the distance to the vertices, about 0.509, which puts the flat sides 0.47 from the
    // centre; the rounding of 0.03 then brings them to 0.5.
    const double radius = 0.47 / std::cos(std::numbers::pi / 8);
    for (int corner = 0; corner < 8; ++corner) {
        // Starting half a step round, at 22.5 degrees, turns sides rather than vertices towards
        // the axes.
        const double angle = std::numbers::pi / 8 + corner * std::numbers::pi / 4;
        octagon << QPointF(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle));
    }
    QPainterPath cross = line({0.355, 0.355}, {0.645, 0.645});
    cross.addPath(line({0.645, 0.355}, {0.355, 0.645}));
    return roundedPolygon(octagon, 0.03).subtracted(stroked(cross, 0.1));
}

QPainterPath lockFill()
{
    QPainterPath shackle(QPointF(0.29, 0.47));
    shackle.lineTo(0.29, 0.31);
    // A half circle over the top, from (0.29, 0.31) to (0.71, 0.31).
    shackle.arcTo(QRectF(0.29, 0.1, 0.42, 0.42), 180, -180);
    shackle.lineTo(0.71, 0.47);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.15, 0.43, 0.7, 0.52), 0.09, 0.09);
    // The flat-ended legs stop at 0.47, a little inside the body that begins at 0.43, so the union
    // leaves no gap.
    return body.united(stroked(shackle, 0.11, Qt::FlatCap)).simplified();
}

} // namespace

std::optional<QPainterPath> vectorSymbolPath(const QString& name)
{
    // Built once, on the first lookup; later calls only search the table.
    static const QHash<QString, QPainterPath> paths = {
        {QStringLiteral("checkmark.circle.fill"), checkmarkCircle()},
        {QStringLiteral("info.circle.fill"), infoCircle()},
        {QStringLiteral("questionmark.circle.fill"), questionmarkCircle()},
        {QStringLiteral("exclamationmark.triangle.fill"), exclamationTriangle()},
        {QStringLiteral("xmark.octagon.fill"), xmarkOctagon()},
        {QStringLiteral("lock.fill"), lockFill()},
    };
    const auto found = paths.constFind(name);
    if (found == paths.constEnd())
        return std::nullopt;
    return *found;
}

void paintVectorSymbol(QPainter& painter, const QPainterPath& unitPath, const QRectF& rect, const QColor& colour)
{
    const double side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres a square in the rectangle: a 30 by 20 area at the origin gives side 20 and offset
    // (5, 0). Translating before scaling keeps that offset in the caller's units.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side, side);
    painter.fillPath(unitPath, colour);
    painter.restore();
}

} // namespace rodad
