#ifndef PICTUREPIXELS_H
#define PICTUREPIXELS_H

// Reading a drawn frame back pixel by pixel, for the drawing and image
// widget tests: banded frames whose colours survive antialiasing, and
// pixels found by angle and distance as the painter places them.
#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <cmath>
#include <functional>

namespace PicturePixels {

// Every beam holds three bands of one value each, so pixels well inside a
// band have exactly that value's colour whatever the antialiasing does.
struct Bands
{
    int beams = 360;
    int samples = 500;
    int scanRadius = 2000;
    qint16 inner = 100;   // samples 0 … 199
    qint16 middle = 200;  // samples 200 … 399
    qint16 outer = 1000;  // samples 400 …, drawn as 255
};

// A new frame (the caller owns it); beams for which beamLit says false
// hold zeros.
inline CSonarFrame *BandFrame(const Bands &b, const std::function<bool(int)> &beamLit = nullptr)
{
    auto *frame = new CSonarFrame();
    frame->nScanRadius = b.scanRadius;
    QVector<qint16> samples(b.samples);
    for (int i = 0; i < b.beams; ++i) {
        for (int j = 0; j < b.samples; ++j) {
            const qint16 v = j < 200 ? b.inner : (j < 400 ? b.middle : b.outer);
            samples[j] = (!beamLit || beamLit(i)) ? v : 0;
        }
        frame->InsertWaveBeam(new CSonarWaveBeam(b.samples, samples.constData()));
    }
    return frame;
}

// Pixel at angle (degrees, clockwise from +x as the painter sees it) and
// distance in pixels from the given origin.
inline QPoint PolarPixel(const QPointF &origin, double degrees, double distance)
{
    const double a = degrees * M_PI / 180.0;
    return QPoint(static_cast<int>(std::floor(origin.x() + distance * std::cos(a))),
                  static_cast<int>(std::floor(origin.y() + distance * std::sin(a))));
}

inline int CountPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &match)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (match(image.pixel(x, y)))
                ++count;
    return count;
}

inline bool IsWhitish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

inline QString Describe(QRgb c)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

} // namespace PicturePixels

#endif
