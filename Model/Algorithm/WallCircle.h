#ifndef WALLCIRCLE_H
#define WALLCIRCLE_H

#include "WallShape.h"

#include <QPointF>

// A circle that may be the wall, in the wall geometry's plane (samples).
struct WallCircle
{
    QPointF centre;
    double radius = 0.0;

    WallShape AsShape() const
    {
        WallShape shape;
        shape.centre = centre;
        shape.radiusX = shape.radiusY = radius;
        return shape;
    }
};

#endif
