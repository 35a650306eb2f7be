#include "WallShapeFit.h"

#include "CSonarAlgorithm.h"
#include "ContourPoints.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Sectors of a candidate's circumference, each judged on or off the wall.
const int kSectors = 36;
// Candidates drawn at most; a clean turn is settled by its first few.
const int kDraws = 24;
// A candidate showing this many sectors on the wall ends the drawing, or
// this many once so many draws in a row have not bettered it.
const int kSettledSectors = 31;
const int kHeldSectors = 16;
const int kStaleDraws = 6;
// The fewest sectors a winner must show: a tenth of a turn around the
// head (noise, a debris field) fits some circle on fewer.
const int kWinningSectors = 8;
// The wall is followed around at least this much of it, with an echo for
// every so many beams of the turn in each sector (a sector of the wall
// seen from its centre holds n / 36 of them).
const int kCoveredSectors = 10;
const int kBeamsPerSectorEcho = 120;
// Leaders kept, and how far behind the first one may lie and still be
// refined; circles this near each other (a share of the radius) are one.
const size_t kLeaders = 3;
const int kCloseRace = 3;
const double kSameCircleShare = 0.05;
// A fitted bore this near the entered one (a share of it) is that bore,
// squashed a little or entered a little off.
const double kBoreAgreement = 0.15;
const double kSectorPerBoreShare = 0.04;
// More sectors than a leader could ever show: a bore entered minute
// against the range (a damaged record's) puts a fit millions of shares off.
const double kMostOffTheBore = 1e6;
// Leaders are judged on the echoes this near them: the scatter of a wall
// found beam by beam.
const double kJudgedShareOfRadius = 0.015;
// Points on a candidate: within this of its circle.
const double kOnSamples = 3.0;
const double kOnShareOfRadius = 0.03;
// The refining band: a few robust sigmas of the points about the circle,
// never narrower than the wall search's own scatter nor wider than a
// tenth of the radius (sediment, water and debris lie further inside).
const double kBandSigmas = 3.0;
const double kNarrowestBand = 2.5;
const double kWidestBandShare = 0.1;
const int kRefineRounds = 10;
// An ellipse replaces the circle only where it is clearly better: the
// mean square offset about it well below that about the circle (two more
// unknowns take a share of about 2 / n off any noise), half-widths that
// differ, and a shape near the circle (a squashed bore, not a new pipe).
const double kEllipseSquareGain = 0.8;
const double kEllipseLeastDifference = 0.01;
const double kEllipseFarthestShare = 0.15;
const double kMadToSigma = 1.4826;
// The wall seen within 30 degrees of the vertical (tan 60) fixes the
// height, within 10 degrees of the level through the centre (tan 80) the
// width: both are needed.
const double kNearUpright = 1.7320508;
const double kNearLevel = 5.6712818;
const int kEllipseAxisShareOfBand = 20;
// The wall needs a tenth of the beams on it.
const int kWallShareOfBeams = 10;
const int kFewestWallPoints = 8;
// Scored on about this many points: every echo of a dense turn costs time
// and tells little more.
const int kScoredPoints = 100;

// A monotone stand-in for the angle about a centre, 0 … 4 for a full turn,
// without an arc tangent: sectors need the order, not the degrees.
double TurnOf(double dx, double dy)
{
    if (dy >= 0.0)
        return dx >= 0.0 ? dy / (dx + dy) : 1.0 - dx / (dy - dx);
    return dx < 0.0 ? 2.0 - dy / (-dx - dy) : 3.0 + dx / (dx - dy);
}

int SectorOf(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0;
    const int s = static_cast<int>(TurnOf(dx, dy) * (kSectors / 4.0));
    return std::min(std::max(s, 0), kSectors - 1);
}

// A fixed sequence of draws: the same turn always gives the same wall.
struct Draws
{
    quint32 state = 0x2545F491u;
    int Below(int count)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<quint32>(count));
    }
};

