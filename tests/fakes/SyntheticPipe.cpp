#include "SyntheticPipe.h"

#include <QStringList>

#include <cmath>

namespace {
const double Pi = 3.14159265358979323846;
const int WallAmplitude = 220;
const int SedimentAmplitude = 150;
const int NoiseAmplitude = 12;
const double EchoWidthSamples = 2.5;
const double kSampledSoundSpeed = 1400.0;  // m/s the head's sampling assumes

// Cheap repeatable noise, so a turn looks the same on every run.
int Noise(int beam, int sample)
{
    quint32 h = quint32(beam) * 2654435761u ^ quint32(sample) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % NoiseAmplitude);
}

const double DegreesPerHour = 30.0;  // of a clock face

// Where a point lies around the pipe's axis, in degrees clockwise from the
// crown as seen along the pipe: 0 up to 360.
double ClockDegrees(double xMm, double yMm)
{
    const double deg = std::atan2(xMm, yMm) * 180.0 / Pi;
    return deg < 0 ? deg + 360.0 : deg;
}

// 0 up to 180, either way round.
double DegreesApart(double aDeg, double bDeg)
{
    const double d = std::fmod(std::abs(aDeg - bDeg), 360.0);
    return qMin(d, 360.0 - d);
}

// Exactly `count` finite numbers separated by colons.
bool ReadNumbers(const QString &text, int count, double *values)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = parts.size() == count;
    for (int i = 0; ok && i < count; ++i) {
        values[i] = parts.at(i).toDouble(&ok);
        ok = ok && std::isfinite(values[i]);
    }
    return ok;
}

bool Refuse(QString *error, const char *why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}
} // namespace

double SyntheticPipe::HalfWidthMm() const
{
    return fPipeRadiusMm * (1.0 + fOvalityPercent / 200.0);
}

double SyntheticPipe::HalfHeightMm() const
{
    return fPipeRadiusMm * (1.0 - fOvalityPercent / 200.0);
}

double SyntheticPipe::FloorYMm() const
{
    return -HalfHeightMm();
}

double SyntheticPipe::WallDistanceMm(double ux, double uy) const
{
    // p + t u on (x / a)^2 + (y / b)^2 = 1: A t^2 + 2 B t + C = 0 with C < 0
    // while the probe is inside, so the positive root is the wall ahead.
    const double a2 = HalfWidthMm() * HalfWidthMm();
    const double b2 = HalfHeightMm() * HalfHeightMm();
    const double px = fProbeOffsetXMm;
    const double py = fProbeOffsetYMm;
    const double qa = ux * ux / a2 + uy * uy / b2;
    const double qb = px * ux / a2 + py * uy / b2;
    const double qc = px * px / a2 + py * py / b2 - 1.0;
    return (-qb + std::sqrt(qMax(0.0, qb * qb - qa * qc))) / qa;
}

double SyntheticPipe::OpeningFactor(double wallXMm, double wallYMm) const
{
    const double clockDeg = ClockDegrees(wallXMm, wallYMm);
    for (const Opening &opening : vecOpenings) {
        if (DegreesApart(clockDeg, opening.fClock * DegreesPerHour) <= opening.fSpanDeg / 2.0)
            return opening.fFactor;
    }
    return 1.0;
}

double SyntheticPipe::EchoDistanceMm(double angleDeg, bool *hitSediment) const
{
    const double a = angleDeg * Pi / 180.0;
    // y up from the pipe axis; the angle turns from +x towards the floor.
    // The scan plane is tilted by the dip about the level across the pipe:
    // a step along the beam rises only cos(dip) of it in the bore's section
    // (the rest runs along the pipe), so uy is not of unit length with ux.
    const double ux = std::cos(a);
    const double uy = -std::sin(a) * std::cos(fDipDeg * Pi / 180.0);
    const double px = fProbeOffsetXMm;
    const double py = fProbeOffsetYMm;
    const double wall = WallDistanceMm(ux, uy);
    double t = wall * OpeningFactor(px + wall * ux, py + wall * uy);
    // The surfaces lie inside the pipe: only before the wall do they hide it
    // (and an opening in it).
    bool sediment = false;
    const double surfaceY = FloorYMm() + fSedimentDepthMm;
    if (fSedimentDepthMm > 0 && uy < 0 && py > surfaceY) {
        const double ts = (surfaceY - py) / uy;
        if (ts > 0 && ts < wall) {
            t = ts;
            sediment = true;
        }
    }
    const double waterY = FloorYMm() + fWaterLevelMm;
    if (fWaterLevelMm > 0 && uy > 0 && py < waterY && (waterY - py) / uy < wall)
        t = (waterY - py) / uy;
    if (hitSediment)
        *hitSediment = sediment;
    return t;
}

bool SyntheticPipe::EchoLost(double angleDeg) const
{
    // The beam's angle runs from the right (3 o'clock) towards the floor.
    const double clockDeg = angleDeg + 90.0;
    for (const Opening &lost : vecLostEchoes) {
        if (DegreesApart(clockDeg, lost.fClock * DegreesPerHour) <= lost.fSpanDeg / 2.0)
            return true;
    }
    return false;
}

