#include "StrokeCoverage.h"

#include <QLineF>
#include <QtMath>

#include <utility>

namespace {
// Two coordinates less than 1/64 pixel apart count as the same.
bool WithinGrid(qreal p1, qreal p2)
{
    return static_cast<int>((p2 - p1) * 64.) == 0;
}

// std::floor for the finite values of a picture, without a library call.
double Floor(double v)
{
    const double t = static_cast<double>(static_cast<long long>(v));
    return t > v ? t - 1 : t;
}

QPointF OnGrid(const QPointF &p)
{
    return QPointF(Floor(p.x() * 64) * (1 / qreal(64)), Floor(p.y() * 64) * (1 / qreal(64)));
}

void SetBox(StrokeCoverage::Outline &o)
{
    o.left = o.right = o.corner[0].x();
    o.top = o.bottom = o.corner[0].y();
    for (const QPointF &c : o.corner) {
        o.left = std::min(o.left, c.x());
        o.right = std::max(o.right, c.x());
        o.top = std::min(o.top, c.y());
        o.bottom = std::max(o.bottom, c.y());
    }
}
} // namespace

bool StrokeCoverage::MakeOutline(const QPointF &a, const QPointF &b, double penWidth, Outline &o)
{
    if (a == b || !std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x())
        || !std::isfinite(b.y()))
        return false;
    // The painter works with the width across as a share of the stroke's
    // length; the arithmetic below keeps its order of operations, since the
    // corners are then put on the 1/64 grid and a last bit can move one.
    qreal width = penWidth / QLineF(a, b).length();
    QPointF pa = a;
    QPointF pb = b;
    const QPointF along = pb - pa;
    pa -= (0.5f * width) * along;
    pb += (0.5f * width) * along;
    {
        const QPointF d0 = a - b;
        const qreal w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d = pa - pb;
        const qreal w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return false;
        width *= qSqrt(w0 / w);
    }

    if (WithinGrid(pa.y(), pb.y())) {
        // Level: the same rectangle, described standing upright.
        const qreal x = (pa.x() + pb.x()) * 0.5f;
        const qreal dx = qAbs(pb.x() - pa.x()) * 0.5f;
        const qreal y = pa.y();
        const qreal dy = width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        width = 1 / width;
    }
    if (WithinGrid(pa.x(), pb.x())) {
        if (pa.y() > pb.y())
            std::swap(pa, pb);
        const qreal halfWidth = 0.5f * width * (pb.y() - pa.y());
        const qreal left = pa.x() - halfWidth;
        const qreal right = pa.x() + halfWidth;
        if (WithinGrid(left, right) || WithinGrid(pa.y(), pb.y()))
            return false;
        o.corner[0] = QPointF(left, pa.y());
        o.corner[1] = QPointF(right, pa.y());
        o.corner[2] = QPointF(right, pb.y());
        o.corner[3] = QPointF(left, pb.y());
        SetBox(o);
        return true;
    }

    if (pa.y() > pb.y())
        std::swap(pa, pb);
    QPointF delta = pb - pa;
    delta *= 0.5f * width;
    const QPointF perp(delta.y(), -delta.x());
    QPointF top, left, right, bottom;
    if (pa.x() < pb.x()) {
        top = pa + perp;
        left = pa - perp;
        right = pb + perp;
        bottom = pb - perp;
    } else {
        top = pa - perp;
        left = pb - perp;
        right = pa + perp;
        bottom = pb + perp;
    }
    o.corner[0] = OnGrid(top);
    o.corner[1] = OnGrid(right);
    o.corner[2] = OnGrid(bottom);
    o.corner[3] = OnGrid(left);
    SetBox(o);
    return true;
}

void StrokeCoverage::AddEdge(const Grid &grid, const QPointF &from, const QPointF &to, double *cells)
{
    double x0 = from.x() - grid.x0;
    double y0 = from.y();
    double x1 = to.x() - grid.x0;
    double y1 = to.y();
    if (y0 == y1)
        return;
    double direction = 1.0;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1.0;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    const int first = std::max(grid.first, FloorNonNegative(y0));
    const int end = std::min(grid.end, CeilNonNegative(y1));
    for (int y = first; y < end; ++y) {
        // The part of the edge within this row.
        const double ya = std::max(double(y), y0);
        const double yb = std::min(y + 1.0, y1);
        if (!(yb > ya))
            continue;
        const double xa = x0 + (ya - y0) * dxdy;
        const double xb = x0 + (yb - y0) * dxdy;
        const double d = (yb - ya) * direction;
        const double lo = std::min(xa, xb);
        const double hi = std::max(xa, xb);
        // Both lie within the grid, at or right of its first column.
        const int loCell = std::max(0, static_cast<int>(lo));
        const int hiCell = std::min(grid.stride - 1, CeilNonNegative(hi));
        double *row = cells + static_cast<size_t>(y - grid.first) * grid.stride;
        if (hiCell <= loCell + 1) {
            // Within one pixel: what lies right of the edge's mean position.
            const double mid = 0.5 * (xa + xb) - loCell;
            row[loCell] += d * (1.0 - mid);
            row[loCell + 1] += d * mid;
            continue;
        }
        // Across several pixels: a triangle in the first and last, an even
        // share of the height in each between.
        const double s = 1.0 / (hi - lo);
        const double loFraction = lo - loCell;
        const double firstArea = 0.5 * s * (1.0 - loFraction) * (1.0 - loFraction);
        const double hiFraction = hi - hiCell + 1;
        const double lastArea = 0.5 * s * hiFraction * hiFraction;
        row[loCell] += d * firstArea;
        if (hiCell == loCell + 2) {
            row[loCell + 1] += d * (1.0 - firstArea - lastArea);
        } else {
            const double secondArea = s * (1.5 - loFraction);
            row[loCell + 1] += d * (secondArea - firstArea);
            for (int c = loCell + 2; c < hiCell - 1; ++c)
                row[c] += d * s;
            const double beforeLast = secondArea + (hiCell - loCell - 3) * s;
            row[hiCell - 1] += d * (1.0 - beforeLast - lastArea);
        }
        row[hiCell] += d * lastArea;
    }
}
