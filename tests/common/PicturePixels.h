#ifndef PICTUREPIXELS_H
#define PICTUREPIXELS_H

// Reading a drawn frame back pixel by pixel, for the drawing and image
// widget tests: banded frames whose colours survive antialiasing, and
// pixels found by angle and distance as the painter places them, and how
// far one picture is from another.
#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// How far a picture is from another: the mean difference per channel, the
// share of pixels with no channel more than kNear levels off, and the
// largest difference with where it is.
struct Difference
{
    double mean = 0;
    double near = 1;
    int largest = 0;
    QPoint at;
};

const int kNear = 8;

// Alpha counts when a has an alpha channel. Only the pixels of region are
// compared; an empty region stands for the whole of a.
inline Difference Compare(const QImage &a, const QImage &b, const QRegion &region = QRegion())
{
    Difference d;
    const bool alpha = a.hasAlphaChannel();
    const int channels = alpha ? 4 : 3;
    double sum = 0;
    qint64 far = 0;
    qint64 pixels = 0;
    const QRegion compared = (region.isEmpty() ? QRegion(a.rect()) : region).intersected(a.rect());
    for (const QRect &r : compared) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                const int diffs[4] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q)), alpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0};
                const int most = *std::max_element(diffs, diffs + 4);
                sum += diffs[0] + diffs[1] + diffs[2] + diffs[3];
                far += most > kNear;
                if (most > d.largest) {
                    d.largest = most;
                    d.at = QPoint(x, y);
                }
            }
        }
        pixels += qint64(r.width()) * r.height();
    }
    if (pixels > 0) {
        d.mean = sum / (double(pixels) * channels);
        d.near = 1.0 - double(far) / double(pixels);
    }
    return d;
}

inline QString DifferenceText(const Difference &d, const QImage &a, const QImage &b)
{
    return QStringLiteral("mean %1 levels, %2 % within %3, largest %4 at (%5,%6): %7 against %8")
        .arg(d.mean, 0, 'f', 3)
        .arg(100.0 * d.near, 0, 'f', 3)
        .arg(kNear)
        .arg(d.largest)
        .arg(d.at.x())
        .arg(d.at.y())
        .arg(Describe(a.pixel(d.at)), Describe(b.pixel(d.at)));
}

} // namespace PicturePixels

#endif
