#include "PolarStrokeBlender.h"

#include "ParallelWork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define POLAR_STROKES_VECTORISED 1
#include <immintrin.h>
// The strokes are worked out and blended several pixels at once; the rest
// of the program is built for the plain instruction set, so only these
// functions use the wider one, and only where the processor has it.
#define VECTOR_KERNEL __attribute__((target("avx2,fma")))
#else
#define POLAR_STROKES_VECTORISED 0
#endif

namespace {
// Half the 2 px pen: the square caps lengthen a stroke by it at each end.
const double kHalfPen = 1.0;
// The painter's rasteriser puts a stroke's corners on a grid of 1/64 px.
const double kGrid = 64.0;
// Edges steeper than this (in x per y) are taken as leaning by it: the area
// they leave in a pixel then differs by less than a two-thousandth.
const float kSteep = 1e-3f;
// How far from the middle strokes may reach, in pixels.
const double kFarthest = 65536.0;
// Where strokes the painter does not draw lie: far above the picture.
const float kNowhere = -1e6f;

// One stroke as the bands read it: its outline's corners in order around
// it, their x counted from the stroke's leftmost column (small numbers
// keep the area of a nearly upright edge's sliver exact in single
// precision), each edge's run (x per y, 0 for a flat edge), its colour,
// and the rows it reaches; one cache line.
struct alignas(64) Stroke
{
    float x[4];
    float y[4];
    float run[4];
    QRgb colour;
    int base;                 // the leftmost column
    int firstRow, lastRow;
};
static_assert(sizeof(Stroke) == 64, "a stroke fills one cache line");

// One beam's strokes, samples first … last.
struct BeamStrokes
{
    const Stroke *strokes = nullptr;
    int first = 0, last = -1;
    float k = 0;
    float adjust = 0;
    float s1 = 0, s2 = 0;  // how far the inner and outer ends lie below the middle per pixel of radius
};

struct Job
{
    // The image's pixels, taken once: its accessors detach, which threads
    // must not do at once.
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    float originY = 0;
    std::vector<BeamStrokes> beams;
};

// Rounded down, within a billion either way: the bounds worked out from a
// nearly flat beam run far beyond any picture.
inline int Floor(float v)
{
    if (!(v > -1e9f))
        v = -1e9f;
    else if (v > 1e9f)
        v = 1e9f;
    const int t = static_cast<int>(v);
    return t - (v < float(t));
}

// The outline the painter fills for a 2 px line with square caps from a to
// b (device coordinates): the line lengthened by half the pen width at each
// end, its corners on the 1/64 grid. A line within 1/64 of upright or flat
// is filled as an upright rectangle, unsnapped. Returns false for a line of
// no length, which the painter does not draw.
bool StrokeOutline(double ax, double ay, double bx, double by, double x[4], double y[4])
{
    const double dx = bx - ax;
    const double dy = by - ay;
    if (dx == 0.0 && dy == 0.0)
        return false;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length * kHalfPen;
    const double uy = dy / length * kHalfPen;
    double pax = ax - ux, pay = ay - uy, pbx = bx + ux, pby = by + uy;
    auto rectangle = [x, y](double left, double top, double right, double bottom) {
        x[0] = left, x[1] = right, x[2] = right, x[3] = left;
        y[0] = top, y[1] = top, y[2] = bottom, y[3] = bottom;
    };
    // 26.6 fixed point: nearer than 1/64 is the same. The width across
    // such a rectangle is the pen's share of the lengthened line's length.
    const double extended = length + 2 * kHalfPen;
    if (int((pby - pay) * kGrid) == 0) {
        const double halfLength = std::abs(pbx - pax) * 0.5;
        const double halfWidth = kHalfPen * std::abs(pbx - pax) / extended;
        const double mid = (pax + pbx) * 0.5;
        rectangle(mid - halfLength, pay - halfWidth, mid + halfLength, pay + halfWidth);
        return true;
    }
    if (int((pbx - pax) * kGrid) == 0) {
        if (pay > pby) {
            std::swap(pax, pbx);
            std::swap(pay, pby);
        }
        const double halfWidth = kHalfPen * (pby - pay) / extended;
        rectangle(pax - halfWidth, pay, pax + halfWidth, pby);
        return true;
    }
    const double corners[4][2] = {{pax + uy, pay - ux}, {pbx + uy, pby - ux}, {pbx - uy, pby + ux}, {pax - uy, pay + ux}};
    for (int i = 0; i < 4; ++i) {
        x[i] = std::floor(corners[i][0] * kGrid) * (1 / kGrid);
        y[i] = std::floor(corners[i][1] * kGrid) * (1 / kGrid);
    }
    return true;
}

float EdgeRun(float dx, float dy)
{
    // A flat edge spans no part of any row: it adds nothing.
    if (dy == 0.0f)
        return 0.0f;
    const float run = dx / dy;
    if (std::abs(run) < kSteep)
        return run < 0 ? -kSteep : kSteep;
    return run;
}

void StoreOutline(Stroke &s, const double x[4], const double y[4])
{
    for (int i = 0; i < 4; ++i) {
        s.x[i] = float(x[i]);
        s.y[i] = float(y[i]);
    }
    for (int i = 0; i < 4; ++i) {
        const int n = (i + 1) & 3;
        s.run[i] = EdgeRun(s.x[n] - s.x[i], s.y[n] - s.y[i]);
    }
}

void StoreNothing(Stroke &s)
{
    std::fill(std::begin(s.x), std::end(s.x), 0.0f);
    std::fill(std::begin(s.y), std::end(s.y), kNowhere);
    std::fill(std::begin(s.run), std::end(s.run), 0.0f);
}

// The rows a stroke reaches and its leftmost column, its corners' x then
// counted from that column.
void PlaceOutline(Stroke &s)
{
    const float ymin = std::min(std::min(s.y[0], s.y[1]), std::min(s.y[2], s.y[3]));
    const float ymax = std::max(std::max(s.y[0], s.y[1]), std::max(s.y[2], s.y[3]));
    s.firstRow = Floor(ymin);
    s.lastRow = Floor(ymax);
    s.base = Floor(std::min(std::min(s.x[0], s.x[1]), std::min(s.x[2], s.x[3])));
    for (float &x : s.x)
        x -= float(s.base);
}

// The samples of a beam whose strokes may reach rows top … bottom - 1 of a
// picture whose middle lies at originY; perhaps a few more. A stroke from
// radius rho lies between rho s_lo and (rho + k) s_hi below the middle,
// give or take its caps and width.
inline bool StrokesReaching(float s1, float s2, float k, float adjust, int first, int last, float originY, int top,
                            int bottom, int &from, int &to)
{
    const float bandTop = float(top) - originY;
    const float bandBottom = float(bottom) - originY;
    const float lo = std::min(s1, s2), hi = std::max(s1, s2);
    const float slack = k + 2.0f;
    float rhoFrom = 0.0f, rhoTo = std::numeric_limits<float>::max();
    // rho hi + slack >= bandTop
    if (hi > 0.0f)
        rhoFrom = std::max(rhoFrom, (bandTop - slack) / hi);
    else if (hi < 0.0f)
        rhoTo = std::min(rhoTo, (bandTop - slack) / hi);
    else if (slack < bandTop)
        return false;
    // rho lo - slack <= bandBottom
    if (lo > 0.0f)
        rhoTo = std::min(rhoTo, (bandBottom + slack) / lo);
    else if (lo < 0.0f)
        rhoFrom = std::max(rhoFrom, (bandBottom + slack) / lo);
    else if (-slack > bandBottom)
        return false;
    if (rhoFrom > rhoTo)
        return false;
    from = std::max(first, Floor((rhoFrom - adjust) / k) - 1);
    to = std::min(last, Floor((rhoTo - adjust) / k) + 1);
    return from <= to;
}

#if POLAR_STROKES_VECTORISED

// The outlines of a beam's strokes, four at a time, placed as the painter
// places them: the sample's spacing in single precision, everything else
// in double. The few strokes within 1/64 of upright or flat, which the
// painter fills otherwise, go one by one. out has room for whole fours.
VECTOR_KERNEL void FillStrokes(const PolarStrokeBlender::Beam &beam, int first, int last, double originX,
                               double originY, const QRgb *colours, Stroke *out)
{
    const __m256d c1 = _mm256_set1_pd(beam.c1), s1 = _mm256_set1_pd(beam.s1);
    const __m256d c2 = _mm256_set1_pd(beam.c2), s2 = _mm256_set1_pd(beam.s2);
    const __m256d adjust = _mm256_set1_pd(beam.adjustPx), k = _mm256_set1_pd(double(beam.k));
    const __m256d ox = _mm256_set1_pd(originX), oy = _mm256_set1_pd(originY);
    const __m256d grid = _mm256_set1_pd(kGrid), cell = _mm256_set1_pd(1 / kGrid);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d halfPen = _mm256_set1_pd(kHalfPen);
    const __m128 steep = _mm_set1_ps(kSteep);
    const __m128 signs = _mm_set1_ps(-0.0f);
    for (int j = first; j <= last; j += 4) {
        const __m128 spacing = _mm_mul_ps(_mm_cvtepi32_ps(_mm_setr_epi32(j, j + 1, j + 2, j + 3)),
                                          _mm_set1_ps(beam.k));
        const __m256d rho = _mm256_add_pd(_mm256_cvtps_pd(spacing), adjust);
        const __m256d outerRho = _mm256_add_pd(rho, k);
        const __m256d ax = _mm256_add_pd(_mm256_mul_pd(rho, c1), ox);
        const __m256d ay = _mm256_add_pd(_mm256_mul_pd(rho, s1), oy);
        const __m256d bx = _mm256_add_pd(_mm256_mul_pd(outerRho, c2), ox);
        const __m256d by = _mm256_add_pd(_mm256_mul_pd(outerRho, s2), oy);
        const __m256d dx = _mm256_sub_pd(bx, ax), dy = _mm256_sub_pd(by, ay);
        const __m256d length = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
        const __m256d ux = _mm256_mul_pd(_mm256_div_pd(dx, length), halfPen);
        const __m256d uy = _mm256_mul_pd(_mm256_div_pd(dy, length), halfPen);
        const __m256d pax = _mm256_sub_pd(ax, ux), pay = _mm256_sub_pd(ay, uy);
        const __m256d pbx = _mm256_add_pd(bx, ux), pby = _mm256_add_pd(by, uy);
        // Upright, flat or of no length: one by one below.
        const __m256d upright = _mm256_cmp_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(pbx, pax)), cell, _CMP_LT_OQ);
        const __m256d flat = _mm256_cmp_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(pby, pay)), cell, _CMP_LT_OQ);
        const __m256d empty = _mm256_cmp_pd(length, _mm256_setzero_pd(), _CMP_EQ_OQ);
        const int special = _mm256_movemask_pd(_mm256_or_pd(_mm256_or_pd(upright, flat), empty));
        const __m256d corners[8] = {_mm256_add_pd(pax, uy), _mm256_sub_pd(pay, ux), _mm256_add_pd(pbx, uy),
                                    _mm256_sub_pd(pby, ux), _mm256_sub_pd(pbx, uy), _mm256_add_pd(pby, ux),
                                    _mm256_sub_pd(pax, uy), _mm256_add_pd(pay, ux)};
        __m128 snapped[8];
        for (int f = 0; f < 8; ++f)
            snapped[f] = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_floor_pd(_mm256_mul_pd(corners[f], grid)), cell));
        __m128 xs[4] = {snapped[0], snapped[2], snapped[4], snapped[6]};
        __m128 ys[4] = {snapped[1], snapped[3], snapped[5], snapped[7]};
        __m128 runs[4];
        for (int e = 0; e < 4; ++e) {
            const int n = (e + 1) & 3;
            const __m128 ey = _mm_sub_ps(ys[n], ys[e]);
            const __m128 run = _mm_div_ps(_mm_sub_ps(xs[n], xs[e]), ey);
            // at least kSteep across, with the run's sign; 0 for a flat edge
            const __m128 leaning = _mm_or_ps(_mm_max_ps(_mm_andnot_ps(signs, run), steep), _mm_and_ps(signs, run));
            runs[e] = _mm_andnot_ps(_mm_cmpeq_ps(ey, _mm_setzero_ps()), leaning);
        }
        // four fields of four strokes each into four fields of each stroke
        _MM_TRANSPOSE4_PS(xs[0], xs[1], xs[2], xs[3]);
        _MM_TRANSPOSE4_PS(ys[0], ys[1], ys[2], ys[3]);
        _MM_TRANSPOSE4_PS(runs[0], runs[1], runs[2], runs[3]);
        Stroke *s = out + (j - first);
        for (int lane = 0; lane < 4; ++lane) {
            _mm_store_ps(s[lane].x, xs[lane]);
            _mm_store_ps(s[lane].y, ys[lane]);
            _mm_store_ps(s[lane].run, runs[lane]);
        }
        if (special) {
            alignas(32) double a[2][4], b[2][4];
            _mm256_store_pd(a[0], ax);
            _mm256_store_pd(a[1], ay);
            _mm256_store_pd(b[0], bx);
            _mm256_store_pd(b[1], by);
            for (int lane = 0; lane < 4 && j + lane <= last; ++lane) {
                if (!(special & (1 << lane)))
                    continue;
                double x[4], y[4];
                if (StrokeOutline(a[0][lane], a[1][lane], b[0][lane], b[1][lane], x, y))
                    StoreOutline(s[lane], x, y);
                else
                    StoreNothing(s[lane]);
            }
        }
        for (int lane = 0; lane < 4 && j + lane <= last; ++lane) {
            s[lane].colour = colours[std::clamp<int>(beam.samples[j + lane], 0, 255)];
            PlaceOutline(s[lane]);
        }
    }
}

