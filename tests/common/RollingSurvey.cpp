#include "RollingSurvey.h"

#include "CSonarFrame.h"
#include "SyntheticFrame.h"

#include <cmath>

float RollingSurvey::Roll(int n)
{
    // A slow twist of the cable with a quicker sway on it, within ±9°.
    const double degrees = 7.0 * std::sin(n / 23.0) + 2.0 * std::sin(n / 3.7);
    const int raw = static_cast<int>(std::lround(degrees * 32768.0 / 180.0));
    return static_cast<float>(raw / 32768.0 * 180.0);
}

CSonarFrame *RollingSurvey::Frame(int n, int beams, int samples)
{
    SyntheticPipe pipe;
    pipe.beamCount = beams;
    pipe.sampleCount = samples;
    pipe.roll = Roll(n);
    pipe.radius = 0.36 * samples;
    pipe.centre = QPointF(-0.06 * samples + 4.0 * std::sin(n / 17.0), 0.08 * samples + 3.0 * std::cos(n / 29.0));
    pipe.background = 5;
    // The wall echoes far above the colour map's top, as a hard wall does.
    pipe.echo = 2500;
    if (n % 200 > 120)
        SyntheticFrame::SetSedimentDepth(pipe, 0.25 * samples * SyntheticFrame::MmPerSample(pipe));
    CSonarFrame *frame = SyntheticFrame::Build(pipe);
    // Turbid water: weak echoes of one or two digits everywhere.
    SyntheticFrame::Speckle(*frame, static_cast<quint32>(n) + 1u, 60);
    frame->fDistance = 0.05f * static_cast<float>(n);
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    return frame;
}
