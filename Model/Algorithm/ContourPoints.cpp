#include "ContourPoints.h"

#include "BeamDirections.h"
#include "SonarAngles.h"
#include "WallTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// An echo is taken for noise when it lies further than this from what each
// of the beams beside it (this many on each side) sees.
const int kLoneNeighbours = 2;
const int kLoneSharePercent = 5;
} // namespace

ContourPoints::ContourPoints(const QVector<int> &contour, const BeamDirections &directions, int samples,
                             const QVector<bool> &heard, const QVector<bool> &nearer)
    : m_nearer(nearer)
{
    const int last = samples > 0 ? samples - 1 : std::numeric_limits<int>::max();
    const int n = std::min(contour.size(), directions.Count());
    m_points.resize(n);
    m_usable.resize(n);
    m_echo.resize(n);
    m_downward.resize(n);
    // Too short a contour has no neighbours to judge a point by.
    const bool judgeLone = n > 2 * kLoneNeighbours;
    for (int b = 0; b < n; ++b) {
        m_points[b] = directions.Point(b, contour[b]);
        m_downward[b] = directions.Point(b, 1).y();
        m_echo[b] = contour[b] > 0 && contour[b] < last && (heard.isEmpty() || (b < heard.size() && heard[b]));
        m_usable[b] = m_echo[b] && !(judgeLone && IsLone(contour, b));
        m_usableCount += m_usable[b] ? 1 : 0;
    }
}

// Alone: no beam within two either side sees anything near it. A median
// of the neighbours would also take the true echoes beside a run of ghosts
// for lone ones, and leave the run.
bool ContourPoints::IsLone(const QVector<int> &contour, int i)
{
    const int n = contour.size();
    const long long value = contour[i];
    const long long near = std::max<long long>(static_cast<long long>(WallTolerances::kWallScatterSamples), kLoneSharePercent * value / 100);
    for (int k = -kLoneNeighbours; k <= kLoneNeighbours; ++k) {
        if (k == 0)
            continue;
        int beam = i + k;
        beam = beam < 0 ? beam + n : beam >= n ? beam - n : beam;
        if (std::llabs(static_cast<long long>(contour[beam]) - value) <= near)
            return false;
    }
    return true;
}

bool ContourPoints::LooksDown(int beam, double degrees) const
{
    return m_downward[beam] >= std::cos(SonarAngles::ToRadians(degrees));
}