VECTOR_KERNEL inline __m256 Clamp(__m256 v, __m256 lo, __m256 hi)
{
    return _mm256_min_ps(_mm256_max_ps(v, lo), hi);
}

// Twice the integral of clamp(u, 0, 1) from 0 to u, plus a constant that
// drops out of every difference: clamp(u, 0, 1)^2 + 2 max(u, 1).
VECTOR_KERNEL inline __m256 ClampIntegral(__m256 u)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 c = Clamp(u, _mm256_setzero_ps(), one);
    const __m256 m = _mm256_max_ps(u, one);
    return _mm256_fmadd_ps(c, c, _mm256_add_ps(m, m));
}

// x * a / 255 rounded as the painter rounds, on the four 8-bit channels of
// eight pixels, given as their red and blue (rb) and their alpha and green
// (ag) in 16-bit lanes; a holds each pixel's factor in both 16-bit halves.
VECTOR_KERNEL inline __m256i ByteMulEight(__m256i rb, __m256i ag, __m256i a)
{
    const __m256i half = _mm256_set1_epi16(0x80);
    rb = _mm256_mullo_epi16(rb, a);
    ag = _mm256_mullo_epi16(ag, a);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    ag = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half), 8);
    return _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8));
}

VECTOR_KERNEL inline __m256i ByteMulEight(__m256i x, __m256i a)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    return ByteMulEight(_mm256_and_si256(x, low), _mm256_and_si256(_mm256_srli_epi32(x, 8), low), a);
}

