#ifndef WALLSHAPEFIT_H
#define WALLSHAPEFIT_H

#include <QPointF>
#include <QVector>

#include <vector>

class ContourPoints;

// The pipe wall as fitted to one turn, in the wall geometry's plane
// (samples): an upright ellipse, a circle when both half-widths are equal.
struct WallShape
{
    QPointF centre;
    double radiusX = 0.0;  // across
    double radiusY = 0.0;  // up and down
    bool found = false;

    // How far a point lies outside the shape (negative: inside), along the
    // line from its centre.
    double OffsetOf(const QPointF &p) const;
};

// Finds the wall in a turn whatever else the turn holds. A contour also
// holds the flat sediment surface, the underside of the water seen by a
// submerged head, debris, beams that see past the wall into a lateral or a
// shaft, ghosts of multipath echoes and beams without an echo; a fit over
// all of them drifts towards them, and a fit that starts from their mean
// can run away with them.
//
// So candidate circles are drawn first, through three points of the turn
// and, where the bore is known, through two points on opposite halves of
// it, and each is scored by how much of its own circumference the turn
// shows on it, less the parts where the turn lies mostly outside it: the
// wall is the outermost surface. The winner is refined by least squares on
// the points in a band about it as wide as their scatter, and replaced by
// an upright ellipse where the points clearly sit on one (a squashed bore).
// The draws are a fixed sequence: the same turn always gives the same wall.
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
    struct Circle
    {
        QPointF centre;
        double radius = 0.0;
    };

    struct Candidate
    {
        Circle circle;
        int score = 0;
    };

    struct Refined
    {
        Circle circle;
        QVector<int> band;
        bool agrees = false;  // with the entered bore
        int standing = 0;
    };

    void Judge(Refined &refined) const;
    static bool Better(const Refined &a, const Refined &b);
    // The best few distinct circles drawn, best first.
    std::vector<Candidate> Leaders() const;
    bool Plausible(const Circle &circle) const;
    bool AgreesWithBore(double radius) const;
    // Sectors a leader loses for lying off the entered bore.
    int OffTheBore(double radius) const;
    int Score(const Circle &circle) const;
    bool Refine(Circle &circle, QVector<int> &band) const;
    bool FitEllipse(const Circle &circle, QVector<int> &band, WallShape &shape) const;
    bool SeesBothWays(const Circle &circle, const QVector<int> &band) const;
    QVector<int> Band(const WallShape &shape, double width) const;
    int SectorsOutside(const Circle &circle) const;
    int SectorsCovered(const QPointF &centre, const QVector<int> &band) const;
    double MeanSquareOffset(const WallShape &shape, const QVector<int> &band) const;
    static double Scatter(const WallShape &shape, const std::vector<QPointF> &points, const QVector<int> &band);
    static bool LeastSquaresCircle(const std::vector<QPointF> &points, const QVector<int> &band, Circle &circle);
    static bool LeastSquaresEllipse(const std::vector<QPointF> &points, const QVector<int> &band,
                                    const QPointF &origin, WallShape &shape);

    void FindHull();

    std::vector<QPointF> m_points;   // the usable echoes, in beam order
    std::vector<int> m_hull;         // those of them on the turn's convex hull
    std::vector<QPointF> m_scored;   // an even share of them, for scoring candidates
    double m_enteredRadius = 0.0;
    double m_farthest = 0.0;
    int m_minWallPoints = 0;
    int m_echoesPerSector = 1;
};

#endif
