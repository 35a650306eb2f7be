/*
 * Each pixel's angle and distance from the centre are worked out once per image size. Draw then
 * only maps each disc pixel to a beam, by its angle plus the roll, and to a sample, by its
 * distance. It colours the pixel from a 256-entry table built per call, splitting the rows into
 * bands drawn in parallel.
 */
#include "PolarLookUp.h"

#include "CSonarFrame.h"
#include "CSonarFramePainter.h"
#include "CSonarWaveBeam.h"
#include "ColorMapParam.h"
#include "ParallelWork.h"

#include <algorithm>
#include <cmath>

PolarLookUp::PolarLookUp(const QSize &size)
    : m_size(size), m_radius(std::min(size.width(), size.height()) / 2.0f - 5.0f),
      m_angle(size_t(size.width()) * size.height()), m_distance(m_angle.size())
{
    const float cx = size.width() / 2, cy = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Each pixel is measured from its own centre (+0.5) to the centre of the image.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const size_t at = size_t(y) * size.width() + x;
            const float r = std::sqrt(dx * dx + dy * dy);
            m_distance[at] = r <= m_radius ? r : -1.0f;
            // atan2 runs clockwise on screen because y grows downward. Subtracting 90 makes
            // straight down 0 degrees, and straight up comes out at -180, stored as 180.
            float a = std::atan2(dy, dx) * 180.0f / 3.14159265f - 90.0f;
            m_angle[at] = a < 0 ? a + 360.0f : a;
        }
    }
}

void PolarLookUp::Draw(const CSonarFrame &frame, float roll, QImage &image) const
{
    const int beams = frame.WaveBeamCount();
    // Rows are written as QRgb, so only a 32-bit image of the looked-up size is drawn into.
    if (beams == 0 || image.size() != m_size || image.depth() != 32)
        return;
    const ColorMapParam &map = CSonarFramePainter::CurrentColorMap();
    QRgb colours[256];
    for (int v = 0; v < 256; ++v)
        colours[v] = map.ColorFromIndex(v).rgba();
    std::vector<const qint16 *> data(size_t(beams), nullptr);
    std::vector<int> held(size_t(beams), 0);
    for (int i = 0; i < beams; ++i) {
        if (const CSonarWaveBeam *b = frame.WaveBeam(i)) {
            data[size_t(i)] = b->Data();
            // A beam without data holds 0 samples, so its pixels take the colour of value 0.
            held[size_t(i)] = b->Data() ? b->SampleCount() : 0;
        }
    }
    const float beamsPerDegree = beams / 360.0f;
    // the roll within one turn, so that angles stay within two
    const float rollShift = roll - 360.0f * std::floor(roll / 360.0f);
    // The disc's edge reaches beam 0's nDataLen, so each beam is scaled as if it were that long.
    const float samplesPerPixel = frame.WaveBeam(0)->nDataLen / m_radius;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Four bands per thread. rows rounds up so the bands cover every row: 600 rows in 32 bands
    // gives 19 rows a band, and the last band stops at row 600.
    const int bands = 4 * ParallelWork::Threads();
    const int rows = (m_size.height() + bands - 1) / bands;
    ParallelWork::Run(bands, [&](int band) {
        for (int y = band * rows; y < std::min(m_size.height(), (band + 1) * rows); ++y) {
            auto *row = reinterpret_cast<QRgb *>(bits + y * stride);
            const size_t base = size_t(y) * m_size.width();
            for (int x = 0; x < m_size.width(); ++x) {
                const float r = m_distance[base + x];
                if (r < 0)
                    continue;
                int beam = static_cast<int>((m_angle[base + x] + rollShift) * beamsPerDegree);
                if (beam >= beams)
                    beam -= beams;
                const int sample = static_cast<int>(r * samplesPerPixel);
                // A sample past what its beam holds is drawn as value 0.
                const int value = sample < held[size_t(beam)] ? data[size_t(beam)][sample] : 0;
                // Samples are qint16, so clamping keeps negative and large values inside the
                // colour table.
                row[x] = colours[std::clamp<int>(value, 0, 255)];
            }
        }
    });
}
