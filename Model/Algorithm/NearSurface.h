#ifndef NEARSURFACE_H
#define NEARSURFACE_H

#include <QPointF>

#include <vector>

class ContourPoints;
struct WallShape;

// A sediment surface nearer the head than the wall search's start. Straight
// below the head the search never sees it: those beams read its multiples,
// its tail or whatever lies beyond. The beams slanting sideways meet the
// same surface further out, beyond the start, and see it there: a run of
// echoes inside the wall at one height (or along one slope), on either side
// of the blind circle. The surface under the centre is that line.
class NearSurface
{
public:
    // searchStart: where the wall search starts, in samples from the head.
    NearSurface(const ContourPoints &points, const WallShape &wall, double searchStart);

    // The beams straight below the head meet a surface nearer than the
    // search start: what they read past it is no floor.
    bool UnderTheHead() const;
    // The plane height of the surface straight below the wall's centre;
    // false where the slanting beams show no such surface.
    bool Find(double &height) const;

private:
    struct Line
    {
        double at = 0.0;     // height where x is 0
        double slope = 0.0;  // height per sample across
    };

    std::vector<QPointF> Candidates() const;
    static bool FitLine(const std::vector<QPointF> &points, Line &line);
    bool Spans(const std::vector<QPointF> &onLine) const;
    std::vector<QPointF> OnLine(const std::vector<QPointF> &points, const Line &line) const;

    const ContourPoints &m_points;
    const WallShape &m_wall;
    double m_searchStart;
    double m_spread;
};

#endif