// Where a stroke's edges cross eight of its rows, and the span of pixels
// between the outermost crossings of each: worked out for many strokes
// before any is filled, so that the work of one overlaps the next's.
struct alignas(32) RowChunk
{
    __m256 ua[4], ub[4];  // each edge's x at the top and bottom of its run through the row
    __m256i spanFrom;     // first pixel, counted from the stroke's leftmost column
    __m256i spanLength;   // pixels
    float inverse[4];     // each edge's y per x, halved: the integrals are doubled
    int crossing[4];      // rows each edge runs through, a bit each
    QRgb colour;
    int firstRow, rows;
    int base;
};

VECTOR_KERNEL void MeasureRows(const Job &job, const Stroke &stroke, int firstRow, int rows, RowChunk &chunk)
{
    const __m256 steps = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 far = _mm256_set1_ps(std::numeric_limits<float>::max());
    const __m256 nearFar = _mm256_set1_ps(-std::numeric_limits<float>::max());
    const __m256 rowTop = _mm256_add_ps(_mm256_set1_ps(float(firstRow)), steps);
    const __m256 rowBottom = _mm256_add_ps(rowTop, _mm256_set1_ps(1.0f));
    __m256 clamped[4], moved[4];
    for (int i = 0; i < 4; ++i) {
        const __m256 y = _mm256_set1_ps(stroke.y[i]);
        clamped[i] = Clamp(y, rowTop, rowBottom);
        moved[i] = _mm256_sub_ps(clamped[i], y);
    }
    __m256 left = far, right = nearFar;
    for (int e = 0; e < 4; ++e) {
        const int n = (e + 1) & 3;
        const __m256 r = _mm256_set1_ps(stroke.run[e]);
        const __m256 dy = _mm256_sub_ps(clamped[n], clamped[e]);
        const __m256 a = _mm256_fmadd_ps(moved[e], r, _mm256_set1_ps(stroke.x[e]));
        const __m256 b = _mm256_fmadd_ps(dy, r, a);
        chunk.ua[e] = a;
        chunk.ub[e] = b;
        const __m256 crosses = _mm256_cmp_ps(dy, _mm256_setzero_ps(), _CMP_NEQ_OQ);
        chunk.crossing[e] = _mm256_movemask_ps(crosses);
        left = _mm256_min_ps(left, _mm256_blendv_ps(far, _mm256_min_ps(a, b), crosses));
        right = _mm256_max_ps(right, _mm256_blendv_ps(nearFar, _mm256_max_ps(a, b), crosses));
    }
    // Within the picture; a row no edge crosses spans nothing. Both ends
    // are brought into the picture's columns before they become integers:
    // the unset ends (the largest floats) would otherwise turn into a
    // length that wraps round, and a stroke starting left of the picture
    // would be cut short on the right.
    const int base = stroke.base;
    const __m256 firstColumn = _mm256_set1_ps(-1.0f - float(base));
    const __m256 pastLastColumn = _mm256_set1_ps(float(job.width - base));
    const __m256i spanFrom =
        _mm256_max_epi32(_mm256_set1_epi32(-base),
                         _mm256_cvttps_epi32(_mm256_floor_ps(Clamp(left, firstColumn, pastLastColumn))));
    const __m256i spanTo = _mm256_min_epi32(
        _mm256_set1_epi32(job.width - base),
        _mm256_add_epi32(_mm256_cvttps_epi32(_mm256_floor_ps(Clamp(right, firstColumn, pastLastColumn))),
                         _mm256_set1_epi32(1)));
    chunk.spanFrom = spanFrom;
    chunk.spanLength = _mm256_sub_epi32(spanTo, spanFrom);
    const __m128 runs = _mm_load_ps(stroke.run);
    _mm_store_ps(chunk.inverse, _mm_andnot_ps(_mm_cmpeq_ps(runs, _mm_setzero_ps()), _mm_div_ps(_mm_set1_ps(0.5f), runs)));
    chunk.colour = stroke.colour;
    chunk.firstRow = firstRow;
    chunk.rows = rows;
    chunk.base = base;
}