double Median(std::vector<double> &values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
} // namespace

WallShapeFit::WallShapeFit(const ContourPoints &points, double enteredRadius)
    : m_enteredRadius(enteredRadius > 0.0 && std::isfinite(enteredRadius) ? enteredRadius : 0.0)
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
    FindHull();
}

// The wall is the outermost surface and curved: its echoes are corners of
// the turn's convex hull, while a flat sediment or water surface adds only
// its two ends and echoes inside the pipe none. Candidates drawn from the
// hull find the wall where those surfaces hide most of it. The echoes come
// in beam order, by angle about the head, which lies inside the hull: one
// pass (a Graham scan) from the farthest echo, a corner for certain.
void WallShapeFit::FindHull()
{
    const int m = static_cast<int>(m_points.size());
    if (m < 3)
        return;
    int start = 0;
    double farthest = -1.0;
    for (int i = 0; i < m; ++i) {
        const double squared = m_points[static_cast<size_t>(i)].x() * m_points[static_cast<size_t>(i)].x()
                               + m_points[static_cast<size_t>(i)].y() * m_points[static_cast<size_t>(i)].y();
        if (squared > farthest) {
            farthest = squared;
            start = i;
        }
    }
    const auto turnsLeft = [this](int a, int b, int c) {
        const QPointF &p = m_points[static_cast<size_t>(a)], &q = m_points[static_cast<size_t>(b)];
        const QPointF &r = m_points[static_cast<size_t>(c)];
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x()) > 0.0;
    };
    m_hull.reserve(static_cast<size_t>(m));
    for (int k = 0; k <= m; ++k) {
        const int i = (start + k) % m;
        while (m_hull.size() >= 2 && !turnsLeft(m_hull[m_hull.size() - 2], m_hull.back(), i))
            m_hull.pop_back();
        m_hull.push_back(i);
    }
    m_hull.pop_back();  // the start again
}

