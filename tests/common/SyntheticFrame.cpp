/*
 * Builds frames of a round pipe in sample units for tests. WallDistance ray-casts each beam
 * against the circle and the level sediment and water planes. Fill writes a three-sample echo at
 * that distance on a flat background and has each beam find its wall from the search start. The
 * sediment helpers convert between sedimentY and a depth or chord width in mm. Speckle adds seeded
 * noise to a built frame and has every beam search again.
 */
#include "SyntheticFrame.h"

#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
}

double SyntheticFrame::BeamAngleDegrees(const SyntheticPipe &pipe, int beam)
{
    return beam * 360.0 / pipe.beamCount + 90.0 - pipe.roll;
}

double SyntheticFrame::MmPerSample(const SyntheticPipe &pipe)
{
    return pipe.scanRadius / 2.0 / pipe.sampleCount;
}

double SyntheticFrame::WallDistance(const SyntheticPipe &pipe, int beam)
{
    const double a = BeamAngleDegrees(pipe, beam) * kPi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    // Ray from the head (inside the pipe) to the circle: the far root.
    const double along = ux * pipe.centre.x() + uy * pipe.centre.y();
    const double c2 = pipe.centre.x() * pipe.centre.x() + pipe.centre.y() * pipe.centre.y();
    // From |t u - c| = radius, the far root; the default pipe's beam 0 has along 40 and |c|^2
    // 2500, so t = 40 + sqrt(21600), about 187 samples.
    double t = along + std::sqrt(along * along - c2 + pipe.radius * pipe.radius);
    if (pipe.sediment && uy > 0.0 && pipe.sedimentY > 0.0)
        t = std::min(t, pipe.sedimentY / uy);
    if (pipe.water && uy < 0.0 && pipe.waterY < 0.0)
        t = std::min(t, pipe.waterY / uy);
    return t;
}

bool SyntheticFrame::HitsSediment(const SyntheticPipe &pipe, int beam)
{
    SyntheticPipe bare = pipe;
    bare.sediment = false;
    // The bare copy keeps the water, so a beam stopped by water first is not a sediment hit.
    return pipe.sediment && WallDistance(pipe, beam) < WallDistance(bare, beam);
}

QPointF SyntheticFrame::CentreIndex(const SyntheticPipe &pipe)
{
    double deg = std::atan2(pipe.centre.y(), pipe.centre.x()) * 180.0 / kPi;
    // Inverts BeamAngleDegrees and wraps into 0..beamCount: centre (-30, 40), 360 beams and no
    // roll give beam 36.87 at 50 samples.
    double beam = (deg - 90.0 + pipe.roll) * pipe.beamCount / 360.0;
    beam = std::fmod(beam, pipe.beamCount);
    if (beam < 0)
        beam += pipe.beamCount;
    return QPointF(beam, std::hypot(pipe.centre.x(), pipe.centre.y()));
}

double SyntheticFrame::SedimentDepthMm(const SyntheticPipe &pipe)
{
    // The bottom lies at centre.y + radius: the default pipe with sedimentY 160 gives (190 - 160)
    // * 2 = 60 mm.
    return (pipe.centre.y() + pipe.radius - pipe.sedimentY) * MmPerSample(pipe);
}

double SyntheticFrame::SedimentWidthMm(const SyntheticPipe &pipe)
{
    const double h = pipe.sedimentY - pipe.centre.y();
    return 2.0 * std::sqrt(pipe.radius * pipe.radius - h * h) * MmPerSample(pipe);
}

void SyntheticFrame::SetSedimentDepth(SyntheticPipe &pipe, double depthMm)
{
    pipe.sediment = true;
    pipe.sedimentY = pipe.centre.y() + pipe.radius - depthMm / MmPerSample(pipe);
}

void SyntheticFrame::Fill(CSonarFrame &frame, const SyntheticPipe &pipe)
{
    frame.nScanRadius = pipe.scanRadius;
    frame.fProbeCorner = pipe.roll;
    // 300 samples across at 2 mm per sample gives 600.
    frame.nPipeDiameter = static_cast<int>(std::lround(2.0 * pipe.radius * MmPerSample(pipe)));
    const int from = CSonarWaveBeam::CalcFromIndexFor(pipe.sampleCount, pipe.scanRadius);
    QVector<qint16> samples(pipe.sampleCount);
    for (int b = 0; b < pipe.beamCount; ++b) {
        // One buffer serves every beam, so it is refilled first.
        samples.fill(pipe.background);
        // One sharp peak with shoulders: the head's echo of a hard wall.
        const int wall = static_cast<int>(std::lround(WallDistance(pipe, b)));
        const short echo = pipe.sedimentEcho >= 0 && HitsSediment(pipe, b) ? pipe.sedimentEcho : pipe.echo;
        for (int k = -1; k <= 1; ++k) {
            const int i = wall + k;
            if (i >= 0 && i < pipe.sampleCount)
                samples[i] = static_cast<qint16>(k == 0 ? echo : echo / 2);
        }
        auto *beam = new CSonarWaveBeam(pipe.sampleCount, samples.constData());
        beam->nWaveBeamIndex = b;
        beam->nWaveBeamDip = b * 360 / pipe.beamCount;
        beam->ReCalc(from);
        frame.InsertWaveBeam(beam);
    }
}

CSonarFrame *SyntheticFrame::Build(const SyntheticPipe &pipe)
{
    auto *frame = new CSonarFrame();
    Fill(*frame, pipe);
    return frame;
}

void SyntheticFrame::Speckle(CSonarFrame &frame, quint32 seed, int top)
{
    for (int i = 0; i < frame.WaveBeamCount(); ++i) {
        CSonarWaveBeam *beam = frame.WaveBeam(i);
        QVector<qint16> samples(beam->Data(), beam->Data() + beam->SampleCount());
        for (qint16 &v : samples) {
            // The seed carries across samples and beams, so beams differ; top must be positive,
            // and sums stop at 32767.
            seed = seed * 1103515245u + 12345u;
            v = static_cast<qint16>(std::min(32767, v + static_cast<int>((seed >> 16) % static_cast<quint32>(top))));
        }
        CSonarWaveBeam fresh(samples.size(), samples.constData());
        beam->Copy(&fresh);
        // Wall and minimum found again, as the live assembly finds them.
        beam->ReCalc(CSonarWaveBeam::CalcFromIndexFor(beam->SampleCount(), frame.nScanRadius));
    }
}
