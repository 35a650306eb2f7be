#ifndef CANDIDATECIRCLES_H
#define CANDIDATECIRCLES_H

#include "WallCircle.h"

#include <vector>

class WallEchoes;
class WallSectors;

// Circles that may be the wall, drawn through echoes of the turn: through
// three spread over it and, where the bore is known, through two on
// opposite halves with the bore's radius. Every other draw takes its
// echoes from the corners of the hull, which finds the wall where silt or
// water hide most of it. Each is scored by the sectors of its own
// circumference the turn shows on it. The draws are a fixed sequence: the
// same turn always gives the same candidates.
class CandidateCircles
{
public:
    struct Candidate
    {
        WallCircle circle;
        int score = 0;
    };

    // enteredRadius: the bore's radius in samples, 0 when unknown.
    CandidateCircles(const WallEchoes &echoes, const WallSectors &sectors, double enteredRadius);

    // The best few distinct circles drawn, best first.
    std::vector<Candidate> Leaders() const;

private:
    bool Plausible(const WallCircle &circle) const;
    void Consider(const WallCircle &circle, std::vector<Candidate> &leaders) const;

    const WallEchoes &m_echoes;
    const WallSectors &m_sectors;
    double m_enteredRadius;
};

#endif
