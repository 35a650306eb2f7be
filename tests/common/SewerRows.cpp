#include "SewerRows.h"

#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const double kPi = 3.14159265358979323846;
const double kLoudest = 240.0;         // a wall square on at the reference distance
const double kReferenceMm = 150.0;     // nearer than this the head's gain holds echoes level
const double kFalloffPower = 0.6;      // what the head's time-varied gain leaves of the spreading loss
const double kBeamWidth = 1.8 * kPi / 180.0;  // a slanting beam's footprint spans this, so its echo is smeared
const double kPulseSamples = 3.0;      // the head shortens its pulse with the range
const double kMostSpreadMm = 60.0;     // however grazing the beam
const double kSquareIncidence = 0.94;  // within 20 degrees of square on, the echo comes back to the head again
const double kMultipleShare = 0.35;    // of the echo before, at each further bounce
const double kRingDownPeak = 255.0;
const double kSpikeChance = 0.0005;    // per sample: interference from the winch, the cable, the pumps
const double kFloorWindowShare = 0.1;  // of the radius, either side of the centre's vertical

double Falloff(double mm)
{
    return std::pow(kReferenceMm / std::max(mm, kReferenceMm), kFalloffPower);
}

// The amplitude of a speckled background: Rayleigh, of the given mean,
// drawn from a table of its quantiles (a logarithm per sample would make
// the rows cost more than the measure).
double Rayleigh(SewerDraws &draws, double mean)
{
    static const std::vector<double> quantiles = [] {
        std::vector<double> q(1024);
        for (size_t i = 0; i < q.size(); ++i)
            q[i] = std::sqrt(-2.0 * std::log(1.0 - (i + 0.5) / q.size()));
        return q;
    }();
    const double sigma = mean / std::sqrt(kPi / 2.0);
    return sigma * quantiles[draws.Next() & 1023u];
}
} // namespace

int SewerRows::KeptSamples(int headSamples, int soundSpeed)
{
    // The frame assembly's own arithmetic: the factor in single precision,
    // the count truncated.
    const float factor = 1400.0f / float(soundSpeed);
    return int(headSamples * factor);
}

SewerRows::SewerRows(const SewerTurn &turn, const SewerRowFaults &faults) : m_turn(turn), m_faults(faults)
{
    SewerDraws draws(faults.seed);
    // The transducer rings down to the background about 80 mm out, where
    // the station's wall search starts; a little past it on some heads.
    m_ringDownMm = draws.Uniform(20.0, 26.0);
    const int n = turn.Shape().beamCount;
    QVector<SewerEcho> echoes(n);
    for (int b = 0; b < n; ++b)
        echoes[b] = turn.Echo(b);
    const QVector<bool> noisy = NoisyBeams(echoes);
    const double lostFromDown = std::cos(faults.lostDownDegrees * kPi / 180.0);
    int floorBeams = 0;
    m_rows.reserve(n);
    for (int b = 0; b < n; ++b) {
        const bool lost = faults.lostDownDegrees > 0.0 && turn.BeamDirection(b).y() > lostFromDown;
        m_rows << Row(echoes[b], lost, noisy[b], draws);
        if (!lost && !noisy[b] && OnFloorNearVertical(b, echoes[b]))
            ++floorBeams;
    }
    m_floorSeen = floorBeams >= 3;
}

double SewerRows::ReachMm() const
{
    return m_turn.Shape().sampleCount * m_turn.MmPerSample();
}

bool SewerRows::OnFloorNearVertical(int beam, const SewerEcho &echo) const
{
    if (echo.surface != SewerEcho::Surface::Sediment && echo.surface != SewerEcho::Surface::Wall)
        return false;
    const QPointF at = m_turn.BeamDirection(beam) * echo.mm;
    const QPointF centre = m_turn.CentreMm();
    if (echo.surface == SewerEcho::Surface::Wall && at.y() <= centre.y())
        return false;
    const double mm = m_turn.MmPerSample();
    const int searchStart = CSonarWaveBeam::CalcFromIndexFor(m_turn.Shape().sampleCount, m_turn.ScanRadius());
    return std::fabs(at.x() - centre.x()) <= kFloorWindowShare * m_turn.Shape().diameter / 2.0
           && echo.mm >= (searchStart + 2) * mm && echo.mm < ReachMm() - 6 * mm;
}

QVector<bool> SewerRows::NoisyBeams(const QVector<SewerEcho> &echoes) const
{
    QVector<bool> noisy(echoes.size(), false);
    if (m_faults.noisyBeamsUnderCentre <= 0)
        return noisy;
    // The beams that meet the floor nearest below the centre.
    const QPointF centre = m_turn.CentreMm();
    QVector<int> order;
    for (int b = 0; b < echoes.size(); ++b) {
        if (m_turn.BeamDirection(b).y() > 0.0)
            order << b;
    }
    auto offVertical = [&](int b) { return std::fabs(m_turn.BeamDirection(b).x() * echoes[b].mm - centre.x()); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return offVertical(a) < offVertical(b); });
    for (int k = 0; k < std::min<int>(m_faults.noisyBeamsUnderCentre, order.size()); ++k)
        noisy[order[k]] = true;
    return noisy;
}