WallShape WallShapeFit::Fit() const
{
    WallShape shape;
    if (static_cast<int>(m_points.size()) < m_minWallPoints || !std::isfinite(m_farthest))
        return shape;
    const std::vector<Candidate> leaders = Leaders();
    if (leaders.empty() || leaders.front().score < kWinningSectors)
        return shape;
    // Where the race was close (an opening's echoes and the wall beside it
    // make a circle of their own), each leader is refined and judged again.
    Refined best;
    bool chosen = false;
    for (const Candidate &leader : leaders) {
        if (leader.score < leaders.front().score - kCloseRace)
            break;
        Refined refined;
        refined.circle = leader.circle;
        if (!Refine(refined.circle, refined.band))
            continue;
        Judge(refined);
        if (!chosen || Better(refined, best)) {
            best = std::move(refined);
            chosen = true;
        }
    }
    if (!chosen)
        return shape;
    shape.centre = best.circle.centre;
    shape.radiusX = shape.radiusY = best.circle.radius;
    FitEllipse(best.circle, best.band, shape);
    shape.found = best.band.size() >= m_minWallPoints && SectorsCovered(shape.centre, best.band) >= kCoveredSectors;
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
void WallShapeFit::Judge(Refined &refined) const
{
    const Circle &c = refined.circle;
    WallShape judged;
    judged.centre = c.centre;
    judged.radiusX = judged.radiusY = c.radius;
    const double narrow = std::max(kOnSamples, kJudgedShareOfRadius * c.radius);
    refined.agrees = AgreesWithBore(c.radius);
    refined.standing = SectorsCovered(c.centre, Band(judged, narrow)) - SectorsOutside(c) - OffTheBore(c.radius);
}

bool WallShapeFit::Better(const Refined &a, const Refined &b)
{
    if (a.agrees != b.agrees)
        return a.agrees;
    if (a.standing != b.standing)
        return a.standing > b.standing;
    return a.band.size() > b.band.size();
}

std::vector<WallShapeFit::Candidate> WallShapeFit::Leaders() const
{
    Draws draws;
    std::vector<Candidate> leaders;
    const auto byScore = [](const Candidate &a, const Candidate &b) { return a.score > b.score; };
    const auto consider = [&](const Circle &circle) {
        if (!Plausible(circle))
            return;
        const Candidate candidate{circle, Score(circle)};
        // One place per circle: a near copy of a leader only replaces it.
        for (Candidate &leader : leaders) {
            const QPointF moved = leader.circle.centre - circle.centre;
            const double near = kSameCircleShare * leader.circle.radius;
            if (moved.x() * moved.x() + moved.y() * moved.y() <= near * near
                && std::fabs(leader.circle.radius - circle.radius) <= near) {
                if (candidate.score > leader.score)
                    leader = candidate;
                std::sort(leaders.begin(), leaders.end(), byScore);
                return;
            }
        }
        leaders.push_back(candidate);
        std::sort(leaders.begin(), leaders.end(), byScore);
        if (leaders.size() > kLeaders)
            leaders.pop_back();
    };
    // Drawing stops once a leader holds most of the turn, or holds much of
    // it and draws have stopped bettering it: a clean turn, or one whose
    // silt or water hide what no circle could show.
    int bestScore = 0, lastBettered = 0;
    const auto settled = [&](int draw) {
        if (leaders.empty())
            return false;
        if (leaders.front().score > bestScore) {
            bestScore = leaders.front().score;
            lastBettered = draw;
        }
        return bestScore >= kSettledSectors
               || (bestScore >= kHeldSectors && draw - lastBettered >= kStaleDraws);
    };
    for (int draw = 0; draw < kDraws && !settled(draw); ++draw) {
        // Every other draw from the hull's corners, the rest from all the
        // echoes (a wall short of the hull, inside an opening's echoes).
        const bool fromHull = draw % 2 == 0 && m_hull.size() >= 3;
        const int m = fromHull ? static_cast<int>(m_hull.size()) : static_cast<int>(m_points.size());
        const auto point = [&](int k) {
            return m_points[static_cast<size_t>(fromHull ? m_hull[static_cast<size_t>(k)] : k)];
        };
        // Three points spread over the turn, each an eighth to three
        // eighths of it on from the last.
        const int i = draws.Below(m);
        const int j = (i + m / 8 + draws.Below(std::max(1, m / 4))) % m;
        const int k = (j + m / 8 + draws.Below(std::max(1, m / 4))) % m;
        QPointF p1 = point(i), p2 = point(j), p3 = point(k);
        Circle three;
        float radius = 0.0f;
        if (CSonarAlgorithm::GetCircle(p1, p2, p3, three.centre, radius)) {
            three.radius = radius;
            consider(three);
        }
        if (m_enteredRadius <= 0.0)
            continue;
        // Two points on opposite halves and the bore's own radius: a
        // circle even where silt or water leaves little of the wall.
        const int o = (i + m / 2 - m / 6 + draws.Below(std::max(1, m / 3))) % m;
        const QPointF a = point(i), b = point(o);
        const QPointF chord = b - a;
        const double half = std::hypot(chord.x(), chord.y()) / 2.0;
        if (!(half > 0.0) || half >= m_enteredRadius)
            continue;
        const double along = std::sqrt(m_enteredRadius * m_enteredRadius - half * half);
        const QPointF across(-chord.y() / (2.0 * half), chord.x() / (2.0 * half));
        const QPointF middle = (a + b) / 2.0;
        consider({middle + across * along, m_enteredRadius});
        consider({middle - across * along, m_enteredRadius});
    }
    return leaders;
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
    return m_enteredRadius > 0.0 && std::fabs(radius - m_enteredRadius) <= kBoreAgreement * m_enteredRadius;
}

bool WallShapeFit::Plausible(const Circle &circle) const
{
    // The head is inside the pipe, and no wall lies beyond the farthest echo.
    const double fromHead = circle.centre.x() * circle.centre.x() + circle.centre.y() * circle.centre.y();
    return std::isfinite(circle.radius) && std::isfinite(fromHead) && circle.radius > kFewestWallPoints
           && fromHead < circle.radius * circle.radius && circle.radius <= 1.05 * m_farthest;
}

int WallShapeFit::Score(const Circle &circle) const
{
    const double tolerance = std::max(kOnSamples, kOnShareOfRadius * circle.radius);
    const double inner = std::max(0.0, circle.radius - tolerance);
    const double nearest = inner * inner;
    const double farthest = (circle.radius + tolerance) * (circle.radius + tolerance);
    std::array<int, kSectors> on{}, outside{}, all{};
    for (const QPointF &p : m_scored) {
        const double dx = p.x() - circle.centre.x();
        const double dy = p.y() - circle.centre.y();
        const double squared = dx * dx + dy * dy;
        const size_t s = static_cast<size_t>(SectorOf(dx, dy));
        ++all[s];
        if (squared > farthest)
            ++outside[s];
        else if (squared >= nearest)
            ++on[s];
    }
    int score = 0;
    for (size_t s = 0; s < on.size(); ++s) {
        score += on[s] > 0 ? 1 : 0;
        score -= 2 * outside[s] > all[s] ? 1 : 0;
    }
    return score;
}

bool WallShapeFit::Refine(Circle &circle, QVector<int> &band) const
{
    WallShape shape;
    shape.centre = circle.centre;
    shape.radiusX = shape.radiusY = circle.radius;
    double width = std::min(kWidestBandShare * circle.radius,
                            std::max(kOnSamples, kOnShareOfRadius * circle.radius));
    band = Band(shape, width);
    for (int round = 0; round < kRefineRounds; ++round) {
        if (band.size() < m_minWallPoints || !LeastSquaresCircle(m_points, band, circle))
            return false;
        shape.centre = circle.centre;
        shape.radiusX = shape.radiusY = circle.radius;
        const double sigma = Scatter(shape, m_points, band);
        width = std::min(kWidestBandShare * circle.radius, std::max(kNarrowestBand, kBandSigmas * sigma));
        QVector<int> next = Band(shape, width);
        if (next == band)
            return true;
        band = std::move(next);
    }
    return band.size() >= m_minWallPoints;
}

bool WallShapeFit::FitEllipse(const Circle &circle, QVector<int> &band, WallShape &shape) const
{
    WallShape ellipse;
    if (!LeastSquaresEllipse(m_points, band, circle.centre, ellipse))
        return false;
    const double r = circle.radius;
    const auto near = [r](double half) { return std::fabs(half / r - 1.0) <= kEllipseFarthestShare; };
    const QPointF moved = ellipse.centre - circle.centre;
    if (!near(ellipse.radiusX) || !near(ellipse.radiusY) || std::hypot(moved.x(), moved.y()) > kWidestBandShare * r
        || std::fabs(ellipse.radiusX / ellipse.radiusY - 1.0) < kEllipseLeastDifference)
        return false;
    if (!SeesBothWays(circle, band)
        || !(MeanSquareOffset(ellipse, band) < kEllipseSquareGain * MeanSquareOffset(shape, band)))
        return false;
    // The band about the ellipse holds wall the circle's band cut off.
    QVector<int> around = Band(ellipse, std::min(kWidestBandShare * r,
                                                 std::max(kNarrowestBand, kBandSigmas * Scatter(ellipse, m_points, band))));
    WallShape refit;
    if (around.size() >= m_minWallPoints && LeastSquaresEllipse(m_points, around, circle.centre, refit)
        && near(refit.radiusX) && near(refit.radiusY)) {
        ellipse = refit;
        band = std::move(around);
    }
    shape = ellipse;
    return true;
}

// Each half-width of an ellipse is only known from the wall where it
// runs: a turn whose water and silt hide the crown and the invert shows
// nothing of the height, one whose sides are hidden nothing of the width.
bool WallShapeFit::SeesBothWays(const Circle &circle, const QVector<int> &band) const
{
    int upright = 0, level = 0;
    for (int i : band) {
        const QPointF d = m_points[static_cast<size_t>(i)] - circle.centre;
        if (std::fabs(d.y()) > kNearUpright * std::fabs(d.x()))
            ++upright;
        else if (std::fabs(d.x()) > kNearLevel * std::fabs(d.y()))
            ++level;
    }
    const int enough = std::max(kFewestWallPoints, band.size() / kEllipseAxisShareOfBand);
    return upright >= enough && level >= enough;
}

QVector<int> WallShapeFit::Band(const WallShape &shape, double width) const
{
    QVector<int> band;
    band.reserve(static_cast<int>(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (std::fabs(shape.OffsetOf(m_points[i])) <= width)
            band.append(static_cast<int>(i));
    }
    return band;
}

// Sectors where most echoes lie beyond the circle: the wall is the
// outermost surface, and a circle inside it is no wall.
int WallShapeFit::SectorsOutside(const Circle &circle) const
{
    const double tolerance = std::max(kOnSamples, kOnShareOfRadius * circle.radius);
    const double farthest = (circle.radius + tolerance) * (circle.radius + tolerance);
    std::array<int, kSectors> outside{}, all{};
    for (const QPointF &p : m_points) {
        const double dx = p.x() - circle.centre.x();
        const double dy = p.y() - circle.centre.y();
        const size_t s = static_cast<size_t>(SectorOf(dx, dy));
        ++all[s];
        outside[s] += dx * dx + dy * dy > farthest ? 1 : 0;
    }
    int count = 0;
    for (size_t s = 0; s < all.size(); ++s)
        count += 2 * outside[s] > all[s] ? 1 : 0;
    return count;
}

// Sectors the wall runs through: a few echoes each, not the one where a
// flat surface meets the circle.
int WallShapeFit::SectorsCovered(const QPointF &centre, const QVector<int> &band) const
{
    std::array<int, kSectors> seen{};
    for (int i : band) {
        const QPointF d = m_points[static_cast<size_t>(i)] - centre;
        ++seen[static_cast<size_t>(SectorOf(d.x(), d.y()))];
    }
    return static_cast<int>(
        std::count_if(seen.cbegin(), seen.cend(), [this](int echoes) { return echoes >= m_echoesPerSector; }));
}

double WallShape::OffsetOf(const QPointF &p) const
{
    const double u = p.x() - centre.x();
    const double v = p.y() - centre.y();
    const double distance = std::sqrt(u * u + v * v);
    if (radiusX == radiusY)
        return distance - radiusX;
    const double s = std::sqrt(u * u / (radiusX * radiusX) + v * v / (radiusY * radiusY));
    return s > 0.0 ? distance * (1.0 - 1.0 / s) : -std::min(radiusX, radiusY);
}

// Every echo of the band counts here, each by its square: a squash shows
// as a few samples along much of the wall, which a median passes over.
double WallShapeFit::MeanSquareOffset(const WallShape &shape, const QVector<int> &band) const
{
    double sum = 0.0;
    for (int i : band) {
        const double offset = shape.OffsetOf(m_points[static_cast<size_t>(i)]);
        sum += offset * offset;
    }
    return band.isEmpty() ? 0.0 : sum / band.size();
}

// A robust sigma of the points' offsets from the shape.
double WallShapeFit::Scatter(const WallShape &shape, const std::vector<QPointF> &points, const QVector<int> &band)
{
    std::vector<double> offsets;
    offsets.reserve(static_cast<size_t>(band.size()));
    for (int i : band)
        offsets.push_back(std::fabs(shape.OffsetOf(points[static_cast<size_t>(i)])));
    if (offsets.empty())
        return 0.0;
    return kMadToSigma * Median(offsets);
}

// The algebraic circle x² + y² + Dx + Ey + F = 0 nearest the chosen points
// in the least-squares sense, worked about their mean so that distances of
// hundreds of samples lose no precision.
bool WallShapeFit::LeastSquaresCircle(const std::vector<QPointF> &points, const QVector<int> &band, Circle &circle)
{
    const int count = band.size();
    if (count < 3)
        return false;
    double meanX = 0.0, meanY = 0.0;
    for (int i : band) {
        meanX += points[static_cast<size_t>(i)].x();
        meanY += points[static_cast<size_t>(i)].y();
    }
    meanX /= count;
    meanY /= count;
    double suu = 0.0, suv = 0.0, svv = 0.0, suz = 0.0, svz = 0.0, sz = 0.0;
    for (int i : band) {
        const double u = points[static_cast<size_t>(i)].x() - meanX;
        const double v = points[static_cast<size_t>(i)].y() - meanY;
        const double z = u * u + v * v;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suz += u * z;
        svz += v * z;
        sz += z;
    }
    // About the mean the sums of u and v vanish, which leaves two equations
    // for D and E and gives F alone.
    const double det = suu * svv - suv * suv;
    if (!(std::fabs(det) > 1e-9 * (suu * svv)) || !std::isfinite(det))
        return false;
    const double d = (-suz * svv + svz * suv) / det;
    const double e = (-svz * suu + suz * suv) / det;
    const double f = -sz / count;
    const double r2 = (d * d + e * e) / 4.0 - f;
    if (!(r2 > 0.0) || !std::isfinite(r2))
        return false;
    circle.centre = QPointF(meanX - d / 2.0, meanY - e / 2.0);
    circle.radius = std::sqrt(r2);
    return true;
}

// The upright ellipse A u² + B v² + C u + D v = 1 nearest the chosen
// points, in coordinates about a point inside it (the circle's centre).
bool WallShapeFit::LeastSquaresEllipse(const std::vector<QPointF> &points, const QVector<int> &band,
                                       const QPointF &origin, WallShape &shape)
{
    if (band.size() < 5)
        return false;
    // Normal equations of the four unknowns, scaled by the first point's
    // reach so that the terms stay near 1.
    const QPointF first = points[static_cast<size_t>(band.first())] - origin;
    const double scale = std::hypot(first.x(), first.y());
    if (!(scale > 0.0))
        return false;
    double n[4][5] = {};
    for (int i : band) {
        const double u = (points[static_cast<size_t>(i)].x() - origin.x()) / scale;
        const double v = (points[static_cast<size_t>(i)].y() - origin.y()) / scale;
        const double row[4] = {u * u, v * v, u, v};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                n[r][c] += row[r] * row[c];
            n[r][4] += row[r];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(n[r][col]) > std::fabs(n[pivot][col]))
                pivot = r;
        if (!(std::fabs(n[pivot][col]) > 1e-12))
            return false;
        for (int c = 0; c < 5; ++c)
            std::swap(n[col][c], n[pivot][c]);
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double factor = n[r][col] / n[col][col];
            for (int c = col; c < 5; ++c)
                n[r][c] -= factor * n[col][c];
        }
    }
    const double a = n[0][4] / n[0][0], b = n[1][4] / n[1][1];
    const double c = n[2][4] / n[2][2], d = n[3][4] / n[3][3];
    if (!(a > 0.0) || !(b > 0.0))
        return false;
    const double u0 = -c / (2.0 * a), v0 = -d / (2.0 * b);
    const double g = 1.0 + a * u0 * u0 + b * v0 * v0;
    if (!(g > 0.0) || !std::isfinite(g))
        return false;
    shape.centre = origin + QPointF(u0, v0) * scale;
    shape.radiusX = std::sqrt(g / a) * scale;
    shape.radiusY = std::sqrt(g / b) * scale;
    return std::isfinite(shape.radiusX) && std::isfinite(shape.radiusY);
}
