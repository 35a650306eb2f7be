#include "PolarImageCoverage.h"

#include "ParallelWork.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
const int kCoverageBits = 8;
const quint32 kFull = 255;

#ifdef __SSE2__
// The weights of each coverage, four lanes for the colour's channels and
// four for the pixel's.
struct CoverageWeights
{
    __m128i of[256];
    CoverageWeights()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = _mm_unpacklo_epi64(_mm_set1_epi16(short(c)), _mm_set1_epi16(short(255 - c)));
    }
};
const CoverageWeights kWeights;
#else
// The painter's rounding of x * a / 255 on each of the four channels.
inline quint32 ByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}
#endif

// The strokes' opaque colours over a premultiplied pixel one after the
// other, each in proportion to its coverage, rounded as the painter rounds:
// colour x coverage / 255 plus pixel x (255 - coverage) / 255, each term
// rounded on its own.
inline quint32 BlendStrokes(quint32 pixel, const quint32 *e, const quint32 *end, const QRgb *colours)
{
#ifdef __SSE2__
    // Colour and pixel side by side in 16-bit lanes, the pixel kept in its
    // lanes from stroke to stroke; no lane exceeds 16 bits on the way.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), zero);
    for (; e != end; ++e) {
        const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(colours[*e >> kCoverageBits])), zero);
        __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi64(c, p), kWeights.of[*e & kFull]);
        t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
        p = _mm_add_epi16(t, _mm_srli_si128(t, 8));
    }
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(p, zero)));
#else
    for (; e != end; ++e) {
        const quint32 coverage = *e & kFull;
        pixel = ByteMul(colours[*e >> kCoverageBits], coverage) + ByteMul(pixel, 255 - coverage);
    }
    return pixel;
#endif
}

// The painter's own coverage of single strokes, drawn white on a
// transparent mask where each pixel's alpha is the coverage: the pixels of
// a picture blended from it are the painter's. The mask is as large as the
// picture and the strokes lie where they lie on it, since how the painter's
// rasteriser rounds a stroke depends on where it is, not only on its shape.
// Only the rows near the strokes drawn are ever touched.
class PainterStrokes
{
public:
    PainterStrokes(const QSize &size, double penWidth) : m_size(size), m_penWidth(penWidth) {}

    // Calls cell(x, y, coverage) for each pixel of rows top … bottom - 1
    // the stroke covers at all.
    template <typename Cell>
    void Cover(const QLineF &line, int top, int bottom, Cell cell)
    {
        // The stroke's outline lies within the pen width of its ends.
        const double reach = m_penWidth + 1;
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(line.y1(), line.y2()) - reach)));
        const int y1 = std::min(m_size.height(), static_cast<int>(std::ceil(std::max(line.y1(), line.y2()) + reach)));
        if (y1 <= top || y0 >= bottom)
            return;
        if (m_mask.isNull()) {
            m_mask = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
            if (m_mask.isNull())
                return;
            m_painter.begin(&m_mask);
            m_painter.setRenderHint(QPainter::Antialiasing, true);
            m_painter.setPen(QPen(QBrush(Qt::white), m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(line.x1(), line.x2()) - reach)));
        const int x1 = std::min(m_size.width(), static_cast<int>(std::ceil(std::max(line.x1(), line.x2()) + reach)));
        for (int y = y0; y < y1; ++y)
            std::memset(m_mask.scanLine(y) + 4 * x0, 0, static_cast<size_t>(x1 - x0) * 4);
        m_painter.drawLine(line);
        for (int y = std::max(y0, top); y < std::min(y1, bottom); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(m_mask.constScanLine(y));
            for (int x = x0; x < x1; ++x) {
                if (const int coverage = qAlpha(row[x]))
                    cell(x, y, coverage);
            }
        }
    }

private:
    const QSize m_size;
    const double m_penWidth;
    QImage m_mask;
    QPainter m_painter;
};
} // namespace

bool PolarImageCoverage::WithinPicture(const QSize &size, const QVector<QLineF> &lines, double penWidth)
{
    // A stroke's outline lies within the pen width of its ends; the painter
    // would clip one reaching beyond the picture, which this does not do.
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(penWidth, penWidth, -penWidth, -penWidth);
    return std::all_of(lines.cbegin(), lines.cend(), [&inside](const QLineF &line) {
        return inside.contains(line.p1()) && inside.contains(line.p2());
    });
}

std::vector<std::pair<int, int>> PolarImageCoverage::RowBands(int height)
{
    // Bands of rows share no pixel, so each is worked out on its own thread;
    // more bands than threads even out the disc's wide middle and narrow ends.
    const int bandCount = std::max(1, std::min(height, 2 * ParallelWork::Threads()));
    const int rows = (height + bandCount - 1) / bandCount;
    std::vector<std::pair<int, int>> bands;
    for (int top = 0; top < height; top += rows)
        bands.emplace_back(top, std::min(height, top + rows));
    return bands;
}

