#ifndef SYNTHETICFRAME_H
#define SYNTHETICFRAME_H

#include <QPointF>
#include <QtGlobal>

class CSonarFrame;

// A frame as the head would see a round pipe, built in code for tests and
// benchmarks: every beam carries a low background and one sharp echo where
// its ray meets the pipe wall or, nearer, a flat sediment surface or the
// underside of a water surface above a submerged head.
//
// Plane coordinates are those of the wall geometry: the head at the origin,
// lengths in samples, beam b of n pointing at b * 360 / n + 90 - roll
// degrees (beam 0 looks down the +y axis, so "deeper" is larger y).
struct SyntheticPipe
{
    int beamCount = 360;
    int sampleCount = 500;
    int scanRadius = 2000;  // mm across the scanned disc: 2 mm per sample here
    QPointF centre = QPointF(-30.0, 40.0);
    double radius = 150.0;  // samples
    bool sediment = false;
    double sedimentY = 0.0;  // plane y of the sediment surface, samples
    bool water = false;
    double waterY = 0.0;     // plane y of the water surface, samples; above the head, so negative
    float roll = 0.0f;       // the frame's fProbeCorner
    short background = 10;
    short echo = 200;
    short sedimentEcho = -1;  // -1: the sediment echoes as strongly as the wall
};

class SyntheticFrame
{
public:
    // A new frame (the caller owns it) with the pipe's beams, range, roll
    // and pipe diameter; beams have their wall found, the contour is not
    // yet computed.
    static CSonarFrame *Build(const SyntheticPipe &pipe);
    // Appends the pipe's beams to an existing frame and sets its fields.
    static void Fill(CSonarFrame &frame, const SyntheticPipe &pipe);
    // Adds pseudo-random noise 0 … top - 1 to every sample, as in a turbid
    // pipe where neighbouring samples differ, and finds each beam's wall
    // again (mostly still the pipe's echo): the same seed gives the same
    // frame.
    static void Speckle(CSonarFrame &frame, quint32 seed, int top = 300);

    // Distance in samples from the head to the first surface along beam b.
    static double WallDistance(const SyntheticPipe &pipe, int beam);
    // Whether beam b meets the sediment before the pipe wall (or the water).
    static bool HitsSediment(const SyntheticPipe &pipe, int beam);
    static double MmPerSample(const SyntheticPipe &pipe);
    // The true centre as (fractional beam index, sample distance).
    static QPointF CentreIndex(const SyntheticPipe &pipe);
    // Sediment of a pipe with a flat surface: depth from the pipe bottom
    // and width of the chord, in mm.
    static double SedimentDepthMm(const SyntheticPipe &pipe);
    static double SedimentWidthMm(const SyntheticPipe &pipe);
    // Sets sedimentY for a sediment of the given depth in mm.
    static void SetSedimentDepth(SyntheticPipe &pipe, double depthMm);

private:
    static double BeamAngleDegrees(const SyntheticPipe &pipe, int beam);
};

#endif
