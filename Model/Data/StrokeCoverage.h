#ifndef STROKECOVERAGE_H
#define STROKECOVERAGE_H

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

// The pixels that one straight, solid, square-capped pen stroke covers when
// a painter draws it antialiased, and how much of each: 255 times the share
// of the pixel's area inside the stroke, truncated. The outline is the
// painter's own: half the pen width beyond either end, the corners of a
// slanted stroke on the 1/64 pixel grid, and a stroke less than 1/64 pixel
// off level or upright taken as an upright rectangle. So a picture blended
// from these coverages matches the painter's within a level or two of
// rounding, at a fraction of the cost of drawing every stroke.
class StrokeCoverage
{
public:
    // Device pixels; corners in order around the outline.
    struct Outline
    {
        QPointF corner[4];
        double left = 0, top = 0, right = 0, bottom = 0;  // bounding box
    };

    // False when the stroke covers nothing: its ends coincide, or a
    // coordinate is not finite.
    static bool MakeOutline(const QPointF &a, const QPointF &b, double penWidth, Outline &outline);

    // Calls cell(x, y, coverage) for every pixel of rows top … bottom - 1
    // that the outline covers at all (coverage 1 … 255). The outline must
    // lie at or right of and below the origin. scratch is working memory
    // the caller keeps between calls.
    template <typename Cell>
    static void Cover(const Outline &outline, int top, int bottom, std::vector<double> &scratch, Cell cell)
    {
        const int x0 = FloorNonNegative(outline.left);
        const int cols = std::max(1, CeilNonNegative(outline.right) - x0);
        const int rowFirst = std::max(top, FloorNonNegative(outline.top));
        const int rowEnd = std::min(bottom, CeilNonNegative(outline.bottom));
        if (rowFirst >= rowEnd)
            return;
        const Grid grid{x0, rowFirst, rowEnd, cols + 2};
        const size_t cells = static_cast<size_t>(rowEnd - rowFirst) * grid.stride;
        if (scratch.size() < cells)
            scratch.resize(cells);
        std::fill_n(scratch.begin(), cells, 0.0);
        for (int i = 0; i < 4; ++i)
            AddEdge(grid, outline.corner[i], outline.corner[(i + 1) % 4], scratch.data());
        for (int y = rowFirst; y < rowEnd; ++y) {
            const double *row = scratch.data() + static_cast<size_t>(y - rowFirst) * grid.stride;
            double area = 0;
            for (int c = 0; c < cols; ++c) {
                area += row[c];
                // The margin keeps a pixel the stroke fully covers at 255
                // despite the rounding of the sum.
                const int coverage = std::min(255, static_cast<int>(std::fabs(area) * 255.0 + 1e-6));
                if (coverage > 0)
                    cell(x0 + c, y, coverage);
            }
        }
    }

private:
    // Cheaper than the library's rounding, which is a call here.
    static int FloorNonNegative(double v) { return static_cast<int>(v); }
    static int CeilNonNegative(double v)
    {
        const int i = static_cast<int>(v);
        return i < v ? i + 1 : i;
    }

    // Rows first … end - 1 of columns from x0, stride cells a row.
    struct Grid
    {
        int x0, first, end, stride;
    };
    // Adds an edge's signed share of each cell: summed along a row, the
    // cells then hold the area of the outline within each pixel.
    static void AddEdge(const Grid &grid, const QPointF &from, const QPointF &to, double *cells);
};

#endif
