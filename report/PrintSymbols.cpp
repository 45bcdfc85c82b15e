/*
 * Draws the status marks and the padlock as filled vector outlines. Small builders lay out shapes
 * in enlarged coordinates, through at() and box(), and cut or join them there; unit() then thins
 * the outline and scales it to a square of side one. The finished paths are kept in local statics
 * on first use, so later calls only map them onto the target and fill them.
 */
#include "report/PrintSymbols.h"

#include "report/PathSimplify.h"
#include "report/ReportPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace rodad {

namespace {

// Shapes are designed in a unit square. Qt turns curves into short lines for its
// boolean operations at a fixed tolerance, so they are combined a thousand times larger
// and scaled down afterwards.
constexpr double kWork = 1000;
constexpr double kStroke = 0.1;

QPointF at(double x, double y)
{
    return {x * kWork, y * kWork};
}

QRectF box(double x, double y, double width, double height)
{
    return {x * kWork, y * kWork, width * kWork, height * kWork};
}

// Gives the area a pen would cover rather than the line itself, since only areas can be subtracted
// or united. The width is in unit-square terms.
QPainterPath stroked(const QPainterPath& path, double width = kStroke)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width * kWork);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath circle(double x, double y, double radius)
{
    QPainterPath path;
    path.addEllipse(at(x, y), radius * kWork, radius * kWork);
    return path;
}

// The rectangle comes from box() and is already enlarged, while the radius is not and is enlarged
// here.
QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius * kWork, radius * kWork);
    return path;
}

QPainterPath polygon(const QList<QPointF>& corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

QPainterPath checkmarkCircle()
{
    QPainterPath mark;
    mark.moveTo(at(0.29, 0.52));
    mark.lineTo(at(0.44, 0.67));
    mark.lineTo(at(0.72, 0.36));
    return circle(0.5, 0.5, 0.5).subtracted(stroked(mark));
}

QPainterPath infoCircle()
{
    const QPainterPath stem = roundedRect(box(0.45, 0.42, 0.1, 0.34), 0.05);
    return circle(0.5, 0.5, 0.5).subtracted(stem.united(circle(0.5, 0.28, 0.065)));
}

QPainterPath questionmarkCircle()
{
    QPainterPath hook;
    hook.moveTo(at(0.37, 0.37));
    // Clockwise from the left of a circle around (0.5, 0.35), over the top to about (0.555, 0.468)
    // at the lower right, from where the tail curves down to the middle.
    hook.arcTo(box(0.37, 0.22, 0.26, 0.26), 180, -245);
    hook.quadTo(at(0.5, 0.5), at(0.5, 0.59));
    return circle(0.5, 0.5, 0.5).subtracted(stroked(hook).united(circle(0.5, 0.75, 0.06)));
}

QPainterPath exclamationTriangle()
{
    // The outline adds 0.05 all round, so corners at 0.05 and 0.95 bring the finished shape to the
    // left and right edges of the square.
    const QPainterPath triangle = polygon({at(0.5, 0.1), at(0.95, 0.88), at(0.05, 0.88)});
    // A wide round-joined outline gives the triangle its soft corners.
    const QPainterPath body = triangle.united(stroked(triangle));
    const QPainterPath stem = roundedRect(box(0.455, 0.36, 0.09, 0.3), 0.045);
    return body.subtracted(stem.united(circle(0.5, 0.76, 0.055)));
}

QPainterPath xmarkOctagon()
{
    // Flats on the square's edges: the corners lie on a circle of 0.5 / cos(22.5°).
    const double radius = 0.5 / std::cos(M_PI / 8);
    QList<QPointF> corners;
    for (int i = 0; i < 8; ++i) {
        const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
        corners << at(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle));
    }
    QPainterPath cross;
    cross.moveTo(at(0.35, 0.35));
    cross.lineTo(at(0.65, 0.65));
    cross.moveTo(at(0.65, 0.35));
    cross.lineTo(at(0.35, 0.65));
    return polygon(corners).subtracted(stroked(cross));
}

QPainterPath lock()
{
    QPainterPath shackle;
    shackle.moveTo(at(0.3, 0.48));
    shackle.lineTo(at(0.3, 0.3));
    shackle.arcTo(box(0.3, 0.1, 0.4, 0.4), 180, -180);
    shackle.lineTo(at(0.7, 0.48));
    // The shackle's legs end at 0.48, inside the body that starts at 0.42, so the union leaves no
    // gap between them.
    return roundedRect(box(0.125, 0.42, 0.75, 0.56), 0.1).united(stroked(shackle, 0.11));
}

// Back to the unit square, without the points that lie within a thousandth of the
// symbol's side of the outline (a hundredth of a point on a 10-point symbol).
QPainterPath unit(const QPainterPath& path)
{
    return QTransform::fromScale(1 / kWork, 1 / kWork).map(simplifiedOutline(path, kWork / 1000));
}

const QPainterPath& statusPath(RodadStatus status)
{
    // Indexed by the status's number, so the order must follow the enum, and a new status needs a
    // path here.
    static const QPainterPath paths[] = {unit(checkmarkCircle()), unit(infoCircle()), unit(questionmarkCircle()),
                                         unit(exclamationTriangle()), unit(xmarkOctagon())};
    return paths[static_cast<int>(status)];
}

void fillScaled(QPainter& painter, const QPainterPath& unitPath, const QRectF& target, const QColor& colour)
{
    // Points are scaled first and moved second: for a 10 by 10 target at (20, 30), the centre
    // (0.5, 0.5) lands on (25, 35).
    const QTransform toTarget =
        QTransform::fromTranslate(target.left(), target.top()).scale(target.width(), target.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(toTarget.map(unitPath));
    painter.restore();
}

} // namespace

void drawStatusSymbol(QPainter& painter, RodadStatus status, const QRectF& target)
{
    fillScaled(painter, statusPath(status), target, printStatusColor(status));
}

void drawLockSymbol(QPainter& painter, const QRectF& target, const QColor& colour)
{
    static const QPainterPath shape = unit(lock());
    // The shorter side sets the size: a 20 by 10 box at the origin gives a 10 by 10 square at (5,
    // 0).
    const double side = std::min(target.width(), target.height());
    fillScaled(painter, shape, QRectF(target.center().x() - side / 2, target.center().y() - side / 2, side, side),
               colour);
}

} // namespace rodad
