#ifndef POLARSTROKEBLENDER_H
#define POLARSTROKEBLENDER_H

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QtGlobal>

#include <vector>

// The polar image of a frame is one short stroke per sample, some 200,000
// of them, each painted over the ones before: a line 2 px wide with square
// caps from radius rho at its beam's angle to rho + k two beam steps
// further on. The painter spends more on each stroke's setting up than on
// its few pixels, and a head that rolls gives every frame strokes of its
// own, so nothing can be kept from one frame to the next.
//
// Here the strokes are filled as the painter's rasteriser fills them, but
// without its cost per stroke: each stroke's outline is the painter's (the
// line lengthened by the caps, its corners on the 1/64 px grid), each
// pixel takes the area of it the outline covers, truncated to 1/255 as the
// painter truncates, and the colour is blended over the pixel as the
// painter blends, stroke after stroke in the painter's order. Bands of rows
// share no pixel and are filled on several threads, each with every stroke
// over its rows. The picture is the painter's up to a level here and
// there.
class PolarStrokeBlender
{
public:
    // One beam's strokes; lengths in device pixels.
    struct Beam
    {
        double c1 = 1, s1 = 0, c2 = 1, s2 = 0;  // directions of inner and outer ends
        float k = 0;                            // pixels per sample
        double adjustPx = 0;                    // radius of sample 0
        int first = 0, last = -1;               // the samples drawn
        const qint16 *samples = nullptr;
    };

    // origin: the device point of the painter's logical (0,0); colours: the
    // colour of each amplitude 0 … 255, opaque.
    PolarStrokeBlender(const QPointF &origin, const QRgb *colours);

    // Whether Paint can work on the image at all: 32 bits a pixel, alpha
    // premultiplied or opaque.
    static bool CanPaint(const QImage &image);
    // Blends the beams' strokes, in order, over what the image holds; false,
    // with nothing painted, when they must be left to the painter (a stroke
    // starting across the middle or far outside the picture, as only a
    // damaged recording's range puts them, or a processor without the
    // vector instructions this relies on).
    bool Paint(QImage &image, const std::vector<Beam> &beams) const;

private:
    QPointF m_origin;
    const QRgb *m_colours;
};

#endif
