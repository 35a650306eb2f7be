#include "NearSurface.h"

#include "ContourPoints.h"
#include "WallShape.h"
#include "WallTolerances.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Echoes a surface needs along the slanting beams: so many on both sides
// of the head, or more on one.
const size_t kFewestEchoes = 4;
const size_t kFewestOnOneSide = 8;
// A sediment surface slopes this much at the most (tan 20 degrees).
const double kSteepestSlope = 0.364;
// Inside the wall by more than this share of its radius: the wall's own
// echoes near the invert are no surface.
const double kInsideWallShare = 0.03;
const double kSpreadShare = 0.02;
// Beams this near straight down, and this many of them, meeting a surface
// nearer than the search start show one under the head.
const double kDownDegrees = 30.0;
const int kFewestNearerBeams = 3;
// The surface's height is read from so many echoes on each side nearest
// the blind circle.
const size_t kSteepestEchoes = 3;
// Lines are drawn through pairs of about this many of the echoes.
const size_t kPairedEchoes = 24;
} // namespace

NearSurface::NearSurface(const ContourPoints &points, const WallShape &wall, double searchStart)
    : m_points(points), m_wall(wall), m_searchStart(searchStart),
      m_spread(std::max(WallTolerances::kWallScatterSamples, kSpreadShare * wall.radiusY))
{
}

std::vector<QPointF> NearSurface::Candidates() const
{
    std::vector<QPointF> near;
    if (!(m_searchStart > 0.0))
        return near;
    const double inside = std::max(WallTolerances::kWallScatterSamples, kInsideWallShare * m_wall.radiusY);
    for (int b = 0; b < m_points.Count(); ++b) {
        if (!m_points.Echo(b))
            continue;
        const QPointF &p = m_points.Point(b);
        if (p.y() > 0.0 && p.y() < m_searchStart + m_spread && m_wall.OffsetOf(p) < -inside)
            near.push_back(p);
    }
    return near;
}

bool NearSurface::FitLine(const std::vector<QPointF> &points, Line &line)
{
    const double n = static_cast<double>(points.size());
    if (points.size() < 2)
        return false;
    double sx = 0.0, sy = 0.0;
    for (const QPointF &p : points) {
        sx += p.x();
        sy += p.y();
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0.0, sxy = 0.0;
    for (const QPointF &p : points) {
        sxx += (p.x() - mx) * (p.x() - mx);
        sxy += (p.x() - mx) * (p.y() - my);
    }
    if (!(sxx > 0.0))
        return false;
    line.slope = sxy / sxx;
    line.at = my - line.slope * mx;
    return std::isfinite(line.slope) && std::isfinite(line.at);
}

// The surface runs on under the centre: echoes of it lie on both sides of
// the centre's vertical, or it reaches within the blind circle of it.
bool NearSurface::Spans(const std::vector<QPointF> &onLine) const
{
    const double cx = m_wall.centre.x();
    bool left = false, right = false;
    double nearest = std::numeric_limits<double>::max();
    for (const QPointF &p : onLine) {
        left = left || p.x() < cx;
        right = right || p.x() > cx;
        nearest = std::min(nearest, std::fabs(p.x() - cx));
    }
    return (left && right) || nearest <= m_searchStart;
}

bool NearSurface::UnderTheHead() const
{
    int beams = 0;
    for (int b = 0; b < m_points.Count(); ++b)
        beams += m_points.Nearer(b) && m_points.LooksDown(b, kDownDegrees) ? 1 : 0;
    return beams >= kFewestNearerBeams;
}

bool NearSurface::Find(double &height) const
{
    const std::vector<QPointF> near = Candidates();
    if (near.size() < kFewestEchoes)
        return false;
    // Lines through pairs of the echoes, each with the echoes on it. The
    // surface is the line most echoes lie on, the nearer of two as good:
    // its multiples under the head lie further down on fewer beams than the
    // slanting ones that see it, and a line from the surface to a multiple
    // is steeper than any surface.
    const size_t stride = std::max<size_t>(1, near.size() / kPairedEchoes);
    const double cx = m_wall.centre.x();
    bool found = false;
    Line best;
    size_t bestOn = 0;
    double bestHeight = 0.0;
    for (size_t i = 0; i < near.size(); i += stride) {
        for (size_t j = i + stride; j < near.size(); j += stride) {
            const QPointF d = near[j] - near[i];
            if (!(std::fabs(d.x()) > m_spread) || std::fabs(d.y() / d.x()) > kSteepestSlope)
                continue;
            Line line;
            line.slope = d.y() / d.x();
            line.at = near[i].y() - line.slope * near[i].x();
            const size_t on = OnLine(near, line).size();
            const double at = line.at + line.slope * cx;
            if (on < kFewestEchoes)
                continue;
            if (!found || on > bestOn || (on == bestOn && at < bestHeight)) {
                best = line;
                bestOn = on;
                bestHeight = at;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    const std::vector<QPointF> onLine = OnLine(near, best);
    if (!FitLine(onLine, best) || std::fabs(best.slope) > kSteepestSlope)
        return false;
    const std::vector<QPointF> onFitted = OnLine(near, best);
    const bool bothSides = std::any_of(onFitted.cbegin(), onFitted.cend(), [](const QPointF &p) { return p.x() < 0.0; })
                           && std::any_of(onFitted.cbegin(), onFitted.cend(), [](const QPointF &p) { return p.x() > 0.0; });
    if (onFitted.size() < (bothSides ? kFewestEchoes : kFewestOnOneSide) || !Spans(onFitted))
        return false;
    // A slanting beam hears the surface first where the near edge of its
    // footprint meets it, nearer than along its axis, and the more so the
    // more it slants: the echoes nearest the blind circle read it truest.
    std::vector<QPointF> steepest;
    for (const bool left : {true, false}) {
        std::vector<QPointF> side;
        for (const QPointF &p : onFitted)
            if ((p.x() < 0.0) == left)
                side.push_back(p);
        std::sort(side.begin(), side.end(), [](const QPointF &a, const QPointF &b) { return std::fabs(a.x()) < std::fabs(b.x()); });
        side.resize(std::min(side.size(), kSteepestEchoes));
        steepest.insert(steepest.end(), side.cbegin(), side.cend());
    }
    double offset = 0.0;
    for (const QPointF &p : steepest)
        offset += p.y() - best.at - best.slope * p.x();
    height = best.at + best.slope * cx + offset / steepest.size();
    return height > 0.0;
}

std::vector<QPointF> NearSurface::OnLine(const std::vector<QPointF> &points, const Line &line) const
{
    std::vector<QPointF> on;
    for (const QPointF &p : points)
        if (std::fabs(p.y() - line.at - line.slope * p.x()) <= m_spread)
            on.push_back(p);
    return on;
}
