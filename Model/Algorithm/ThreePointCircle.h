#ifndef THREEPOINTCIRCLE_H
#define THREEPOINTCIRCLE_H

#include <QPointF>

// The circle through three points.
class ThreePointCircle
{
public:
    // False when the three points lie on one line and have no circle.
    static bool Through(const QPointF &p1, const QPointF &p2, const QPointF &p3, QPointF &centre, float &radius);
};

#endif