// A chunk's rows filled: each pixel covered as much as the stroke's outline
// covers it and blended over what is there, as the painter blends an
// opaque colour: colour x coverage / 255 + pixel x (255 - coverage) / 255,
// each term rounded. A pixel's coverage is the area of it inside the
// outline, the sum over the outline's edges of the integral, along the
// edge's run through the pixel's row, of the pixel's column clamped to the
// edge; truncated to 1/255 as the painter truncates. Eight lanes hold four
// pixels of each of two rows: most rows of a stroke span three to five
// pixels.
VECTOR_KERNEL void FillRows(const Job &job, const RowChunk &chunk)
{
    const __m256i paintRB = _mm256_set1_epi32(int(chunk.colour & 0x00ff00ff));
    const __m256i paintAG = _mm256_set1_epi32(int((chunk.colour >> 8) & 0x00ff00ff));
    const __m256 quads = _mm256_setr_ps(0, 1, 2, 3, 0, 1, 2, 3);
    const __m256i laneInHalf = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256 spanStart = _mm256_cvtepi32_ps(chunk.spanFrom);
    alignas(32) int from[8], length[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(from), chunk.spanFrom);
    _mm256_store_si256(reinterpret_cast<__m256i *>(length), chunk.spanLength);
    const int rows = chunk.rows;
    const int base = chunk.base;
    for (int k = 0; k < rows; k += 2) {
        // With an odd number of rows the last stands alone: its second half
        // is the same row, to be left alone.
        const bool pairOfRows = k + 1 < rows;
        const int second = pairOfRows ? k + 1 : k;
        const int lengthA = length[k];
        const int lengthB = pairOfRows ? length[second] : 0;
        const int longest = std::max(lengthA, lengthB);
        if (longest <= 0)
            continue;
        // Lanes 0-3 take row k's values, lanes 4-7 the second row's.
        const __m256i pick = _mm256_setr_epi32(k, k, k, k, second, second, second, second);
        // Only the edges crossing either row: the others add nothing.
        __m256 a[4], b[4], inverses[4];
        int edges = 0;
        const int pair = (pairOfRows ? 3 : 1) << k;
        for (int e = 0; e < 4; ++e) {
            if (!(chunk.crossing[e] & pair))
                continue;
            a[edges] = _mm256_permutevar8x32_ps(chunk.ua[e], pick);
            b[edges] = _mm256_permutevar8x32_ps(chunk.ub[e], pick);
            inverses[edges++] = _mm256_set1_ps(chunk.inverse[e]);
        }
        const int row = chunk.firstRow + k;
        quint32 *rowA = reinterpret_cast<quint32 *>(job.bits + row * job.bytesPerLine) + base + from[k];
        quint32 *rowB = reinterpret_cast<quint32 *>(job.bits + (row + second - k) * job.bytesPerLine) + base + from[second];
        const __m256i lengths = _mm256_and_si256(_mm256_permutevar8x32_epi32(chunk.spanLength, pick),
                                                 _mm256_setr_epi32(-1, -1, -1, -1, -pairOfRows, -pairOfRows,
                                                                   -pairOfRows, -pairOfRows));
        const __m256 starts = _mm256_permutevar8x32_ps(spanStart, pick);
        const int roomA = job.width - (base + from[k]);
        const int roomB = pairOfRows ? job.width - (base + from[second]) : 0;
        for (int o = 0; o < longest; o += 4) {
            const __m256 xs = _mm256_add_ps(_mm256_add_ps(starts, _mm256_set1_ps(float(o))), quads);
            __m256 area = _mm256_setzero_ps();
            for (int e = 0; e < edges; ++e) {
                const __m256 h = _mm256_sub_ps(ClampIntegral(_mm256_sub_ps(b[e], xs)),
                                               ClampIntegral(_mm256_sub_ps(a[e], xs)));
                area = _mm256_fmadd_ps(h, inverses[e], area);
            }
            area = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), area);
            // A pixel wholly inside sums to 1 less a rounding error: the small
            // addition keeps it at 255, as the painter's exact sum gives.
            const __m256 scaled = _mm256_fmadd_ps(area, _mm256_set1_ps(255.0f), _mm256_set1_ps(0.01f));
            const __m256i inside = _mm256_cmpgt_epi32(lengths, _mm256_add_epi32(laneInHalf, _mm256_set1_epi32(o)));
            const __m256i cover = _mm256_and_si256(_mm256_min_epi32(_mm256_cvttps_epi32(scaled), full), inside);
            const __m256i factor = _mm256_or_si256(cover, _mm256_slli_epi32(cover, 16));
            const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi32(0x00ff00ff), factor);
            __m128i *pa = reinterpret_cast<__m128i *>(rowA + o);
            __m128i *pb = reinterpret_cast<__m128i *>(rowB + o);
            // Four whole pixels of each row where the picture has them: those
            // past the span are written back as they were. Masked only at the
            // picture's right edge, and for a row standing alone.
            if (o + 4 <= roomA && o + 4 <= roomB) {
                __m256i pixels = _mm256_setr_m128i(_mm_loadu_si128(pa), _mm_loadu_si128(pb));
                pixels = _mm256_add_epi32(ByteMulEight(paintRB, paintAG, factor), ByteMulEight(pixels, rest));
                _mm_storeu_si128(pa, _mm256_castsi256_si128(pixels));
                _mm_storeu_si128(pb, _mm256_extracti128_si256(pixels, 1));
            } else {
                const __m128i maskA = _mm256_castsi256_si128(inside);
                const __m128i maskB = _mm256_extracti128_si256(inside, 1);
                int *ia = reinterpret_cast<int *>(pa);
                int *ib = reinterpret_cast<int *>(pb);
                __m256i pixels = _mm256_setr_m128i(_mm_maskload_epi32(ia, maskA), _mm_maskload_epi32(ib, maskB));
                pixels = _mm256_add_epi32(ByteMulEight(paintRB, paintAG, factor), ByteMulEight(pixels, rest));
                _mm_maskstore_epi32(ia, maskA, _mm256_castsi256_si128(pixels));
                _mm_maskstore_epi32(ib, maskB, _mm256_extracti128_si256(pixels, 1));
            }
        }
    }
}

