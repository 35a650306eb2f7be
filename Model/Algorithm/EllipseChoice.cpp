#include "EllipseChoice.h"

#include "CircleRefinement.h"
#include "LeastSquaresEllipse.h"
#include "WallEchoes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Two more unknowns take a share of about 2 / n off any noise: the ellipse
// must take more than that.
const double kEllipseSquareGain = 0.8;
const double kEllipseLeastDifference = 0.01;
// Half-widths within this share of the circle's radius, and a centre
// within this share of it from the circle's.
const double kEllipseFarthestShare = 0.15;
const double kEllipseCentreShare = 0.1;
const int kEllipseRounds = 6;
} // namespace

bool EllipseChoice::Choose(const WallCircle &circle, QVector<int> &band, WallShape &shape) const
{
    WallShape ellipse;
    QVector<int> around = band;
    if (!LeastSquaresEllipse::Fit(m_echoes.Points(), around, circle.centre, ellipse))
        return false;
    const double r = circle.radius;
    // An ellipse as round as the circle on the circle's own band is the
    // circle: a squash shows there already, whatever surface the band
    // also crossed.
    if (std::fabs(ellipse.radiusX / ellipse.radiusY - 1.0) < kEllipseLeastDifference / 2.0)
        return false;
    // The band about the ellipse holds wall the circle's band cut off, and
    // sheds the silt or water surface it crossed where the bore is oval.
    for (int round = 0; round < kEllipseRounds; ++round) {
        QVector<int> next = m_echoes.Band(ellipse, CircleRefinement::BandWidth(r, m_echoes.Scatter(ellipse, around)));
        WallShape refit;
        if (next == around || next.size() < m_echoes.FewestOnWall()
            || !LeastSquaresEllipse::Fit(m_echoes.Points(), next, circle.centre, refit))
            break;
        ellipse = refit;
        around = std::move(next);
    }
    const auto near = [r](double half) { return std::fabs(half / r - 1.0) <= kEllipseFarthestShare; };
    const QPointF moved = ellipse.centre - circle.centre;
    if (!near(ellipse.radiusX) || !near(ellipse.radiusY) || std::hypot(moved.x(), moved.y()) > kEllipseCentreShare * r
        || std::fabs(ellipse.radiusX / ellipse.radiusY - 1.0) < kEllipseLeastDifference)
        return false;
    if (!(m_echoes.MeanSquareOffset(ellipse, around) < kEllipseSquareGain * m_echoes.MeanSquareOffset(shape, around)))
        return false;
    shape = ellipse;
    band = std::move(around);
    return true;
}
