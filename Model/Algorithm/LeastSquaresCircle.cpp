#include "LeastSquaresCircle.h"

#include <cmath>

// Worked about the points' mean so that distances of hundreds of samples
// lose no precision.
bool LeastSquaresCircle::Fit(const std::vector<QPointF> &points, const QVector<int> &chosen, WallCircle &circle)
{
    const int count = chosen.size();
    if (count < 3)
        return false;
    double meanX = 0.0, meanY = 0.0;
    for (int i : chosen) {
        meanX += points[static_cast<size_t>(i)].x();
        meanY += points[static_cast<size_t>(i)].y();
    }
    meanX /= count;
    meanY /= count;
    double suu = 0.0, suv = 0.0, svv = 0.0, suz = 0.0, svz = 0.0, sz = 0.0;
    for (int i : chosen) {
        const double u = points[static_cast<size_t>(i)].x() - meanX;
        const double v = points[static_cast<size_t>(i)].y() - meanY;
        const double z = u * u + v * v;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suz += u * z;
        svz += v * z;
        sz += z;
    }
    // About the mean the sums of u and v vanish, which leaves two equations
    // for D and E and gives F alone.
    const double det = suu * svv - suv * suv;
    if (!(std::fabs(det) > 1e-9 * (suu * svv)) || !std::isfinite(det))
        return false;
    const double d = (-suz * svv + svz * suv) / det;
    const double e = (-svz * suu + suz * suv) / det;
    const double f = -sz / count;
    const double r2 = (d * d + e * e) / 4.0 - f;
    if (!(r2 > 0.0) || !std::isfinite(r2))
        return false;
    circle.centre = QPointF(meanX - d / 2.0, meanY - e / 2.0);
    circle.radius = std::sqrt(r2);
    return true;
}