bool SyntheticPipe::ProbeInside() const
{
    if (HalfWidthMm() <= 0 || HalfHeightMm() <= 0)
        return false;
    return std::hypot(fProbeOffsetXMm / HalfWidthMm(), fProbeOffsetYMm / HalfHeightMm()) < 1.0;
}

bool SyntheticPipe::ProbeAboveSediment() const
{
    return fSedimentDepthMm <= 0 || fProbeOffsetYMm > FloorYMm() + fSedimentDepthMm;
}

QString SyntheticPipe::WhyHeadCannotScan() const
{
    if (!ProbeInside())
        return QStringLiteral("the head must lie inside the pipe: its position within the bore");
    if (!ProbeAboveSediment())
        return QStringLiteral("the head lies in the sediment (%1 mm deep, its surface %2 mm below the pipe "
                              "axis, the head %3 mm): it must lie above the sediment surface")
            .arg(fSedimentDepthMm)
            .arg(-(FloorYMm() + fSedimentDepthMm))
            .arg(-fProbeOffsetYMm);
    return QString();
}

QByteArray SyntheticPipe::Samples(int beamIndex, int beamsPerTurn, int sampleCount, int scanRadiusMm,
                                  double rollDeg) const
{
    QByteArray samples(qMax(0, sampleCount), '\0');
    if (sampleCount <= 0 || beamsPerTurn <= 0)
        return samples;
    const double angle = 360.0 * beamIndex / beamsPerTurn + 90.0 - rollDeg;
    if (EchoLost(angle)) {
        for (int k = 0; k < sampleCount; ++k)
            samples[k] = char(Noise(beamIndex, k));
        return samples;
    }
    bool sediment = false;
    const double distance = EchoDistanceMm(angle, &sediment);
    const double mmPerSample =
        (scanRadiusMm > 0 ? scanRadiusMm / 2.0 / sampleCount : 1.0) * fSoundSpeed / kSampledSoundSpeed;
    const double echoAt = distance / mmPerSample;
    // The first n x 1400 / speed samples span the range; an echo from past
    // it (a lateral's far side, a wall the range falls short of) comes too
    // late to be heard.
    const bool heard = echoAt <= sampleCount * kSampledSoundSpeed / fSoundSpeed;
    const int peak = !heard ? 0 : sediment ? SedimentAmplitude : WallAmplitude;
    for (int k = 0; k < sampleCount; ++k) {
        const double d = (k - echoAt) / EchoWidthSamples;
        double value = Noise(beamIndex, k) + peak * std::exp(-d * d);
        // Behind the echo the wall or the sediment still rings faintly.
        if (heard && k > echoAt)
            value += 40.0 * std::exp(-(k - echoAt) / 30.0);
        samples[k] = char(qBound(0, int(value), 255));
    }
    return samples;
}

bool SyntheticPipe::ParseOpening(const QString &text, Opening *opening, QString *error)
{
    double values[3] = {};
    if (!ReadNumbers(text, 3, values))
        return Refuse(error, "an opening is CLOCK:DEG:FACTOR, three numbers, for example 2:15:1.4");
    if (values[0] < 0.0 || values[0] > 12.0)
        return Refuse(error, "the opening's CLOCK must lie from 0 to 12 (12: the crown, 3: the right, 6: the invert)");
    if (values[1] <= 0.0 || values[1] > 360.0)
        return Refuse(error, "the opening's DEG must be more than 0 and at most 360");
    if (values[2] <= 1.0)
        return Refuse(error, "the opening's FACTOR must be more than 1: its far side lies beyond the wall");
    if (opening)
        *opening = Opening{values[0], values[1], values[2]};
    return true;
}

bool SyntheticPipe::ParseOvality(const QString &text, double *percent, QString *error)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // At 100 % the bore would be flat.
    if (!ok || !std::isfinite(value) || value < 0.0 || value >= 100.0)
        return Refuse(error, "the ovality is a percentage of the diameter, from 0 up to but not including 100");
    if (percent)
        *percent = value;
    return true;
}

bool SyntheticPipe::ParseLostEchoes(const QString &text, Opening *lost, QString *error)
{
    double values[2] = {};
    if (!ReadNumbers(text, 2, values))
        return Refuse(error, "lost echoes are CLOCK:DEG, two numbers, for example 6:30");
    if (values[0] < 0.0 || values[0] > 12.0)
        return Refuse(error, "the lost echoes' CLOCK must lie from 0 to 12 (12: up, 3: the right, 6: down)");
    if (values[1] <= 0.0 || values[1] > 360.0)
        return Refuse(error, "the lost echoes' DEG must be more than 0 and at most 360");
    if (lost)
        *lost = Opening{values[0], values[1], 1.0};
    return true;
}

bool SyntheticPipe::ParseDip(const QString &text, double *degrees, QString *error)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // At 90 degrees the head would scan along the pipe, not across it.
    if (!ok || !std::isfinite(value) || std::abs(value) >= 90.0)
        return Refuse(error, "the dip is an angle in degrees, more than -90 and less than 90");
    if (degrees)
        *degrees = value;
    return true;
}
