#ifndef LEASTSQUARESELLIPSE_H
#define LEASTSQUARESELLIPSE_H

#include "WallShape.h"

#include <QPointF>
#include <QVector>

#include <vector>

// The upright ellipse A u² + B v² + C u + D v = 1 nearest the chosen
// points, in coordinates about a point inside it.
class LeastSquaresEllipse
{
public:
    // chosen: indexes into points; origin: a point inside the ellipse (the
    // circle's centre). False where the points make no upright ellipse.
    static bool Fit(const std::vector<QPointF> &points, const QVector<int> &chosen, const QPointF &origin,
                    WallShape &shape);

private:
    // Solves the four normal equations, each row ending in its right side,
    // by Gaussian elimination with partial pivoting; false when singular.
    static bool Solve(double n[4][5]);
};

#endif
