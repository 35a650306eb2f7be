#ifndef LEASTSQUARESCIRCLE_H
#define LEASTSQUARESCIRCLE_H

#include "WallCircle.h"

#include <QPointF>
#include <QVector>

#include <vector>

// The algebraic circle x² + y² + Dx + Ey + F = 0 nearest the chosen points
// in the least-squares sense.
class LeastSquaresCircle
{
public:
    // chosen: indexes into points. False where the points make no circle
    // (fewer than three, all on a line).
    static bool Fit(const std::vector<QPointF> &points, const QVector<int> &chosen, WallCircle &circle);
};

#endif
