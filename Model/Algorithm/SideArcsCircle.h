#ifndef SIDEARCSCIRCLE_H
#define SIDEARCSCIRCLE_H

#include "WallCircle.h"

#include <QVector>

class WallEchoes;

// Under water over silt the wall shows only as an arc on each side: the
// crown and the invert, which tell a squash from a wider bore, are hidden.
// The circle of the entered bore through both arcs is then the wall, its
// centre found by least squares with the radius held.
class SideArcsCircle
{
public:
    SideArcsCircle(const WallEchoes &echoes, double enteredRadius) : m_echoes(echoes), m_radius(enteredRadius) {}

    // Whether the band shows the wall only on its sides: none of it within
    // 30 degrees of the vertical through the centre.
    bool OnlySides(const QPointF &centre, const QVector<int> &band) const;
    // The circle of the entered bore through the arcs, starting from a
    // centre near them; false where the arcs are not on both sides of it.
    bool Fit(QPointF centre, WallCircle &circle, QVector<int> &band) const;

private:
    const WallEchoes &m_echoes;
    double m_radius;
};

#endif
