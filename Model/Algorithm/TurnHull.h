#ifndef TURNHULL_H
#define TURNHULL_H

#include <QPointF>

#include <vector>

// The corners of the convex hull of a turn's echoes. The wall is the
// outermost surface and curved: its echoes are corners of the hull, while
// a flat sediment or water surface adds only its two ends and echoes
// inside the pipe none.
class TurnHull
{
public:
    // points: the echoes in beam order, by angle about the head, which lies
    // inside the hull. Returns indexes into points; none for fewer than 3.
    static std::vector<int> Corners(const std::vector<QPointF> &points);
};

#endif
