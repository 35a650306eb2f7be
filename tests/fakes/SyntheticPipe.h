#ifndef SYNTHETICPIPE_H
#define SYNTHETICPIPE_H

#include <QByteArray>

// Echo profiles a sonar head would record inside a round pipe with a flat
// layer of sediment on its floor. Beam 0 looks straight up and the beams go
// round clockwise; a rolled head sees the pipe turned the other way.
// One sample spans range / 2 / n millimetres, as the station reads them.
class SyntheticPipe
{
public:
    double fPipeRadiusMm = 600.0;
    double fSedimentDepthMm = 150.0;  // measured up from the pipe floor
    double fProbeOffsetXMm = 0.0;     // probe position from the pipe axis
    double fProbeOffsetYMm = 0.0;

    // Distance from the probe to the first echo (wall or sediment) along a
    // beam whose direction is angleDeg clockwise from straight up.
    double EchoDistanceMm(double angleDeg, bool *hitSediment = nullptr) const;
    QByteArray Samples(int beamIndex, int beamsPerTurn, int sampleCount, int scanRadiusMm, double rollDeg) const;
};

#endif
