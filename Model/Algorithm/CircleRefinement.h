#ifndef CIRCLEREFINEMENT_H
#define CIRCLEREFINEMENT_H

#include "WallCircle.h"

#include <QVector>

class WallEchoes;

// A candidate circle refined by least squares on the echoes in a band
// about it as wide as their scatter: a few robust sigmas, never narrower
// than the wall search's own scatter nor wider than a tenth of the radius
// (sediment, water and debris lie further inside). No inside cut, no
// growing: the band is symmetric about the circle.
class CircleRefinement
{
public:
    explicit CircleRefinement(const WallEchoes &echoes) : m_echoes(echoes) {}

    // False where too few echoes stay in the band or they make no circle.
    bool Refine(WallCircle &circle, QVector<int> &band) const;
    // The band's width about a shape whose band scatters by sigma.
    static double BandWidth(double radius, double sigma);

private:
    const WallEchoes &m_echoes;
};

#endif
