#include "SyntheticPipe.h"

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
} // namespace

double SyntheticPipe::EchoDistanceMm(double angleDeg, bool *hitSediment) const
{
    const double a = angleDeg * Pi / 180.0;
    // y up from the pipe axis; the angle turns from +x towards the floor.
    const double ux = std::cos(a);
    const double uy = -std::sin(a);
    const double px = fProbeOffsetXMm;
    const double py = fProbeOffsetYMm;
    // |p + t u| = R, the positive root (the probe is inside the pipe).
    const double b = px * ux + py * uy;
    const double c = px * px + py * py - fPipeRadiusMm * fPipeRadiusMm;
    double t = -b + std::sqrt(qMax(0.0, b * b - c));
    bool sediment = false;
    const double surfaceY = -fPipeRadiusMm + fSedimentDepthMm;
    if (fSedimentDepthMm > 0 && uy < 0 && py > surfaceY) {
        const double ts = (surfaceY - py) / uy;
        if (ts > 0 && ts < t) {
            t = ts;
            sediment = true;
        }
    }
    const double waterY = -fPipeRadiusMm + fWaterLevelMm;
    if (fWaterLevelMm > 0 && uy > 0 && py < waterY)
        t = qMin(t, (waterY - py) / uy);
    if (hitSediment)
        *hitSediment = sediment;
    return t;
}

bool SyntheticPipe::ProbeInside() const
{
    return std::hypot(fProbeOffsetXMm, fProbeOffsetYMm) < fPipeRadiusMm;
}

QByteArray SyntheticPipe::Samples(int beamIndex, int beamsPerTurn, int sampleCount, int scanRadiusMm,
                                  double rollDeg) const
{
    QByteArray samples(qMax(0, sampleCount), '\0');
    if (sampleCount <= 0 || beamsPerTurn <= 0)
        return samples;
    const double angle = 360.0 * beamIndex / beamsPerTurn + 90.0 - rollDeg;
    bool sediment = false;
    const double distance = EchoDistanceMm(angle, &sediment);
    const double mmPerSample =
        (scanRadiusMm > 0 ? scanRadiusMm / 2.0 / sampleCount : 1.0) * fSoundSpeed / kSampledSoundSpeed;
    const double echoAt = distance / mmPerSample;
    const int peak = sediment ? SedimentAmplitude : WallAmplitude;
    for (int k = 0; k < sampleCount; ++k) {
        const double d = (k - echoAt) / EchoWidthSamples;
        double value = Noise(beamIndex, k) + peak * std::exp(-d * d);
        // Behind the echo the wall or the sediment still rings faintly.
        if (k > echoAt)
            value += 40.0 * std::exp(-(k - echoAt) / 30.0);
        samples[k] = char(qBound(0, int(value), 255));
    }
    return samples;
}
