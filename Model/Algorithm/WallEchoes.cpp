#include "WallEchoes.h"

#include "ContourPoints.h"
#include "TurnHull.h"

#include <algorithm>
#include <cmath>

namespace {
// The wall needs a tenth of the beams on it, and at least so many.
const int kWallShareOfBeams = 10;
const int kFewestWallPoints = 8;
// A sector of the wall seen from its centre holds n / 36 beams' echoes; it
// counts as seen with one for every so many beams of the turn.
const int kBeamsPerSectorEcho = 120;
// Scored on about this many points: every echo of a dense turn costs time
// and tells little more.
const int kScoredPoints = 100;
const double kMadToSigma = 1.4826;
} // namespace

WallEchoes::WallEchoes(const ContourPoints &points)
{
    m_points.reserve(static_cast<size_t>(points.UsableCount()));
    for (int b = 0; b < points.Count(); ++b) {
        if (!points.Usable(b))
            continue;
        const QPointF &p = points.Point(b);
        m_points.push_back(p);
        m_farthest = std::max(m_farthest, p.x() * p.x() + p.y() * p.y());
    }
    m_farthest = std::sqrt(m_farthest);
    const int stride = std::max(1, static_cast<int>(m_points.size()) / kScoredPoints);
    for (size_t i = 0; i < m_points.size(); i += static_cast<size_t>(stride))
        m_scored.push_back(m_points[i]);
    m_minWallPoints = std::max(kFewestWallPoints, (points.Count() + kWallShareOfBeams - 1) / kWallShareOfBeams);
    m_echoesPerSector = std::max(1, points.Count() / kBeamsPerSectorEcho);
    m_hull = TurnHull::Corners(m_points);
}

QVector<int> WallEchoes::Band(const WallShape &shape, double width) const
{
    QVector<int> band;
    band.reserve(Count());
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (std::fabs(shape.OffsetOf(m_points[i])) <= width)
            band.append(static_cast<int>(i));
    }
    return band;
}

double WallEchoes::Scatter(const WallShape &shape, const QVector<int> &band) const
{
    std::vector<double> offsets;
    offsets.reserve(static_cast<size_t>(band.size()));
    for (int i : band)
        offsets.push_back(std::fabs(shape.OffsetOf(Point(i))));
    if (offsets.empty())
        return 0.0;
    const auto middle = offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2);
    std::nth_element(offsets.begin(), middle, offsets.end());
    return kMadToSigma * *middle;
}

double WallEchoes::MeanSquareOffset(const WallShape &shape, const QVector<int> &band) const
{
    double sum = 0.0;
    for (int i : band) {
        const double offset = shape.OffsetOf(Point(i));
        sum += offset * offset;
    }
    return band.isEmpty() ? 0.0 : sum / band.size();
}
