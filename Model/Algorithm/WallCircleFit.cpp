#include "WallCircleFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// A point counts as inside the wall once it lies this far within the
// circle: a few samples, the scatter of a wall found beam by beam, or a
// small share of the radius for large circles.
const double kInsideSamples = 3.0;
const double kInsideShareOfRadius = 0.02;
// The set of wall points settles in a handful of rounds; a set that keeps
// changing (points right on the margin) is taken as it stands after these.
const int kMaxRounds = 50;
// An echo is taken for noise when it lies further than this from the median
// of the beams beside it (this many on each side).
const int kSpikeNeighbours = 2;
const double kSpikeSamples = 3.0;
const double kSpikeShare = 0.05;
} // namespace

WallCircleFit::WallCircleFit(const QVector<QPointF> &points)
{
    const int n = points.size();
    QVector<double> reach(n);
    for (int i = 0; i < n; ++i)
        reach[i] = std::hypot(points[i].x(), points[i].y());
    m_points.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (reach[i] > 0.0 && !IsSpike(reach, i))
            m_points.append(points[i]);
    }
}

// A wall, a sediment or a water surface runs on from beam to beam; an echo
// far from what the beams beside it see is noise or debris, and one such
// point outside the wall would pull the circle more than many on it.
bool WallCircleFit::IsSpike(const QVector<double> &reach, int i)
{
    const int n = reach.size();
    std::array<double, 2 * kSpikeNeighbours + 1> around{};
    for (int k = -kSpikeNeighbours; k <= kSpikeNeighbours; ++k)
        around[static_cast<size_t>(k + kSpikeNeighbours)] = reach[((i + k) % n + n) % n];
    const auto middle = around.begin() + kSpikeNeighbours;
    std::nth_element(around.begin(), middle, around.end());
    return std::fabs(reach[i] - *middle) > std::max(kSpikeSamples, kSpikeShare * *middle);
}

bool WallCircleFit::Fit(const QPointF &startCentre, int minWallPoints)
{
    if (m_points.isEmpty() || !std::isfinite(startCentre.x()) || !std::isfinite(startCentre.y()))
        return false;
    m_centre = startCentre;
    m_radius = MedianDistanceFrom(startCentre);
    QVector<bool> wall = WallPoints();
    for (int round = 0; round < kMaxRounds; ++round) {
        if (std::count(wall.cbegin(), wall.cend(), true) < minWallPoints || !FitLeastSquares(wall))
            return false;
        const QVector<bool> next = WallPoints();
        if (next == wall)
            break;
        wall = next;
    }
    return std::count(wall.cbegin(), wall.cend(), true) >= minWallPoints;
}

QVector<bool> WallCircleFit::WallPoints() const
{
    const double inside = std::max(kInsideSamples, kInsideShareOfRadius * m_radius);
    QVector<bool> wall(m_points.size());
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF d = m_points[i] - m_centre;
        wall[i] = std::hypot(d.x(), d.y()) >= m_radius - inside;
    }
    return wall;
}

double WallCircleFit::MedianDistanceFrom(const QPointF &centre) const
{
    std::vector<double> distances;
    distances.reserve(static_cast<size_t>(m_points.size()));
    for (const QPointF &p : m_points)
        distances.push_back(std::hypot(p.x() - centre.x(), p.y() - centre.y()));
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

// The algebraic circle x² + y² + Dx + Ey + F = 0 nearest the chosen points
// in the least-squares sense, worked about their mean so that distances of
// hundreds of samples lose no precision.
bool WallCircleFit::FitLeastSquares(const QVector<bool> &use)
{
    double meanX = 0.0, meanY = 0.0;
    int count = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        if (!use[i])
            continue;
        meanX += m_points[i].x();
        meanY += m_points[i].y();
        ++count;
    }
    if (count < 3)
        return false;
    meanX /= count;
    meanY /= count;
    double suu = 0.0, suv = 0.0, svv = 0.0, suz = 0.0, svz = 0.0, sz = 0.0;
    for (int i = 0; i < m_points.size(); ++i) {
        if (!use[i])
            continue;
        const double u = m_points[i].x() - meanX;
        const double v = m_points[i].y() - meanY;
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
    m_centre = QPointF(meanX - d / 2.0, meanY - e / 2.0);
    m_radius = std::sqrt(r2);
    return true;
}
