#ifndef WALLSECTORS_H
#define WALLSECTORS_H

#include "WallCircle.h"

#include <QPointF>
#include <QVector>

class WallEchoes;

// A circle's circumference in sectors, each judged on or off the wall:
// how much of its own circumference the turn shows on a circle, and where
// the turn lies beyond it.
class WallSectors
{
public:
    static const int kCount = 36;

    explicit WallSectors(const WallEchoes &echoes) : m_echoes(echoes) {}

    // Echoes within this of a circle lie on it.
    static double OnTolerance(double radius);
    // Sectors holding an echo on the circle, less those where most lie
    // beyond it; counted on the even share of the echoes.
    int Score(const WallCircle &circle) const;
    // Sectors where most echoes lie beyond the circle: the wall is the
    // outermost surface, and a circle inside it is no wall.
    int Outside(const WallCircle &circle) const;
    // Sectors the band runs through: a few echoes each, not the one where a
    // flat surface meets the circle.
    int Covered(const QPointF &centre, const QVector<int> &band) const;
    // The same, the fewer of those left and right of the centre.
    int CoveredOnBothSides(const QPointF &centre, const QVector<int> &band) const;

    // The sector of a direction about a centre.
    static int Of(double dx, double dy);

private:
    void CountCovered(const QPointF &centre, const QVector<int> &band, int &left, int &right) const;

    const WallEchoes &m_echoes;
};

#endif