QVector<SewerRows::Echo> SewerRows::EchoesOf(const SewerEcho &echo, SewerDraws &draws) const
{
    double material = 1.0;
    double tailShare = 0.25;
    double tailMm = 12.0;
    switch (echo.surface) {
    case SewerEcho::Surface::Wall:
        break;
    case SewerEcho::Surface::Sediment:
        // Soft: a weaker surface and sound scattered back from within.
        material = 0.55;
        tailShare = 0.4;
        tailMm = 25.0;
        break;
    case SewerEcho::Surface::Water:
        material = 0.9;
        tailShare = 0.15;
        tailMm = 8.0;
        break;
    case SewerEcho::Surface::Opening:
        material = 0.7;
        break;
    }
    const double square = std::max(0.2, echo.incidence);
    const double slant = std::sqrt(1.0 - square * square) / square;
    const double spreadMm = std::min(kMostSpreadMm, echo.mm * kBeamWidth * slant);
    const double pulseMm = kPulseSamples * m_turn.MmPerSample();
    const double amplitude = kLoudest * Falloff(echo.mm) * material * (0.3 + 0.7 * square)
                             * draws.Uniform(0.7, 1.3) * pulseMm / (pulseMm + spreadMm);
    QVector<Echo> echoes{{echo.mm, amplitude, spreadMm, tailShare, tailMm}};
    if (echo.incidence > kSquareIncidence) {
        double bounced = amplitude;
        for (int k = 2; k <= 3; ++k) {
            bounced *= kMultipleShare * Falloff(k * echo.mm) / Falloff((k - 1) * echo.mm);
            echoes << Echo{k * echo.mm, bounced, spreadMm, tailShare, tailMm};
        }
    }
    return echoes;
}

void SewerRows::AddEcho(std::vector<double> &row, const Echo &echo, SewerDraws &draws) const
{
    const double mm = m_turn.MmPerSample();
    const double from = echo.mm - echo.spreadMm / 2.0;
    const double to = echo.mm + echo.spreadMm / 2.0 + kPulseSamples * mm;
    for (int k = std::max(0, int(std::floor(from / mm))); k < int(row.size()); ++k) {
        const double d = k * mm;
        double value = 0.0;
        if (d < from)
            value = echo.amplitude * (1.0 - (from - d) / mm);
        else if (d <= to)
            value = echo.amplitude * draws.Uniform(0.75, 1.25);
        else
            value = echo.tailShare * echo.amplitude * std::exp(-(d - to) / echo.tailMm) * draws.Uniform(0.75, 1.25);
        if (d > to && value < 0.3)
            break;
        row[k] += std::max(0.0, value);
    }
}

QVector<qint16> SewerRows::Row(const SewerEcho &echo, bool lost, bool noisy, SewerDraws &draws) const
{
    const int n = m_turn.Shape().sampleCount;
    const double mm = m_turn.MmPerSample();
    const double reach = ReachMm();
    const double ringDownMm = m_ringDownMm * draws.Uniform(0.95, 1.05);
    const quint32 spikeBelow = quint32(kSpikeChance * 4294967296.0);
    std::vector<double> row(n);
    double *at = row.data();
    for (int k = 0; k < n; ++k) {
        const double d = k * mm;
        // The head's gain rises with range, and the background with it.
        at[k] = Rayleigh(draws, m_faults.noiseLevel * (1.0 + 0.5 * d / reach));
        if (d < 10.0 * ringDownMm)
            at[k] += kRingDownPeak * std::exp(-d / ringDownMm);
        if (draws.Next() < spikeBelow)
            at[k] += draws.Uniform(15.0, 45.0);
    }
    // Interference as strong as this drowns the echo now and then.
    const bool heard = !lost && !(noisy && draws.Half()) && echo.mm < reach;
    double loudest = 0.0;
    if (heard) {
        for (const Echo &e : EchoesOf(echo, draws)) {
            AddEcho(row, e, draws);
            loudest = std::max(loudest, e.amplitude);
        }
    }
    if (noisy) {
        const int searchStart = CSonarWaveBeam::CalcFromIndexFor(n, m_turn.ScanRadius());
        const int length = 3 + draws.Pick(6);
        const int burstFrom = searchStart + draws.Pick(std::max(1, n - searchStart - length - 6));
        const double burst = std::max(60.0, 1.5 * loudest) * draws.Uniform(1.0, 1.5);
        for (int k = burstFrom; k < std::min(n, burstFrom + length); ++k)
            at[k] += burst * draws.Uniform(0.8, 1.2);
    }
    QVector<qint16> samples(n);
    qint16 *out = samples.data();
    for (int k = 0; k < n; ++k)
        out[k] = qint16(std::clamp(int(at[k] + 0.5), 0, 255));
    return samples;
}

std::unique_ptr<CSonarFrame> SewerRows::Build() const
{
    std::unique_ptr<CSonarFrame> frame = m_turn.Build();
    frame->nSonicVelocity = kSoundSpeed;
    const int n = m_turn.Shape().sampleCount;
    const int from = CSonarWaveBeam::CalcFromIndexFor(n, m_turn.ScanRadius());
    for (int b = 0; b < m_rows.size(); ++b) {
        CSonarWaveBeam row(n, m_rows[b].constData());
        row.nWaveBeamIndex = b;
        CSonarWaveBeam *beam = frame->WaveBeam(b);
        beam->Copy(&row);
        beam->ReCalc(from);
    }
    return frame;
}
