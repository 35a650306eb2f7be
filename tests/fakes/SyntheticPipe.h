#ifndef SYNTHETICPIPE_H
#define SYNTHETICPIPE_H

#include <QByteArray>

// Echo profiles a sonar head would record inside a round pipe with a flat
// layer of sediment on its floor and, when the pipe runs part full, a water
// surface above the head, laid out as the station draws them: beam i
// of N looks along i * 360 / N + 90 - roll degrees, counted from the right
// towards the floor, so an upright head's beam 0 looks straight down.
// The head samples as if sound travelled at 1400 m/s: its n samples reach
// the range at that speed. In water of fSoundSpeed the station keeps the
// first n x 1400 / speed of them for the range, so one sample spans
// range / 2 / n x speed / 1400 millimetres, and so they are laid out here.
class SyntheticPipe
{
public:
    double fPipeRadiusMm = 600.0;
    double fSedimentDepthMm = 150.0;  // measured up from the pipe floor
    double fProbeOffsetXMm = 0.0;     // probe position from the pipe axis: to the right
    double fProbeOffsetYMm = 0.0;     // and upwards
    // Height of the water surface above the pipe floor; 0 or less: the
    // pipe runs full. The head under it sees the surface from below.
    double fWaterLevelMm = 0.0;
    double fSoundSpeed = 1500.0;      // m/s, the station's default sound speed

    // Whether the probe lies inside the pipe, where its echoes mean something.
    bool ProbeInside() const;
    // Distance from the probe to the first echo (wall, sediment or water surface) along
    // angleDeg, counted from the right towards the floor (90 = down).
    double EchoDistanceMm(double angleDeg, bool *hitSediment = nullptr) const;
    QByteArray Samples(int beamIndex, int beamsPerTurn, int sampleCount, int scanRadiusMm, double rollDeg) const;
};

#endif
