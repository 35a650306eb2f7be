#include "PipeMesh.h"

#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "ParallelWork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const double kPi = 3.1415926;
// Half-widths of the sediment shades, in beams either side of nMudIndex.
const int kInnerShade = 49;
const int kOuterShade = 59;
// The next ring's vertex is taken this many beams further round, so the
// strip's triangles lean between the rings.
const int kPartnerOffset = 6;

// A frame the mesh can use: its beam 0 gives the scale of its contour.
bool HasSamples(const CSonarFrame *frame)
{
    if (!frame || frame->WaveBeamCount() <= 0)
        return false;
    const CSonarWaveBeam *first = frame->WaveBeam(0);
    return first && first->nDataLen > 0;
}
} // namespace

int PipeMesh::PaletteEntry(int value, int maximum, int size)
{
    if (maximum <= 0)
        maximum = value;
    // Nothing to scale by (both at 0 or below): the weakest echo's colour.
    double scaled = maximum > 0 ? double(value) * size / maximum : 0.0;
    // Bounded before the conversion; the index is bounded again below, so
    // the colours are those of the unbounded quotient.
    scaled = qBound(0.0, scaled, double(size));
    return qBound(1, size - int(scaled), size) - 1;
}

const PipeMesh::Angles &PipeMesh::AnglesFor(int beams)
{
    Angles &angles = m_angles[beams];
    if (angles.cosines.empty()) {
        angles.cosines.resize(size_t(beams));
        angles.sines.resize(size_t(beams));
        // Beam 0 points straight down; the beams go round clockwise.
        const double step = 360.0 / beams;
        for (int j = 0; j < beams; ++j) {
            const double theta = (360.0 - (j * step + 90.0)) * kPi / 180.0;
            angles.cosines[size_t(j)] = std::cos(theta);
            angles.sines[size_t(j)] = std::sin(theta);
        }
    }
    return angles;
}

void PipeMesh::Fill(const CSonarVideo &video, const QVector<QColor> &palette)
{
    m_palette.clear();
    for (const QColor &colour : palette) {
        m_palette.push_back(colour.red() / 255.0f);
        m_palette.push_back(colour.green() / 255.0f);
        m_palette.push_back(colour.blue() / 255.0f);
    }
    // Where each frame's vertices go: every usable frame but the last
    // gives two a beam, one when the next frame is unusable. A frame is
    // measured for its own beams and, as the next one's partner, for
    // those of the frame before it.
    const int n = video.SonarFrameCount();
    m_slots.assign(size_t(std::max(n, 0)), Slot());
    size_t vertices = 0;
    for (int i = 0; i < n; ++i) {
        Slot &slot = m_slots[size_t(i)];
        const CSonarFrame *frame = video.SonarFrame(i);
        if (!HasSamples(frame))
            continue;
        slot.frame = frame;
        slot.beams = frame->WaveBeamCount();
        if (i > 0 && m_slots[size_t(i - 1)].frame) {
            const int before = m_slots[size_t(i - 1)].frame->WaveBeamCount();
            slot.beams = std::max(slot.beams, before);
            vertices += size_t(before);  // the partners of the frame before
        }
        slot.first = vertices;
        if (i < n - 1) {
            vertices += size_t(frame->WaveBeamCount());
            AnglesFor(frame->WaveBeamCount());
        }
    }
    m_positions.resize(3 * vertices);
    m_colours.resize(3 * vertices);
    if (m_rings.size() < m_slots.size())
        m_rings.resize(m_slots.size());
    // Every frame's echoes at the wall lie in arrays of their own all over
    // memory: the frames are measured side by side, then written out.
    ParallelWork::Run(n, [this](int i) {
        const Slot &slot = m_slots[size_t(i)];
        if (slot.frame)
            Measure(*slot.frame, slot.beams, m_rings[size_t(i)]);
    });
    ParallelWork::Run(n - 1, [this](int i) { AddFrame(i); });
}

void PipeMesh::AddFrame(int i)
{
    const Slot &slot = m_slots[size_t(i)];
    if (!slot.frame)
        return;
    // One strip for the whole pipe: the last pair of a ring joins the first
    // pair of the next.
    const Ring &ring = m_rings[size_t(i)];
    const bool partnered = m_slots[size_t(i + 1)].frame != nullptr;
    const Ring &partner = m_rings[size_t(i + 1)];
    const int beams = slot.frame->WaveBeamCount();
    // The partner takes the angle of this frame's beam step.
    const Angles &angles = m_angles.at(beams);
    size_t at = slot.first;
    for (int j = 0; j < beams; ++j) {
        AddVertex(at++, ring, angles, j, 80.0f, 100.0f);
        if (!partnered)
            continue;
        int k = j + kPartnerOffset;
        if (k >= beams)
            k -= beams;
        AddVertex(at++, partner, angles, k, 100.0f, 120.0f);
    }
}

void PipeMesh::Measure(const CSonarFrame &frame, int beams, Ring &ring) const
{
    ring.distance = frame.fDistance;
    ring.radius.resize(size_t(beams));
    ring.fromSediment.resize(size_t(beams));
    ring.entry.resize(size_t(beams));
    const QVector<int> &contour = frame.m_wallContourParam.vecWallContour;
    const float scale = kRadius / frame.WaveBeam(0)->nDataLen;
    const int entries = int(m_palette.size() / 3);
    for (int j = 0; j < beams; ++j) {
        const int wall = j < contour.size() ? contour.at(j) : 0;
        ring.radius[size_t(j)] = std::min(wall * scale, kRadius);
        // The sediment band compares beam numbers as they are: it does not
        // wrap round past beam 0.
        const int d = std::abs(frame.m_wallContourParam.nMudIndex - j);
        ring.fromSediment[size_t(j)] = d;
        ring.entry[size_t(j)] = d <= kOuterShade ? 0 : PaletteEntry(frame.GetWallContourValue(j), 255, entries);
    }
}

void PipeMesh::AddVertex(size_t at, const Ring &ring, const Angles &angles, int beam, float innerDivisor,
                         float outerDivisor)
{
    GLfloat *position = &m_positions[3 * at];
    GLfloat *colour = &m_colours[3 * at];
    const float r = ring.radius[size_t(beam)];
    position[0] = float(r * angles.cosines[size_t(beam)]);
    position[1] = float(r * angles.sines[size_t(beam)]);
    position[2] = -ring.distance;
    const int d = ring.fromSediment[size_t(beam)];
    const float distance = float(d);
    if (d <= kInnerShade) {
        colour[0] = 0.0f;
        colour[1] = distance / innerDivisor;
        colour[2] = 1.0f;
    } else if (d <= kOuterShade) {
        colour[0] = distance / outerDivisor;
        colour[1] = 1.0f;
        colour[2] = 1.0f;
    } else {
        std::copy_n(&m_palette[size_t(3 * ring.entry[size_t(beam)])], 3, colour);
    }
}

void PipeMesh::Draw() const
{
    if (m_positions.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
    glColorPointer(3, GL_FLOAT, 0, m_colours.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, VertexCount());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // GL leaves the current colour undefined after an array with colours.
    glColor3fv(&m_colours[m_colours.size() - 3]);
}
