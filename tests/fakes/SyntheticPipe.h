#ifndef SYNTHETICPIPE_H
#define SYNTHETICPIPE_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Echo profiles a sonar head would record inside a pipe with a flat
// layer of sediment on its floor and, when the pipe runs part full, a water
// surface above the head, laid out as the station draws them: beam i
// of N looks along i * 360 / N + 90 - roll degrees, counted from the right
// towards the floor, so an upright head's beam 0 looks straight down.
// The pipe stays upright whatever the roll: the bore is round, or squashed
// into an upright ellipse by its ovality, and openings in its wall let
// beams read past it.
// The head samples as if sound travelled at 1400 m/s: its n samples reach
// the range at that speed. In water of fSoundSpeed the station keeps the
// first n x 1400 / speed of them for the range, so one sample spans
// range / 2 / n x speed / 1400 millimetres, and so they are laid out here.
// Nothing past the range echoes.
class SyntheticPipe
{
public:
    // A gap in the wall (a lateral, a manhole shaft, an open joint): beams
    // that meet the wall inside it echo from its far side instead.
    struct Opening
    {
        // Its centre as on a clock seen along the pipe: 12 the crown,
        // 3 the right, 6 the invert, 9 the left; fractions allowed.
        double fClock = 12.0;
        double fSpanDeg = 0.0;  // of the wall, seen from the pipe's axis
        double fFactor = 1.0;   // the far side's distance over the wall's
    };

    double fPipeRadiusMm = 600.0;     // nominal: half the diameter of the round bore
    // A squashed bore: the horizontal diameter is longer and the vertical
    // one shorter than the nominal diameter, each by half this percentage
    // of it.
    double fOvalityPercent = 0.0;
    double fSedimentDepthMm = 150.0;  // measured up from the pipe floor
    double fProbeOffsetXMm = 0.0;     // probe position from the pipe axis: to the right
    double fProbeOffsetYMm = 0.0;     // and upwards
    // Height of the water surface above the pipe floor; 0 or less: the
    // pipe runs full. The head under it sees the surface from below.
    double fWaterLevelMm = 0.0;
    double fSoundSpeed = 1500.0;      // m/s, the station's default sound speed
    // A head pitched up or down along the pipe scans a plane that cuts the
    // bore at this angle: every height in its section is 1 / cos as tall,
    // widths unchanged.
    double fDipDeg = 0.0;
    // Where openings overlap, the first one listed decides.
    QVector<Opening> vecOpenings;
    // Beams the head sends into one of these hear nothing but noise (a
    // soft floor, a transducer fault): each is a clock position seen from
    // the head along the pipe, fClock, and fSpanDeg of the turn around it.
    QVector<Opening> vecLostEchoes;

    // Whether the probe lies inside the pipe, where its echoes mean something.
    bool ProbeInside() const;
    // Whether the head lies above the sediment surface: buried, it would
    // hear nothing a station could measure.
    bool ProbeAboveSediment() const;
    // Empty when the head can scan this pipe; else why not, to tell the
    // person running the fake.
    QString WhyHeadCannotScan() const;
    // Distance from the probe to the first echo (wall, sediment, water
    // surface or an opening's far side) along angleDeg, counted from the
    // right towards the floor (90 = down).
    double EchoDistanceMm(double angleDeg, bool *hitSediment = nullptr) const;
    QByteArray Samples(int beamIndex, int beamsPerTurn, int sampleCount, int scanRadiusMm, double rollDeg) const;

    // The fake's own forms: an opening as "CLOCK:DEG:FACTOR" (for example
    // "2:15:1.4"), an ovality as a plain percentage. On false, error says
    // what is wrong with the text.
    static bool ParseOpening(const QString &text, Opening *opening, QString *error);
    static bool ParseOvality(const QString &text, double *percent, QString *error);
    // Lost echoes as "CLOCK:DEG" (for example "6:30": the 30 degrees of
    // the turn around straight down); fFactor is left at 1.
    static bool ParseLostEchoes(const QString &text, Opening *lost, QString *error);
    // A pitch of the head in degrees, less than 90 either way.
    static bool ParseDip(const QString &text, double *degrees, QString *error);

private:
    double HalfWidthMm() const;
    double HalfHeightMm() const;
    double FloorYMm() const;
    double WallDistanceMm(double ux, double uy) const;
    bool EchoLost(double angleDeg) const;
    double OpeningFactor(double wallXMm, double wallYMm) const;
};

#endif
