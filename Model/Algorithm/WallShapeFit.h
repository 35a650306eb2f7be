#ifndef WALLSHAPEFIT_H
#define WALLSHAPEFIT_H

#include "WallCircle.h"
#include "WallShape.h"

#include <QVector>

class ContourPoints;
class WallEchoes;

// Finds the wall in a turn whatever else the turn holds. A contour also
// holds the flat sediment surface, the underside of the water seen by a
// submerged head, debris, beams that see past the wall into a lateral or a
// shaft, ghosts of multipath echoes and beams without an echo; a fit over
// all of them drifts towards them, and a fit that starts from their mean
// can run away with them.
//
// So candidate circles are drawn first (CandidateCircles), each scored by
// how much of its own circumference the turn shows on it. The best few are
// refined by least squares in a band about them (CircleRefinement) and
// judged again on one narrow band; the winner is replaced by an upright
// ellipse where the echoes clearly sit on one (EllipseChoice).
class WallShapeFit
{
public:
    // enteredRadius: the bore's radius in samples as the operator entered
    // it; 0 when unknown, and then only three-point circles are drawn.
    WallShapeFit(const ContourPoints &points, double enteredRadius);

    // Not found where no candidate wins, or too few beams lie on the wall
    // or they cover too little of it.
    WallShape Fit() const;

private:
    struct Refined
    {
        WallCircle circle;
        QVector<int> band;
        bool agrees = false;  // with the entered bore
        int standing = 0;
    };

    WallShape FitTo(const WallEchoes &echoes) const;
    void Judge(const WallEchoes &echoes, Refined &refined) const;
    static bool Better(const Refined &a, const Refined &b);
    bool SideArcs(const WallEchoes &echoes, const WallCircle &fitted, WallShape &shape) const;
    bool OnlySidesOffTheBore(const WallEchoes &echoes, const WallCircle &fitted) const;
    bool AgreesWithBore(double radius) const;
    // Sectors a leader loses for lying off the entered bore.
    int OffTheBore(double radius) const;

    const ContourPoints &m_points;
    double m_enteredRadius = 0.0;
};

#endif
