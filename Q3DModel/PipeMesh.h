#ifndef PIPEMESH_H
#define PIPEMESH_H

#include <QColor>
#include <QGLWidget>
#include <QVector>

#include <map>
#include <vector>

class CSonarFrame;
class CSonarVideo;

// The pipe of the 3D view as one triangle strip: two vertices a beam of
// every frame but the last, one on the frame's ring and its partner six
// beams further round on the next ring, coloured by the echo at the wall
// through the palette, or by the sediment shades near the frame's sediment
// beam. Filled from the frame list at every paint into arrays it keeps
// from one paint to the next, and drawn with a single call: per-vertex
// calls took most of a scene's time.
class PipeMesh
{
public:
    // A beam's full length is this many units from the axis.
    static constexpr float kRadius = 6.0f;

    // The palette entry (0 to size - 1) of an echo value against a maximum
    // (a maximum of 0 or less is the value itself): strong echoes take the
    // first entries, weak ones the last.
    static int PaletteEntry(int value, int maximum, int size);

    // Rebuilds the strip from the frames; the palette is the view's. The
    // frames are read on several threads at once: the list must hold still
    // meanwhile.
    void Fill(const CSonarVideo &video, const QVector<QColor> &palette);
    // The strip in the current polygon mode; afterwards the current colour
    // is the last vertex's, as after the same vertices sent one by one.
    void Draw() const;

    int VertexCount() const { return static_cast<int>(m_positions.size() / 3); }
    const std::vector<GLfloat> &Positions() const { return m_positions; }  // x, y, z a vertex
    const std::vector<GLfloat> &Colours() const { return m_colours; }      // red, green, blue a vertex

private:
    // What a frame's ring gives its vertices, beam by beam: the radius,
    // how far the beam lies from the sediment beam, and the palette entry
    // of its wall echo (only outside the sediment shades).
    struct Ring
    {
        float distance = 0.0f;
        std::vector<float> radius;
        std::vector<int> fromSediment;
        std::vector<int> entry;
    };
    // A frame's place in the strip.
    struct Slot
    {
        const CSonarFrame *frame = nullptr;  // null when the mesh cannot use it
        int beams = 0;                       // measured: its own and its partner's
        size_t first = 0;                    // its first vertex
    };
    // Cosine and sine of every beam's angle, for frames of one beam count.
    struct Angles
    {
        std::vector<double> cosines;
        std::vector<double> sines;
    };

    // Ring data of beams 0 .. beams - 1 of a frame (beams past its own
    // lie on the axis with the weakest echo, as their contour reads).
    void Measure(const CSonarFrame &frame, int beams, Ring &ring) const;
    // The vertices of frame i and its partners, from its first vertex on.
    void AddFrame(int i);
    // One vertex: beam `beam` of the ring at that beam's angle, with the
    // sediment shade divisors of its place in the strip.
    void AddVertex(size_t at, const Ring &ring, const Angles &angles, int beam, float innerDivisor,
                   float outerDivisor);
    const Angles &AnglesFor(int beams);

    std::vector<GLfloat> m_positions;
    std::vector<GLfloat> m_colours;
    std::vector<GLfloat> m_palette;  // red, green, blue an entry, in GL's 0 .. 1
    std::map<int, Angles> m_angles;  // by beam count
    std::vector<Slot> m_slots;       // one a frame
    std::vector<Ring> m_rings;       // one a frame
};

#endif