// Every stroke reaching rows top … bottom - 1, in painting order: the rows
// of a batch of strokes measured, then filled one stroke after the other.
VECTOR_KERNEL void PaintBand(const Job &job, int top, int bottom)
{
    const int kBatch = 32;
    RowChunk batch[kBatch];
    int batched = 0;
    const auto fill = [&] {
        for (int i = 0; i < batched; ++i)
            FillRows(job, batch[i]);
        batched = 0;
    };
    for (const BeamStrokes &beam : job.beams) {
        int first, last;
        if (!StrokesReaching(beam.s1, beam.s2, beam.k, beam.adjust, beam.first, beam.last, job.originY, top, bottom,
                             first, last))
            continue;
        for (int j = first; j <= last; ++j) {
            const Stroke &stroke = beam.strokes[j - beam.first];
            const int rowTo = std::min(bottom, stroke.lastRow + 1);
            for (int row = std::max(top, stroke.firstRow); row < rowTo; row += 8) {
                MeasureRows(job, stroke, row, std::min(8, rowTo - row), batch[batched]);
                if (++batched == kBatch)
                    fill();
            }
        }
    }
    fill();
}

bool VectorInstructions()
{
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}
#endif
} // namespace

PolarStrokeBlender::PolarStrokeBlender(const QPointF &origin, const QRgb *colours)
    : m_origin(origin), m_colours(colours)
{
}

