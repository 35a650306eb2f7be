#include "WallShapeFit.h"

#include "CandidateCircles.h"
#include "CircleRefinement.h"
#include "ContourPoints.h"
#include "EllipseChoice.h"
#include "SideArcsCircle.h"
#include "WallEchoes.h"
#include "WallSectors.h"
#include "WallTolerances.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The fewest sectors a winner must show: a tenth of a turn around the
// head (noise, a debris field) fits some circle on fewer.
const int kWinningSectors = 8;
// The wall is followed around at least this many sectors.
const int kCoveredSectors = 10;
const int kCoveredEachSide = 3;
// How far behind the first leader another may lie and still be refined.
const int kCloseRace = 3;
const double kSectorPerBoreShare = 0.04;
// A circle on side arcs alone within this share of the entered bore is it.
const double kSidesBoreAgreement = 0.015;
// More sectors than a leader could ever show: a bore entered minute
// against the range (a damaged record's) puts a fit millions of shares off.
const double kMostOffTheBore = 1e6;
// Leaders are judged on the echoes this near them: the scatter of a wall
// found beam by beam.
const double kJudgedShareOfRadius = 0.015;
} // namespace

WallShapeFit::WallShapeFit(const ContourPoints &points, double enteredRadius)
    : m_points(points), m_enteredRadius(enteredRadius > 0.0 && std::isfinite(enteredRadius) ? enteredRadius : 0.0)
{
}

WallShape WallShapeFit::Fit() const
{
    return FitTo(WallEchoes(m_points));
}

WallShape WallShapeFit::FitTo(const WallEchoes &echoes) const
{
    WallShape shape;
    if (echoes.Count() < echoes.FewestOnWall() || !std::isfinite(echoes.Farthest()))
        return shape;
    const WallSectors sectors(echoes);
    const std::vector<CandidateCircles::Candidate> leaders
        = CandidateCircles(echoes, sectors, m_enteredRadius).Leaders();
    if (leaders.empty() || leaders.front().score < kWinningSectors)
        return shape;
    // Where the race was close (an opening's echoes and the wall beside it
    // make a circle of their own), each leader is refined and judged again.
    const CircleRefinement refinement(echoes);
    Refined best;
    bool chosen = false;
    for (const CandidateCircles::Candidate &leader : leaders) {
        if (leader.score < leaders.front().score - kCloseRace)
            break;
        Refined refined;
        refined.circle = leader.circle;
        if (!refinement.Refine(refined.circle, refined.band))
            continue;
        Judge(echoes, refined);
        if (!chosen || Better(refined, best)) {
            best = std::move(refined);
            chosen = true;
        }
    }
    if (!chosen)
        return shape;
    shape = best.circle.AsShape();
    const bool ellipse = EllipseChoice(echoes).Choose(best.circle, best.band, shape);
    // The wall is seen on both sides of its centre: one side's arc with the
    // ends of the water and silt surfaces fits a circle of any bore.
    shape.found = best.band.size() >= echoes.FewestOnWall() && sectors.Covered(shape.centre, best.band) >= kCoveredSectors
                  && sectors.CoveredOnBothSides(shape.centre, best.band) >= kCoveredEachSide;
    // Too little of the wall for a fit of its own: under water over silt,
    // an arc on each side.
    if (!ellipse && !shape.found)
        SideArcs(echoes, best.circle, shape);
    else if (!ellipse && OnlySidesOffTheBore(echoes, best.circle))
        shape.found = false;
    return shape;
}

// The wall follows the circle around most of the turn, with least of the
// turn beyond it; judged on the same narrow band for every leader, since a
// wide band about a circle crossing the flat surfaces holds some of each.
// A circle of the bore's own size comes before any other: water above and
// silt below make a wide circle of their own where they hide most of the
// wall. And among those, a sector is lost for each few per cent off the
// bore: an opening that reads a little past the wall and the wall opposite
// make a circle a little wider, on little more of the turn.
void WallShapeFit::Judge(const WallEchoes &echoes, Refined &refined) const
{
    const WallCircle &c = refined.circle;
    const WallSectors sectors(echoes);
    const double narrow = std::max(WallTolerances::kWallScatterSamples, kJudgedShareOfRadius * c.radius);
    refined.agrees = AgreesWithBore(c.radius);
    refined.standing = sectors.Covered(c.centre, echoes.Band(c.AsShape(), narrow)) - sectors.Outside(c)
                       - OffTheBore(c.radius);
}

// Where only an arc on each side shows, the entered bore through both arcs
// is the wall.
bool WallShapeFit::SideArcs(const WallEchoes &echoes, const WallCircle &fitted, WallShape &shape) const
{
    const SideArcsCircle arcs(echoes, m_enteredRadius);
    QVector<int> band = echoes.Band(fitted.AsShape(), CircleRefinement::BandWidth(fitted.radius, fitted.radius));
    WallCircle circle;
    if (m_enteredRadius <= 0.0 || !arcs.OnlySides(fitted.centre, band) || !arcs.Fit(fitted.centre, circle, band))
        return false;
    shape = circle.AsShape();
    shape.found = true;
    return true;
}

// Side arcs alone show a bore's width, not its height: a circle on them
// that is not the entered bore is as likely an oval of that bore as a bore
// entered wrong, and the two put the invert apart by their difference.
bool WallShapeFit::OnlySidesOffTheBore(const WallEchoes &echoes, const WallCircle &fitted) const
{
    if (m_enteredRadius <= 0.0 || std::fabs(fitted.radius / m_enteredRadius - 1.0) <= kSidesBoreAgreement)
        return false;
    const QVector<int> band = echoes.Band(fitted.AsShape(), CircleRefinement::BandWidth(fitted.radius, fitted.radius));
    return SideArcsCircle(echoes, m_enteredRadius).OnlySides(fitted.centre, band);
}

bool WallShapeFit::Better(const Refined &a, const Refined &b)
{
    if (a.agrees != b.agrees)
        return a.agrees;
    if (a.standing != b.standing)
        return a.standing > b.standing;
    return a.band.size() > b.band.size();
}

int WallShapeFit::OffTheBore(double radius) const
{
    if (m_enteredRadius <= 0.0)
        return 0;
    return static_cast<int>(
        std::min(std::fabs(radius - m_enteredRadius) / (kSectorPerBoreShare * m_enteredRadius), kMostOffTheBore));
}

bool WallShapeFit::AgreesWithBore(double radius) const
{
    return m_enteredRadius > 0.0
           && std::fabs(radius - m_enteredRadius) <= WallTolerances::kBoreAgreement * m_enteredRadius;
}
