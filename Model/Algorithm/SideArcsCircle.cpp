#include "SideArcsCircle.h"

#include "CircleRefinement.h"
#include "WallEchoes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Within 30 degrees of the vertical (tan 60): the crown or the invert.
const double kNearUpright = 1.7320508;
// So many of the band's echoes near the vertical show the crown or invert.
const int kFewestUpright = 3;
const int kRounds = 10;

} // namespace

bool SideArcsCircle::OnlySides(const QPointF &centre, const QVector<int> &band) const
{
    int upright = 0;
    for (int i : band) {
        const QPointF d = m_echoes.Point(i) - centre;
        upright += std::fabs(d.y()) > kNearUpright * std::fabs(d.x()) ? 1 : 0;
    }
    return upright < kFewestUpright;
}

bool SideArcsCircle::Fit(QPointF centre, WallCircle &circle, QVector<int> &band) const
{
    if (!(m_radius > 0.0))
        return false;
    circle.radius = m_radius;
    circle.centre = centre;
    band = m_echoes.Band(circle.AsShape(), CircleRefinement::BandWidth(m_radius, m_radius));
    for (int round = 0; round < kRounds && band.size() >= m_echoes.FewestOnWall(); ++round) {
        // Each echo pulled onto the circle along its line from the centre:
        // their mean is the centre that fits them best with the radius held.
        QPointF sum(0.0, 0.0);
        for (int i : band) {
            const QPointF d = m_echoes.Point(i) - circle.centre;
            const double length = std::hypot(d.x(), d.y());
            if (length > 0.0)
                sum += m_echoes.Point(i) - d * (m_radius / length);
        }
        circle.centre = sum / band.size();
        QVector<int> next = m_echoes.Band(
            circle.AsShape(), CircleRefinement::BandWidth(m_radius, m_echoes.Scatter(circle.AsShape(), band)));
        if (next == band)
            break;
        band = std::move(next);
    }
    const int fewestEachSide = m_echoes.FewestOnWall() / 2;
    int left = 0, right = 0;
    for (int i : band)
        (m_echoes.Point(i).x() < circle.centre.x() ? left : right) += 1;
    return left >= fewestEachSide && right >= fewestEachSide;
}

