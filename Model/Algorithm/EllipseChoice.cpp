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
// The wall seen within 30 degrees of the vertical (tan 60) fixes the
// height, within 10 degrees of the level through the centre (tan 80) the
// width: both are needed.
const double kNearUpright = 1.7320508;
const double kNearLevel = 5.6712818;
const int kEllipseAxisShareOfBand = 20;
const int kFewestAxisPoints = 8;
} // namespace

bool EllipseChoice::Choose(const WallCircle &circle, QVector<int> &band, WallShape &shape) const
{
    WallShape ellipse;
    if (!LeastSquaresEllipse::Fit(m_echoes.Points(), band, circle.centre, ellipse))
        return false;
    const double r = circle.radius;
    const auto near = [r](double half) { return std::fabs(half / r - 1.0) <= kEllipseFarthestShare; };
    const QPointF moved = ellipse.centre - circle.centre;
    if (!near(ellipse.radiusX) || !near(ellipse.radiusY) || std::hypot(moved.x(), moved.y()) > kEllipseCentreShare * r
        || std::fabs(ellipse.radiusX / ellipse.radiusY - 1.0) < kEllipseLeastDifference)
        return false;
    if (!SeesBothWays(circle, band)
        || !(m_echoes.MeanSquareOffset(ellipse, band) < kEllipseSquareGain * m_echoes.MeanSquareOffset(shape, band)))
        return false;
    // The band about the ellipse holds wall the circle's band cut off.
    QVector<int> around = m_echoes.Band(ellipse, CircleRefinement::BandWidth(r, m_echoes.Scatter(ellipse, band)));
    WallShape refit;
    if (around.size() >= m_echoes.FewestOnWall()
        && LeastSquaresEllipse::Fit(m_echoes.Points(), around, circle.centre, refit) && near(refit.radiusX)
        && near(refit.radiusY)) {
        ellipse = refit;
        band = std::move(around);
    }
    shape = ellipse;
    return true;
}

// Each half-width of an ellipse is only known from the wall where it
// runs: a turn whose water and silt hide the crown and the invert shows
// nothing of the height, one whose sides are hidden nothing of the width.
bool EllipseChoice::SeesBothWays(const WallCircle &circle, const QVector<int> &band) const
{
    int upright = 0, level = 0;
    for (int i : band) {
        const QPointF d = m_echoes.Point(i) - circle.centre;
        if (std::fabs(d.y()) > kNearUpright * std::fabs(d.x()))
            ++upright;
        else if (std::fabs(d.x()) > kNearLevel * std::fabs(d.y()))
            ++level;
    }
    const int enough = std::max(kFewestAxisPoints, band.size() / kEllipseAxisShareOfBand);
    return upright >= enough && level >= enough;
}
