/*
 * Refines a wall circle by alternating two steps: a least-squares fit to the echoes in a band
 * about it, then a new band sized from that fit's scatter. It stops once the band repeats or after
 * ten rounds.
 */
#include "CircleRefinement.h"

#include "LeastSquaresCircle.h"
#include "WallEchoes.h"
#include "WallSectors.h"
#include "WallTolerances.h"

#include <algorithm>
#include <utility>

namespace {
const double kBandSigmas = 3.0;
const double kWidestBandShare = 0.1;
const int kRefineRounds = 10;
} // namespace

double CircleRefinement::BandWidth(double radius, double sigma)
{
    // Three sigmas, floored at the wall scatter and capped at a tenth of the radius: a radius of
    // 200 caps the width at 20.
    return std::min(kWidestBandShare * radius, std::max(WallTolerances::kWallScatterSamples, kBandSigmas * sigma));
}

bool CircleRefinement::Refine(WallCircle &circle, QVector<int> &band) const
{
    const int fewest = m_echoes.FewestOnWall();
    double width = std::min(kWidestBandShare * circle.radius, WallSectors::OnTolerance(circle.radius));
    band = m_echoes.Band(circle.AsShape(), width);
    for (int round = 0; round < kRefineRounds; ++round) {
        if (band.size() < fewest || !LeastSquaresCircle::Fit(m_echoes.Points(), band, circle))
            return false;
        const WallShape shape = circle.AsShape();
        width = BandWidth(circle.radius, m_echoes.Scatter(shape, band));
        QVector<int> next = m_echoes.Band(shape, width);
        if (next == band)
            return true;
        band = std::move(next);
    }
    return band.size() >= fewest;
}
