#ifndef POLARIMAGECOVERAGE_H
#define POLARIMAGECOVERAGE_H

#include <QImage>
#include <QLineF>
#include <QRgb>
#include <QSize>
#include <QVector>

#include <utility>
#include <vector>

// The polar image of a frame is some 200,000 short antialiased strokes,
// one per sample, each painted over the ones before. Where they fall
// depends only on the geometry (picture size, range, adjust length, blind
// radius, beam and sample counts, the roll when it is corrected); only
// their colours change from frame to frame. This works out once, for every
// pixel, which strokes decide its colour and how much of it each covers:
// nothing painted before a stroke that covers a pixel fully can show, so
// a pixel keeps only that stroke and the later ones. Painting a frame is
// then a few blends per pixel instead of stroking every sample.
//
// The coverages are the painter's own, each stroke rasterised by it once,
// and the blends are its (an opaque colour over the premultiplied pixel in
// proportion to the coverage, rounded as it rounds), so the picture is the
// painter's.
class PolarImageCoverage
{
public:
    // lines: device pixels, in the order they are painted; every stroke is
    // penWidth wide with square caps.
    PolarImageCoverage(const QSize &size, const QVector<QLineF> &lines, double penWidth);

    // False when a stroke reaches beyond the picture (only a damaged
    // recording's range puts one there): working out strokes that long
    // would cost more than drawing them, so such a picture is left to the
    // painter.
    bool IsUsable() const { return m_bUsable; }
    QSize Size() const { return m_size; }
    int LineCount() const { return m_nLines; }
    // Memory held, in bytes.
    size_t Bytes() const;

    // Whether Paint can work on the image: 32 bits a pixel, premultiplied or
    // opaque, rows unpadded.
    static bool CanPaint(const QImage &image);
    // Blends stroke i in colours[i] (opaque, LineCount() of them) over the
    // image, which is of Size() and holds what lies under the strokes.
    void Paint(QImage &image, const QRgb *colours) const;

private:
    // The pixels of a run of rows, each with the strokes that decide it.
    struct Band
    {
        int top = 0;
        int bottom = 0;
        std::vector<quint32> pixels;   // y * width + x, ascending
        std::vector<quint32> starts;   // into entries, one past the end last
        std::vector<quint32> entries;  // stroke << 8 | coverage, in painting order
    };

    static bool WithinPicture(const QSize &size, const QVector<QLineF> &lines, double penWidth);
    // Runs of rows, as (top, bottom) pairs.
    static std::vector<std::pair<int, int>> RowBands(int height);
    void Build(Band &band, const QVector<QLineF> &lines, double penWidth) const;
    void PaintBand(const Band &band, quint32 *pixels, const QRgb *colours) const;

    QSize m_size;
    int m_nLines = 0;
    bool m_bUsable = true;
    std::vector<Band> m_bands;
};

#endif
