/*
 * Finds the hull corners of points already ordered by angle about a point inside them, so a single
 * walk around them needs no sort; the corners come back as indexes, in that same order.
 */
#include "TurnHull.h"

// One pass (a Graham scan) from the farthest echo, a corner for certain.
std::vector<int> TurnHull::Corners(const std::vector<QPointF> &points)
{
    std::vector<int> hull;
    const int m = static_cast<int>(points.size());
    if (m < 3)
        return hull;
    int start = 0;
    double farthest = -1.0;
    for (int i = 0; i < m; ++i) {
        const QPointF &p = points[static_cast<size_t>(i)];
        const double squared = p.x() * p.x() + p.y() * p.y();
        if (squared > farthest) {
            farthest = squared;
            start = i;
        }
    }
    const auto turnsLeft = [&points](int a, int b, int c) {
        const QPointF &p = points[static_cast<size_t>(a)], &q = points[static_cast<size_t>(b)];
        const QPointF &r = points[static_cast<size_t>(c)];
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x()) > 0.0;
    };
    hull.reserve(static_cast<size_t>(m));
    // k runs up to m so the walk comes back to the start and can drop the last points that turn
    // inward there.
    for (int k = 0; k <= m; ++k) {
        const int i = (start + k) % m;
        // A right turn or a straight run drops the middle point: only strict left turns stay as
        // corners.
        while (hull.size() >= 2 && !turnsLeft(hull[hull.size() - 2], hull.back(), i))
            hull.pop_back();
        hull.push_back(i);
    }
    hull.pop_back();  // the start again
    return hull;
}
