#include "WallCircleFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {
// A point counts as inside the wall once it lies this far within the
// circle: a few samples, the scatter of a wall found beam by beam, or a
// small share of the radius for large circles.
const double kInsideSamples = 3.0;
const double kInsideShareOfRadius = 0.02;
// Nor is a point far outside it: a beam that looks into a lateral, up a
// manhole shaft or finds no echo before the end of its range sees far past
// the wall, and a handful of such points kept pull the circle out until
// the wall itself lies inside and is set aside. How far out a point may
// lie narrows, a share of the radius, as the circle settles: the first
// circle may lie well within the wall.
const double kOutsideShareOfRadius[] = {1.0, 0.5, 0.25, 0.1};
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
        reach[i] = std::sqrt(points[i].x() * points[i].x() + points[i].y() * points[i].y());
    // Too short a contour has no neighbours to judge a point by.
    const bool judgeSpikes = n > 2 * kSpikeNeighbours;
    m_points.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (reach[i] > 0.0 && !(judgeSpikes && IsSpike(reach, i)))
            m_points.append(points[i]);
    }
}

// A wall, a sediment or a water surface runs on from beam to beam; an echo
// far from what the beams beside it see is noise or debris, and one such
// point outside the wall would pull the circle more than many on it.
bool WallCircleFit::IsSpike(const QVector<double> &reach, int i)
{
    const int n = reach.size();
    // A handful of values: sorted by insertion, which is what takes least
    // time for a fit run on every frame drawn.
    std::array<double, 2 * kSpikeNeighbours + 1> around{};
    for (int k = 0; k < static_cast<int>(around.size()); ++k) {
        int beam = i + k - kSpikeNeighbours;
        beam = beam < 0 ? beam + n : beam >= n ? beam - n : beam;
        const double value = reach[beam];
        int j = k;
        for (; j > 0 && around[static_cast<size_t>(j - 1)] > value; --j)
            around[static_cast<size_t>(j)] = around[static_cast<size_t>(j - 1)];
        around[static_cast<size_t>(j)] = value;
    }
    const double middle = around[kSpikeNeighbours];
    return std::fabs(reach[i] - middle) > std::max(kSpikeSamples, kSpikeShare * middle);
}

bool WallCircleFit::Fit(const QPointF &startCentre, int minWallPoints)
{
    if (m_points.isEmpty() || !std::isfinite(startCentre.x()) || !std::isfinite(startCentre.y()))
        return false;
    m_centre = startCentre;
    m_radius = MedianDistanceFrom(startCentre);
    QVector<bool> wall;
    for (const double outsideShare : kOutsideShareOfRadius) {
        QVector<bool> narrowed = WallPoints(outsideShare);
        // The same points fit the same circle again.
        if (narrowed == wall)
            continue;
        wall = std::move(narrowed);
        for (int round = 0; round < kMaxRounds; ++round) {
            if (std::count(wall.cbegin(), wall.cend(), true) < minWallPoints || !FitLeastSquares(wall))
                return false;
            const QVector<bool> next = WallPoints(outsideShare);
            if (next == wall)
                break;
            wall = next;
        }
    }
    return std::count(wall.cbegin(), wall.cend(), true) >= minWallPoints;
}

QVector<bool> WallCircleFit::WallPoints(double outsideShare) const
{
    // Compared squared: no root per point.
    const double nearest = m_radius - std::max(kInsideSamples, kInsideShareOfRadius * m_radius);
    const double nearestSquared = nearest > 0.0 ? nearest * nearest : 0.0;
    const double farthest = m_radius + std::max(kInsideSamples, outsideShare * m_radius);
    const double farthestSquared = farthest * farthest;
    QVector<bool> wall(m_points.size());
    for (int i = 0; i < m_points.size(); ++i) {
        const double dx = m_points[i].x() - m_centre.x();
        const double dy = m_points[i].y() - m_centre.y();
        const double squared = dx * dx + dy * dy;
        wall[i] = squared >= nearestSquared && squared <= farthestSquared;
    }
    return wall;
}

double WallCircleFit::MedianDistanceFrom(const QPointF &centre) const
{
    // The median of the squares is the square of the median.
    std::vector<double> squared;
    squared.reserve(static_cast<size_t>(m_points.size()));
    for (const QPointF &p : m_points) {
        const double dx = p.x() - centre.x();
        const double dy = p.y() - centre.y();
        squared.push_back(dx * dx + dy * dy);
    }
    const auto middle = squared.begin() + static_cast<std::ptrdiff_t>(squared.size() / 2);
    std::nth_element(squared.begin(), middle, squared.end());
    return std::sqrt(*middle);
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