bool PolarStrokeBlender::CanPaint(const QImage &image)
{
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

bool PolarStrokeBlender::Paint(QImage &image, const std::vector<Beam> &beams) const
{
#if POLAR_STROKES_VECTORISED
    if (!VectorInstructions() || !CanPaint(image) || !m_colours)
        return false;
    for (int v = 0; v < 256; ++v) {
        if (qAlpha(m_colours[v]) != 255)
            return false;
    }
    // Only the strokes reaching the picture's rows take part, in painting
    // order.
    struct Drawn
    {
        const Beam *beam;
        int first, last;
    };
    std::vector<Drawn> drawn;
    std::vector<size_t> offsets(1, 0);
    double reach = 0;
    for (const Beam &beam : beams) {
        if (beam.first > beam.last)
            continue;
        // A stroke starting across the middle, as only a damaged recording's
        // range puts one, is left to the painter with the rest.
        const double firstRadius = beam.first * beam.k + beam.adjustPx;
        const double lastRadius = beam.last * beam.k + beam.adjustPx + beam.k;
        if (!(beam.k > 0.0f) || !(firstRadius >= 0.0) || !std::isfinite(lastRadius) || !beam.samples)
            return false;
        reach = std::max(reach, lastRadius);
        int first, last;
        if (!StrokesReaching(float(beam.s1), float(beam.s2), beam.k, float(beam.adjustPx), beam.first, beam.last,
                             float(m_origin.y()), 0, image.height(), first, last))
            continue;
        drawn.push_back({&beam, first, last});
        // room for whole fours
        offsets.push_back(offsets.back() + size_t((last - first + 4) / 4 * 4));
    }
    // Corners on the 1/64 grid stay exact in single precision within this
    // many pixels; a damaged recording's range may put strokes further out.
    if (reach > kFarthest)
        return false;
    if (drawn.empty())
        return true;

    Job job;
    job.originY = float(m_origin.y());
    // Every stroke is written before it is read: no need to clear them.
    const std::unique_ptr<Stroke[]> strokes(new Stroke[offsets.back()]);
    job.beams.resize(drawn.size());
    // The strokes' outlines, beam by beam on several threads.
    ParallelWork::Run(static_cast<int>(drawn.size()), [&](int b) {
        const Beam &beam = *drawn[size_t(b)].beam;
        BeamStrokes &out = job.beams[size_t(b)];
        out.strokes = strokes.get() + offsets[size_t(b)];
        out.first = drawn[size_t(b)].first;
        out.last = drawn[size_t(b)].last;
        out.k = beam.k;
        out.adjust = float(beam.adjustPx);
        out.s1 = float(beam.s1);
        out.s2 = float(beam.s2);
        FillStrokes(beam, out.first, out.last, m_origin.x(), m_origin.y(), m_colours,
                    strokes.get() + offsets[size_t(b)]);
    });

    // Rows share no pixel: bands of them on several threads, each taking
    // every stroke over its rows in painting order; more bands than threads
    // to even out the disc's wide middle and narrow ends.
    job.bits = image.bits();
    job.bytesPerLine = image.bytesPerLine();
    job.width = image.width();
    const int height = image.height();
    const int bands = std::max(1, std::min(height, 4 * ParallelWork::Threads()));
    const int rows = (height + bands - 1) / bands;
    ParallelWork::Run(bands, [&](int band) {
        const int from = band * rows;
        if (from < height)
            PaintBand(job, from, std::min(height, from + rows));
    });
    return true;
#else
    Q_UNUSED(image);
    Q_UNUSED(beams);
    return false;
#endif
}
