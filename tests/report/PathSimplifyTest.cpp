/*
 * Checks simplifiedOutline() on three kinds of path: finely cut circles, a square with needless
 * points and a true curve. The ring test measures how far the original points lie from the new
 * outline, using distanceToOutline(), which takes the nearest of the distances distanceToSegment()
 * gives. finelyCut() supplies closed polygons with far more points than the tolerance calls for.
 */
#include "report/PathSimplify.h"

#include <QLineF>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>

using namespace rodad;

namespace {

// Projects the point on the line and clamps the position t to 0..1, so beyond an end the distance
// is to that end. For (5, 3) and the segment (0, 0) to (10, 0), t is 0.5 and the distance 3. A
// segment of no length keeps t at 0, which avoids a division by zero.
double distanceToSegment(const QPointF& point, const QPointF& from, const QPointF& to)
{
    const QPointF direction = to - from;
    const double length2 = direction.x() * direction.x() + direction.y() * direction.y();
    double t = length2 > 0 ? ((point - from).x() * direction.x() + (point - from).y() * direction.y()) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(point, from + t * direction).length();
}

// The large start value is what comes back for an outline without segments, so an empty result
// fails the tolerance check instead of passing it.
double distanceToOutline(const QPointF& point, const QPainterPath& outline)
{
    double nearest = 1e9;
    for (const QPolygonF& figure : outline.toSubpathPolygons()) {
        for (int i = 1; i < figure.size(); ++i)
            nearest = std::min(nearest, distanceToSegment(point, figure[i - 1], figure[i]));
    }
    return nearest;
}

QPolygonF finelyCut(double cx, double cy, double radius, int steps)
{
    QPolygonF points;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        points << QPointF(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    // The first point is repeated exactly rather than computed at a full turn, where rounding
    // would leave a tiny gap; 2000 steps thus give 2001 points.
    points << points.front();
    return points;
}

} // namespace

TEST(SimplifiedOutline, ARingCutFinelyKeepsItsShapeWithFarFewerPoints)
{
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addPolygon(finelyCut(500, 500, 500, 2000));
    ring.addPolygon(finelyCut(500, 500, 200, 800));

    const QPainterPath simple = simplifiedOutline(ring, 1);
    EXPECT_EQ(simple.fillRule(), Qt::OddEvenFill);
    const QList<QPolygonF> figures = simple.toSubpathPolygons();
    ASSERT_EQ(figures.size(), 2);
    for (const QPolygonF& figure : figures) {
        EXPECT_EQ(figure.front(), figure.back()) << "still closed";
        // At radius 500 a chord that strays by 1 from the arc spans about 0.126 radians, so some
        // 50 segments are enough. The lower limit catches a figure collapsed to a few points.
        EXPECT_LT(figure.size(), 120);
        EXPECT_GT(figure.size(), 8);
    }
    // No point of the original lies farther than the tolerance from the new outline.
    double worst = 0;
    for (const QPolygonF& figure : ring.toSubpathPolygons()) {
        for (const QPointF& point : figure)
            worst = std::max(worst, distanceToOutline(point, simple));
    }
    // The small allowance covers rounding in the distance computation.
    EXPECT_LE(worst, 1.0 + 1e-9);
    EXPECT_NEAR(simple.boundingRect().width(), 1000, 2);
}

TEST(SimplifiedOutline, CornersStayAndPointsOnAStraightEdgeGo)
{
    QPainterPath square;
    square.addPolygon(QPolygonF{QPointF(0, 0), QPointF(50, 0), QPointF(100, 0), QPointF(100, 50), QPointF(100, 100),
                                QPointF(0, 100), QPointF(0, 0)});
    // (50, 0) and (100, 50) lie on straight edges and must go; the four corners stay in order,
    // with the start repeated at the end.
    const QList<QPolygonF> figures = simplifiedOutline(square, 0.5).toSubpathPolygons();
    ASSERT_EQ(figures.size(), 1);
    EXPECT_EQ(figures[0], (QPolygonF{QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100), QPointF(0, 0)}));
}

TEST(SimplifiedOutline, APathWithCurvesIsLeftAsItIs)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 10, 10);
    EXPECT_EQ(simplifiedOutline(circle, 1), circle);
}
