/*
 * Thins out the points of straight-line outlines. simplifiedOutline cuts the path into figures at
 * each move, passes them one by one through simplified, and joins the results into a new path.
 * There keepFarthest marks the points that matter, working on index ranges, and the unmarked ones
 * are left out. Points are only dropped, never moved.
 */
#include "report/PathSimplify.h"

#include <QLineF>
#include <QList>

#include <cmath>
#include <vector>

namespace rodad {

namespace {

// The cross product divided by the length of the line. From (0, 0) to (10, 0), the point (4, 3)
// gives |10 × 3 − 0 × 4| / 10 = 3. If both ends coincide there is no line, and the plain distance
// to them is used instead.
double distanceToLine(const QPointF& point, const QPointF& from, const QPointF& to)
{
    const QPointF direction = to - from;
    const double length = std::hypot(direction.x(), direction.y());
    if (length == 0)
        return QLineF(point, from).length();
    const QPointF offset = point - from;
    return std::abs(direction.x() * offset.y() - direction.y() * offset.x()) / length;
}

// Marks the points of [first, last] to keep, the two ends being kept.
void keepFarthest(const QList<QPointF>& points, int first, int last, double tolerance, std::vector<bool>& kept)
{
    // An explicit stack takes the place of recursion, so long outlines cannot exhaust the call
    // stack.
    std::vector<std::pair<int, int>> spans{{first, last}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        double farthest = 0;
        int index = -1;
        for (int i = from + 1; i < to; ++i) {
            const double distance = distanceToLine(points[i], points[from], points[to]);
            // Strictly greater: if all points lie on the line, index stays -1 and the span is
            // done.
            if (distance > farthest) {
                farthest = distance;
                index = i;
            }
        }
        // The point found becomes an end of both halves. Each half is shorter than its span, so
        // the loop comes to an end.
        if (index >= 0 && farthest > tolerance) {
            kept[std::size_t(index)] = true;
            spans.push_back({from, index});
            spans.push_back({index, to});
        }
    }
}

QList<QPointF> simplified(QList<QPointF> points, double tolerance)
{
    // The repeated last point is taken off so that the start is not counted twice, and is put back
    // after thinning.
    const bool closed = points.size() > 2 && points.front() == points.back();
    if (closed)
        points.pop_back();
    if (points.size() < 3)
        return points;
    std::vector<bool> kept(std::size_t(points.size()), false);
    if (closed) {
        // A closed figure has no ends: split it at its start and the point farthest from it.
        int opposite = 1;
        for (int i = 2; i < points.size(); ++i) {
            if (QLineF(points[0], points[i]).length() > QLineF(points[0], points[opposite]).length())
                opposite = i;
        }
        // With the start added at the end, the second half runs back to it: five points split at 2
        // give the spans 0 to 2 and 2 to 5. Both split points are always kept.
        QList<QPointF> around = points;
        around.push_back(points.front());
        std::vector<bool> keptAround(std::size_t(around.size()), false);
        keptAround.front() = keptAround[std::size_t(opposite)] = keptAround.back() = true;
        keepFarthest(around, 0, opposite, tolerance, keptAround);
        keepFarthest(around, opposite, int(around.size()) - 1, tolerance, keptAround);
        // Drops the mark of the added point, so that marks and points match by index again.
        keptAround.pop_back();
        kept = keptAround;
    } else {
        kept.front() = kept.back() = true;
        keepFarthest(points, 0, int(points.size()) - 1, tolerance, kept);
    }
    QList<QPointF> result;
    for (int i = 0; i < points.size(); ++i) {
        if (kept[std::size_t(i)])
            result.push_back(points[i]);
    }
    if (closed)
        result.push_back(result.front());
    return result;
}

} // namespace

QPainterPath simplifiedOutline(const QPainterPath& path, double tolerance)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        // One curve anywhere is enough to return the whole path unchanged, as its control points
        // are not points of the outline.
        if (path.elementAt(i).isCurveTo())
            return path;
    }
    QPainterPath result;
    // The fill rule decides which figures are holes, so it must carry over.
    result.setFillRule(path.fillRule());
    QList<QPointF> figure;
    // Ends the figure collected so far; before the first move there is none, and nothing is added.
    auto flush = [&] {
        const QList<QPointF> kept = simplified(figure, tolerance);
        if (!kept.isEmpty()) {
            result.moveTo(kept.front());
            for (int i = 1; i < kept.size(); ++i)
                result.lineTo(kept[i]);
        }
        figure.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo())
            flush();
        figure.push_back(QPointF(element.x, element.y));
    }
    // No move follows the last figure, so it is flushed here.
    flush();
    return result;
}

} // namespace rodad
