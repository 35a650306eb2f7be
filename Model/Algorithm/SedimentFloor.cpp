#include "SedimentFloor.h"

#include "ContourPoints.h"
#include "WallShape.h"
#include "WallTolerances.h"

#include <algorithm>
#include <cmath>

namespace {
// The window's half-width, as shares of the radius: the narrowest holding
// enough echoes.
const double kWindowShares[] = {0.05, 0.1, 0.2};
const size_t kWindowFewestEchoes = 3;
// The wider floor that confirms a surface: this many windows wide, at least
// this share of the radius.
const double kWideWindows = 3.0;
const double kWideShare = 0.2;
// A surface's echoes lie within this of its height: the scatter of a wall
// found beam by beam, and a sediment surface's slope across the window.
const double kSpreadShare = 0.02;
// Beyond the wall by more than this, an echo is none of the floor.
const double kOutsideShare = 0.03;
// Echoes enough to make a surface, in the window and along the wider floor.
const size_t kSurfaceEchoes = 2;
const int kWideFewestEchoes = 3;
const int kWideShareOfEchoes = 4;
} // namespace

SedimentFloor::SedimentFloor(const ContourPoints &points, const WallShape &wall)
    : m_points(points), m_wall(wall),
      m_spread(std::max(WallTolerances::kWallScatterSamples, kSpreadShare * wall.radiusY)),
      m_outside(std::max(WallTolerances::kWallScatterSamples, kOutsideShare * wall.radiusY))
{
}

std::vector<double> SedimentFloor::Heights(double halfWidth) const
{
    // An echo alone among its beams is kept: between two runs of ghosts
    // the floor's own echoes are alone, and noise is told apart by height.
    std::vector<double> heights;
    for (int b = 0; b < m_points.Count(); ++b) {
        if (!m_points.Echo(b))
            continue;
        const QPointF &p = m_points.Point(b);
        if (p.y() > 0.0 && std::fabs(p.x() - m_wall.centre.x()) <= halfWidth && m_wall.OffsetOf(p) <= m_outside)
            heights.push_back(p.y());
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

int SedimentFloor::Support(const std::vector<double> &heights, double height, double within)
{
    const auto from = std::lower_bound(heights.cbegin(), heights.cend(), height - within);
    const auto to = std::upper_bound(heights.cbegin(), heights.cend(), height + within);
    return static_cast<int>(to - from);
}

// Of a cluster's echoes, the one the wider floor holds most of within the
// scatter: two echoes lie together with one of a burst beside the floor.
double SedimentFloor::BestSupported(const std::vector<double> &narrow, size_t from, size_t to,
                                    const std::vector<double> &wide) const
{
    size_t best = (from + to) / 2;
    int bestCount = -1;
    for (size_t i = from; i < to; ++i) {
        const int count = Support(wide, narrow[i], m_spread);
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    return narrow[best];
}

// A clean pipe's floor is the wall itself: beside the window it curves up
// out of the floor's height, most of all where the beams are few and far
// apart, and the echoes that agree with it lie on the wall instead.
bool SedimentFloor::IsBareInvert(double surface) const
{
    return surface >= m_wall.centre.y() + m_wall.radiusY - m_spread;
}

int SedimentFloor::WallEchoesBeside(double narrowHalfWidth, double wideHalfWidth) const
{
    int count = 0;
    for (int b = 0; b < m_points.Count(); ++b) {
        if (!m_points.Echo(b))
            continue;
        const QPointF &p = m_points.Point(b);
        const double across = std::fabs(p.x() - m_wall.centre.x());
        if (p.y() > 0.0 && across > narrowHalfWidth && across <= wideHalfWidth
            && std::fabs(m_wall.OffsetOf(p)) <= m_spread)
            ++count;
    }
    return count;
}

bool SedimentFloor::Find(double &height) const
{
    std::vector<double> narrow;
    double share = 0.0;
    for (const double s : kWindowShares) {
        share = s;
        narrow = Heights(share * m_wall.radiusX);
        if (narrow.size() >= kWindowFewestEchoes)
            break;
    }
    if (narrow.empty())
        return false;
    const double wideShare = std::max(kWideWindows * share, kWideShare);
    const std::vector<double> wide = Heights(wideShare * m_wall.radiusX);
    const int enough = std::max(kWideFewestEchoes, static_cast<int>(wide.size()) / kWideShareOfEchoes);

    // Surfaces in the window, nearest first: where echoes lie together and
    // the wider floor agrees. Too few echoes to show one is no floor: the
    // nearest cluster of what is left would be noise or a ghost.
    for (size_t from = 0, to = 0; from < narrow.size(); ++from) {
        to = std::max(to, from + 1);
        while (to < narrow.size() && narrow[to] - narrow[from] <= 2.0 * m_spread)
            ++to;
        if (to - from < kSurfaceEchoes)
            continue;
        // The wider floor agrees beyond the window too: a burst of
        // interference on the beams under the centre lies together there,
        // and nowhere else.
        const double surface = BestSupported(narrow, from, to, wide);
        const int beside = IsBareInvert(surface)
                               ? WallEchoesBeside(share * m_wall.radiusX, wideShare * m_wall.radiusX)
                               : Support(wide, surface, m_spread) - Support(narrow, surface, m_spread);
        if (Support(wide, surface, 2.0 * m_spread) >= enough && beside >= kWideFewestEchoes) {
            height = surface;
            return true;
        }
    }
    return false;
}
