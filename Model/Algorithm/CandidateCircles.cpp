#include "CandidateCircles.h"

#include "ThreePointCircle.h"
#include "WallEchoes.h"
#include "WallSectors.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {
// Candidates drawn at most; a clean turn is settled by its first few.
const int kDraws = 24;
// A candidate showing this many sectors on the wall ends the drawing, or
// this many once so many draws in a row have not bettered it.
const int kSettledSectors = 31;
const int kHeldSectors = 16;
const int kStaleDraws = 6;
// Leaders kept; circles this near each other (a share of the radius) are one.
const size_t kLeaders = 3;
const double kSameCircleShare = 0.05;
// No wall is smaller than this many samples.
const double kSmallestRadius = 8.0;
// Nor lies beyond the farthest echo.
const double kFarthestReach = 1.05;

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

bool ByScore(const CandidateCircles::Candidate &a, const CandidateCircles::Candidate &b)
{
    return a.score > b.score;
}
} // namespace

CandidateCircles::CandidateCircles(const WallEchoes &echoes, const WallSectors &sectors, double enteredRadius)
    : m_echoes(echoes), m_sectors(sectors), m_enteredRadius(enteredRadius)
{
}

bool CandidateCircles::Plausible(const WallCircle &circle) const
{
    // The head is inside the pipe.
    const double fromHead = circle.centre.x() * circle.centre.x() + circle.centre.y() * circle.centre.y();
    return std::isfinite(circle.radius) && std::isfinite(fromHead) && circle.radius > kSmallestRadius
           && fromHead < circle.radius * circle.radius && circle.radius <= kFarthestReach * m_echoes.Farthest();
}

void CandidateCircles::Consider(const WallCircle &circle, std::vector<Candidate> &leaders) const
{
    if (!Plausible(circle))
        return;
    const Candidate candidate{circle, m_sectors.Score(circle)};
    // One place per circle: a near copy of a leader only replaces it.
    for (Candidate &leader : leaders) {
        const QPointF moved = leader.circle.centre - circle.centre;
        const double near = kSameCircleShare * leader.circle.radius;
        if (moved.x() * moved.x() + moved.y() * moved.y() <= near * near
            && std::fabs(leader.circle.radius - circle.radius) <= near) {
            if (candidate.score > leader.score)
                leader = candidate;
            std::sort(leaders.begin(), leaders.end(), ByScore);
            return;
        }
    }
    leaders.push_back(candidate);
    std::sort(leaders.begin(), leaders.end(), ByScore);
    if (leaders.size() > kLeaders)
        leaders.pop_back();
}

std::vector<CandidateCircles::Candidate> CandidateCircles::Leaders() const
{
    Draws draws;
    std::vector<Candidate> leaders;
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
        return bestScore >= kSettledSectors || (bestScore >= kHeldSectors && draw - lastBettered >= kStaleDraws);
    };
    const std::vector<int> &hull = m_echoes.Hull();
    for (int draw = 0; draw < kDraws && !settled(draw); ++draw) {
        // Every other draw from the hull's corners, the rest from all the
        // echoes (a wall short of the hull, inside an opening's echoes).
        const bool fromHull = draw % 2 == 0 && hull.size() >= 3;
        const int m = fromHull ? static_cast<int>(hull.size()) : m_echoes.Count();
        const auto point = [&](int k) { return m_echoes.Point(fromHull ? hull[static_cast<size_t>(k)] : k); };
        // Three points spread over the turn, each an eighth to three
        // eighths of it on from the last.
        const int i = draws.Below(m);
        const int j = (i + m / 8 + draws.Below(std::max(1, m / 4))) % m;
        const int k = (j + m / 8 + draws.Below(std::max(1, m / 4))) % m;
        WallCircle three;
        float radius = 0.0f;
        if (ThreePointCircle::Through(point(i), point(j), point(k), three.centre, radius)) {
            three.radius = radius;
            Consider(three, leaders);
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
        Consider({middle + across * along, m_enteredRadius}, leaders);
        Consider({middle - across * along, m_enteredRadius}, leaders);
    }
    return leaders;
}
