#ifndef SEWERTURN_H
#define SEWERTURN_H

#include <QPointF>
#include <QVector>

#include <memory>

class CSonarFrame;

// One turn of the head in a sewer, ray-cast from known geometry with the
// faults a real pipe gives, for accuracy tables and benchmarks. Unlike
// SyntheticFrame it builds the wall contour directly (one sample index per
// beam, as the wall search would find it), so every fault is exactly the
// one asked for.
//
// Plane coordinates in mm: the head at the origin, y growing downwards,
// beam b of n pointing at b * 360 / n + 90 - roll degrees. Clock positions
// are seen along the pipe: 12 the crown, 3 the right, 6 the invert.
struct SewerOpening
{
    double clock = 12.0;   // where on the wall, around the pipe's centre
    double degrees = 10.0; // how much of the wall it spans
    double factor = 1.5;   // beams into it read this many times the wall
};

struct SewerTurnShape
{
    int beamCount = 400;
    int sampleCount = 500;
    int scanRadius = 0;          // mm, a diameter; 0: the smallest station range holding the far wall
    double diameter = 600.0;     // mm, the bore's mean diameter
    double ovality = 0.0;        // share: the bore is 1 + ovality/2 across, 1 - ovality/2 up and down
    QPointF head;                // mm from the bore's centre, right and down positive
    double sedimentMm = 0.0;     // depth above the invert under the centre; 0: none
    double slopeDegrees = 0.0;   // the sediment surface's tilt, turning about the point under the centre
    double waterMm = 0.0;        // water surface above the invert, seen from below by a head under it; 0: none
    float roll = 0.0f;
    double enteredDiameter = 0.0;  // mm the operator entered; 0: the true mean diameter
};

struct SewerTurnFaults
{
    quint32 seed = 1;
    int jitter = 0;               // every wall index off by up to this many samples
    bool debris = false;          // four upward beams see debris halfway to the wall
    QVector<SewerOpening> openings;
    double ghostShare = 0.0;      // of the beams, in runs of 1..6, reading 1.3..2 times their echo
    double lostShare = 0.0;       // of the beams, without an echo
    bool lostAsNoise = false;     // a lost echo read as a noise peak anywhere in range, else as 0
};

// What a beam meets first, and how squarely.
struct SewerEcho
{
    enum class Surface { Wall, Sediment, Water, Opening };
    Surface surface = Surface::Wall;
    double mm = 0.0;        // along the beam, from the head
    double incidence = 1.0; // cosine between the beam and the surface's normal
};

class SewerTurn
{
public:
    SewerTurn(const SewerTurnShape &shape, const SewerTurnFaults &faults);

    // A surface nearer the head than the wall search's start is never
    // seen; a turn with one is outside what the method can measure.
    bool Measurable() const { return m_measurable; }
    // How much of the wall, in degrees about the bore's centre, the beams
    // see: water, silt and openings hide the rest.
    int VisibleWallDegrees() const { return m_visibleDegrees; }
    // A frame (the caller owns it) with empty beams of the turn's sample
    // count, the range, roll and the entered diameter, and the contour.
    std::unique_ptr<CSonarFrame> Build() const;

    const SewerTurnShape &Shape() const { return m_shape; }
    const QVector<int> &Contour() const { return m_contour; }
    int ScanRadius() const { return m_scanRadius; }
    double MmPerSample() const;
    // The truth, from the geometry alone.
    double DepthMm() const;
    double WidthMm() const;
    QPointF CentreMm() const;  // the bore's centre seen from the head

    // The smallest of the station's ranges whose samples reach past the
    // given distance, with room for the wall search's window at the end.
    static int RangeHolding(double farthestMm, int samples);

    // Beam b of the turn's n, a unit vector in the plane above.
    QPointF BeamDirection(int beam) const;
    // The surface the beam meets first: the wall, the sediment, the water
    // from below, or an opening's far side at its factor.
    SewerEcho Echo(int beam) const;

private:
    double WallDistanceMm(const QPointF &u) const;
    double FirstSurfaceMm(const QPointF &u, SewerEcho::Surface &surface) const;
    double Incidence(const QPointF &u, double mm, SewerEcho::Surface surface) const;
    double ClockAngleDegrees(double clock) const;
    bool InOpening(const QPointF &wallPoint, double &factor) const;
    void CastContour();
    void AddGhosts(quint32 &state);
    void LoseEchoes(quint32 &state);
    int Sample(double mm) const;

    SewerTurnShape m_shape;
    SewerTurnFaults m_faults;
    double m_rx = 0.0, m_ry = 0.0;  // mm
    int m_scanRadius = 0;
    int m_searchStart = 0;  // samples
    bool m_measurable = true;
    int m_visibleDegrees = 0;
    QVector<int> m_contour;
};

#endif
