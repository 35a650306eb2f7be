/*
 * Fits an axis-aligned ellipse by least squares on its algebraic form. The fit is worked about the
 * given origin and scaled by the first chosen point's distance from it, then turned back into a
 * centre and half-widths in plane units. Solve reduces the normal equations in place, and Fit
 * reads the unknowns from what it leaves.
 */
#include "LeastSquaresEllipse.h"

#include <cmath>
#include <utility>

bool LeastSquaresEllipse::Fit(const std::vector<QPointF> &points, const QVector<int> &chosen, const QPointF &origin,
                              WallShape &shape)
{
    if (chosen.size() < 5)
        return false;
    // Normal equations of the four unknowns, scaled by the first point's
    // reach so that the terms stay near 1.
    const QPointF first = points[static_cast<size_t>(chosen.first())] - origin;
    const double scale = std::hypot(first.x(), first.y());
    if (!(scale > 0.0))
        return false;
    double n[4][5] = {};
    for (int i : chosen) {
        const double u = (points[static_cast<size_t>(i)].x() - origin.x()) / scale;
        const double v = (points[static_cast<size_t>(i)].y() - origin.y()) / scale;
        const double row[4] = {u * u, v * v, u, v};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                n[r][c] += row[r] * row[c];
            n[r][4] += row[r];
        }
    }
    if (!Solve(n))
        return false;
    // After Solve the matrix is diagonal, so each unknown is its row's right side over its
    // diagonal entry.
    const double a = n[0][4] / n[0][0], b = n[1][4] / n[1][1];
    const double c = n[2][4] / n[2][2], d = n[3][4] / n[3][3];
    if (!(a > 0.0) || !(b > 0.0))
        return false;
    // Completing the squares gives A(u-u0)² + B(v-v0)² = g, so the half-widths are sqrt(g/A) and
    // sqrt(g/B). For example, A=B=1 and C=D=0 gives the centre at the origin, g=1 and both
    // half-widths equal to scale.
    const double u0 = -c / (2.0 * a), v0 = -d / (2.0 * b);
    const double g = 1.0 + a * u0 * u0 + b * v0 * v0;
    if (!(g > 0.0) || !std::isfinite(g))
        return false;
    shape.centre = origin + QPointF(u0, v0) * scale;
    shape.radiusX = std::sqrt(g / a) * scale;
    shape.radiusY = std::sqrt(g / b) * scale;
    return std::isfinite(shape.radiusX) && std::isfinite(shape.radiusY);
}

bool LeastSquaresEllipse::Solve(double n[4][5])
{
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(n[r][col]) > std::fabs(n[pivot][col]))
                pivot = r;
        if (!(std::fabs(n[pivot][col]) > 1e-12))
            return false;
        for (int c = 0; c < 5; ++c)
            std::swap(n[col][c], n[pivot][c]);
        // Rows above the pivot are cleared too, not just those below, leaving a diagonal matrix.
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double factor = n[r][col] / n[col][col];
            for (int c = col; c < 5; ++c)
                n[r][c] -= factor * n[col][c];
        }
    }
    return true;
}
