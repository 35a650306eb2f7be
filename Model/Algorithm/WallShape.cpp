/*
 * Gives a point's signed offset from the shape, measured along the ray from the centre.
 */
#include "WallShape.h"

#include <algorithm>
#include <cmath>

double WallShape::OffsetOf(const QPointF &p) const
{
    const double u = p.x() - centre.x();
    const double v = p.y() - centre.y();
    const double distance = std::sqrt(u * u + v * v);
    if (radiusX == radiusY)
        return distance - radiusX;
    // s is 1 on the ellipse, so distance / s is where the boundary lies along that ray.
    const double s = std::sqrt(u * u / (radiusX * radiusX) + v * v / (radiusY * radiusY));
    return s > 0.0 ? distance * (1.0 - 1.0 / s) : -std::min(radiusX, radiusY);
}
