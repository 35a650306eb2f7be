#ifndef WALLSHAPE_H
#define WALLSHAPE_H

#include <QPointF>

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

#endif
