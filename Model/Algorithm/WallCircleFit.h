#ifndef WALLCIRCLEFIT_H
#define WALLCIRCLEFIT_H

#include <QPointF>
#include <QVector>

// The circle of the pipe wall through the wall points of a contour alone.
// A contour also holds points well inside the wall: the flat sediment
// surface, the underside of the water seen by a submerged head, debris,
// beams without an echo. Fitted over all of them, the circle drifts
// towards them; so the points well inside the last circle, and those far
// outside it (beams that see past the wall), are set aside and the circle
// fitted again, until the set of wall points stays the same.
// The pipe's nominal size is not used: it is often not what was entered.
class WallCircleFit
{
public:
    // Plane points of the contour, one per beam in beam order. Points at
    // the head itself (no echo) and lone echoes are never wall points.
    explicit WallCircleFit(const QVector<QPointF> &points);

    // Fits from a first guess at the centre. False when fewer than
    // minWallPoints points remain on the wall, or they make no circle;
    // the centre is then not to be used.
    bool Fit(const QPointF &startCentre, int minWallPoints);

    QPointF Centre() const { return m_centre; }
    double Radius() const { return m_radius; }

private:
    static bool IsSpike(const QVector<double> &reach, int i);
    // The points neither well inside the circle nor further outside it
    // than outsideShare of its radius.
    QVector<bool> WallPoints(double outsideShare) const;
    bool FitLeastSquares(const QVector<bool> &use);
    double MedianDistanceFrom(const QPointF &centre) const;

    QVector<QPointF> m_points;
    QPointF m_centre;
    double m_radius = 0.0;
};

#endif
