#include "WallSectors.h"

#include "WallEchoes.h"
#include "WallTolerances.h"

#include <algorithm>
#include <array>

namespace {
const double kOnShareOfRadius = 0.03;

// A monotone stand-in for the angle about a centre, 0 … 4 for a full turn,
// without an arc tangent: sectors need the order, not the degrees.
double TurnOf(double dx, double dy)
{
    // The value rises by one per quarter turn from +x towards +y: (1,0) gives 0, (0,1) gives 1,
    // (-1,0) gives 2 and (0,-1) gives 3.
    if (dy >= 0.0)
        return dx >= 0.0 ? dy / (dx + dy) : 1.0 - dx / (dy - dx);
    return dx < 0.0 ? 2.0 - dy / (-dx - dy) : 3.0 + dx / (dx - dy);
}
} // namespace

int WallSectors::Of(double dx, double dy)
{
    // The centre has no direction, so it is put in sector 0; this check also keeps TurnOf from
    // dividing zero by zero.
    if (dx == 0.0 && dy == 0.0)
        return 0;
    // There are nine sectors per quarter: (1,1) gives 0.5 × 9 = 4.5, which is sector 4. The clamp
    // holds a product that reaches 36 at sector 35.
    const int s = static_cast<int>(TurnOf(dx, dy) * (kCount / 4.0));
    return std::min(std::max(s, 0), kCount - 1);
}

double WallSectors::OnTolerance(double radius)
{
    // At radius 200 the share is 6 samples, which applies unless the scatter floor is larger.
    return std::max(WallTolerances::kWallScatterSamples, kOnShareOfRadius * radius);
}

int WallSectors::Score(const WallCircle &circle) const
{
    const double tolerance = OnTolerance(circle.radius);
    const double inner = std::max(0.0, circle.radius - tolerance);
    const double nearest = inner * inner;
    const double farthest = (circle.radius + tolerance) * (circle.radius + tolerance);
    std::array<int, kCount> on{}, outside{}, all{};
    for (const QPointF &p : m_echoes.Scored()) {
        const double dx = p.x() - circle.centre.x();
        const double dy = p.y() - circle.centre.y();
        const double squared = dx * dx + dy * dy;
        const size_t s = static_cast<size_t>(Of(dx, dy));
        ++all[s];
        if (squared > farthest)
            ++outside[s];
        else if (squared >= nearest)
            ++on[s];
    }
    int score = 0;
    for (size_t s = 0; s < on.size(); ++s) {
        score += on[s] > 0 ? 1 : 0;
        // A sector can gain and lose a point at once, so the score lies between -36 and 36. A
        // sector with 5 echoes, 3 of them beyond the ring, loses one because 6 > 5.
        score -= 2 * outside[s] > all[s] ? 1 : 0;
    }
    return score;
}

int WallSectors::Outside(const WallCircle &circle) const
{
    const double tolerance = OnTolerance(circle.radius);
    const double farthest = (circle.radius + tolerance) * (circle.radius + tolerance);
    std::array<int, kCount> outside{}, all{};
    for (const QPointF &p : m_echoes.Points()) {
        const double dx = p.x() - circle.centre.x();
        const double dy = p.y() - circle.centre.y();
        const size_t s = static_cast<size_t>(Of(dx, dy));
        ++all[s];
        outside[s] += dx * dx + dy * dy > farthest ? 1 : 0;
    }
    int count = 0;
    for (size_t s = 0; s < all.size(); ++s)
        count += 2 * outside[s] > all[s] ? 1 : 0;
    return count;
}

int WallSectors::Covered(const QPointF &centre, const QVector<int> &band) const
{
    int left = 0, right = 0;
    CountCovered(centre, band, left, right);
    return left + right;
}

int WallSectors::CoveredOnBothSides(const QPointF &centre, const QVector<int> &band) const
{
    int left = 0, right = 0;
    CountCovered(centre, band, left, right);
    return std::min(left, right);
}

void WallSectors::CountCovered(const QPointF &centre, const QVector<int> &band, int &left, int &right) const
{
    std::array<int, kCount> seen{};
    for (int i : band) {
        const QPointF d = m_echoes.Point(i) - centre;
        ++seen[static_cast<size_t>(Of(d.x(), d.y()))];
    }
    const int perSector = m_echoes.PerSector();
    // A quarter of the sectors each from straight right, turning down:
    // the second and third quarters lie left of the centre.
    for (int s = 0; s < kCount; ++s) {
        // A sector counts only with at least PerSector band echoes; sectors 9 to 26 go to the
        // left, the rest to the right.
        if (seen[static_cast<size_t>(s)] < perSector)
            continue;
        (s >= kCount / 4 && s < 3 * kCount / 4 ? left : right) += 1;
    }
}
