/*
 * Finds the circle through three points by solving for its centre with determinants; the radius is
 * then the distance from that centre to the first point.
 */
#include "ThreePointCircle.h"

#include <cmath>

bool ThreePointCircle::Through(const QPointF &p1, const QPointF &p2, const QPointF &p3, QPointF &centre,
                               float &radius)
{
    const double x1 = p1.x(), y1 = p1.y();
    const double x2 = p2.x(), y2 = p2.y();
    const double x3 = p3.x(), y3 = p3.y();
    const double s1 = x1 * x1 + y1 * y1;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    const double d = (y2 - y3) * x1 - (x2 - x3) * y1 + x2 * y3 - x3 * y2;
    // Zero only for exactly collinear points. For (1,0), (0,1), (-1,0) it gives d = 2 and e = f =
    // 0, so the centre is (0,0) and the radius 1.
    if (d == 0.0)
        return false;
    const double e = (y3 - y2) * s1 + (y1 - y3) * s2 + (y2 - y1) * s3;
    const double f = (x2 - x3) * s1 + (x3 - x1) * s2 + (x1 - x2) * s3;
    const double cx = -e / 2.0 / d;
    const double cy = -f / 2.0 / d;
    // Nearly collinear points leave d tiny, and the centre can overflow.
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return false;
    centre = QPointF(cx, cy);
    radius = static_cast<float>(std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy)));
    return true;
}