PolarImageCoverage::PolarImageCoverage(const QSize &size, const QVector<QLineF> &lines, double penWidth)
    : m_size(size), m_nLines(lines.size())
{
    m_bUsable = WithinPicture(size, lines, penWidth);
    if (!m_bUsable)
        return;
    for (const auto &rows : RowBands(size.height())) {
        Band band;
        band.top = rows.first;
        band.bottom = rows.second;
        m_bands.push_back(band);
    }
    ParallelWork::Run(static_cast<int>(m_bands.size()),
                      [&](int i) { Build(m_bands[size_t(i)], lines, penWidth); });
}

void PolarImageCoverage::Build(Band &band, const QVector<QLineF> &lines, double penWidth) const
{
    const int width = m_size.width();
    const size_t cells = static_cast<size_t>(band.bottom - band.top) * width;
    // Working back from the last stroke, each pixel collects strokes until
    // one covers it fully: what was painted before that cannot show.
    struct Link
    {
        quint32 next;
        quint32 entry;
    };
    std::vector<quint32> head(cells, 0);
    std::vector<quint8> closed(cells, 0);
    std::vector<Link> links(1);
    // A stroke leaves a few pixels to each band it crosses; growing the
    // chain store from nothing would copy it many times over.
    links.reserve(size_t(lines.size()) * 24 / m_bands.size() + 1024);
    PainterStrokes painterStrokes(m_size, penWidth);
    for (int i = lines.size() - 1; i >= 0; --i) {
        const quint32 stroke = static_cast<quint32>(i) << kCoverageBits;
        painterStrokes.Cover(lines.at(i), band.top, band.bottom, [&](int x, int y, int coverage) {
            const size_t at = static_cast<size_t>(y - band.top) * width + x;
            if (closed[at])
                return;
            links.push_back({head[at], stroke | static_cast<quint32>(coverage)});
            head[at] = static_cast<quint32>(links.size() - 1);
            closed[at] = coverage == int(kFull);
        });
    }

    // Laid out pixel by pixel. Collected backwards, each pixel's chain
    // starts at its earliest stroke: it is in painting order already.
    for (size_t at = 0; at < cells; ++at) {
        if (!head[at])
            continue;
        band.pixels.push_back(static_cast<quint32>(band.top * width + at));
        band.starts.push_back(static_cast<quint32>(band.entries.size()));
        for (quint32 link = head[at]; link; link = links[link].next)
            band.entries.push_back(links[link].entry);
    }
    band.starts.push_back(static_cast<quint32>(band.entries.size()));
    band.pixels.shrink_to_fit();
    band.starts.shrink_to_fit();
    band.entries.shrink_to_fit();
}

size_t PolarImageCoverage::Bytes() const
{
    size_t bytes = sizeof(*this);
    for (const Band &band : m_bands)
        bytes += 4 * (band.pixels.capacity() + band.starts.capacity() + band.entries.capacity());
    return bytes;
}

bool PolarImageCoverage::CanPaint(const QImage &image)
{
    // The formats pictures are drawn in: the export's and the report's,
    // and the widget's. Where alpha is kept apart from the colours, the
    // painter converts every pixel under a stroke and back, with rounding
    // of its own; such a picture is left to it.
    const QImage::Format f = image.format();
    const bool format = f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
    return format && image.bytesPerLine() == image.width() * 4;
}

void PolarImageCoverage::Paint(QImage &image, const QRgb *colours) const
{
    if (!m_bUsable || image.size() != m_size || !CanPaint(image))
        return;
    // The pixels are written while the image may have a painter open on it:
    // taken without detaching, as the painter draws into them too.
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    ParallelWork::Run(static_cast<int>(m_bands.size()),
                      [&](int i) { PaintBand(m_bands[size_t(i)], pixels, colours); });
}

void PolarImageCoverage::PaintBand(const Band &band, quint32 *pixels, const QRgb *colours) const
{
    const quint32 *entries = band.entries.data();
    for (size_t k = 0; k < band.pixels.size(); ++k) {
        const quint32 *e = entries + band.starts[k];
        const quint32 *end = entries + band.starts[k + 1];
        quint32 &pixel = pixels[band.pixels[k]];
        quint32 under = pixel;
        if ((*e & kFull) == kFull) {
            // Fully covered: what lay under it no longer shows.
            under = colours[*e >> kCoverageBits];
            ++e;
        }
        pixel = BlendStrokes(under, e, end, colours);
    }
}
