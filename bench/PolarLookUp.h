#ifndef POLARLOOKUP_H
#define POLARLOOKUP_H

#include <QImage>
#include <QRgb>

#include <vector>

class CSonarFrame;

// The least work a polar picture of a frame can be: every pixel of the
// disc looks up the beam and sample under it, the roll shifting only its
// angle, and takes that sample's colour; no antialiasing, no overlap. The
// drawing benchmarks' anchor, on as many threads as the drawing may use.
class PolarLookUp
{
public:
    explicit PolarLookUp(const QSize &size);
    // Colours from the document's colour map, as frames draw with.
    void Draw(const CSonarFrame &frame, float roll, QImage &image) const;

private:
    QSize m_size;
    float m_radius;
    // Per pixel: its angle in degrees from beam 0's direction, and its
    // distance from the middle in pixels; negative outside the disc.
    std::vector<float> m_angle;
    std::vector<float> m_distance;
};

#endif
