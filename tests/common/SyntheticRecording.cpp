/*
 * Fills g_SonarDoc's frame list with SyntheticFrame pipes, each given its distance and its contour
 * before insertion. Survey varies roll, echo and sediment with distance and locks the list per
 * frame. LongRun holds the lock for the whole build and empties the list first.
 */
#include "SyntheticRecording.h"

#include "CSonarModelDoc.h"
#include "SyntheticFrame.h"

#include <cmath>

void SyntheticRecording::Survey(float roll)
{
    for (int i = 0; i < 200; ++i) {
        const float distance = 0.4f * i;
        SyntheticPipe pipe;
        pipe.beamCount = 360;
        pipe.sampleCount = 200;
        pipe.scanRadius = 800;
        pipe.centre = QPointF(0.0, 8.0);
        pipe.radius = 80.0;
        // Roll sways by up to 15 degrees with a period of 14 pi, about 44 m.
        pipe.roll = roll + 15.0f * std::sin(distance / 7.0f);
        // The eighth power keeps the echo near 110 except around 10, 30, 50 and 70 m, where it
        // reaches 200.
        pipe.echo = static_cast<short>(110 + 90 * std::pow(std::sin(distance * 3.14159 / 20.0), 8));
        pipe.sedimentEcho = 240;
        if (distance >= 20.0f && distance <= 36.0f)
            SyntheticFrame::SetSedimentDepth(pipe, 15.0 + 45.0 * std::sin((distance - 20.0) * 3.14159 / 16.0));
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = distance;
        frame->CalcWallContour();
        frame->CalcWallMud(true, true);
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
}

void SyntheticRecording::LongRun(int frames, int beams, bool measureSediment)
{
    auto lock = g_SonarDoc.LockSonarVideo();
    // Checked under the lock, so a list of exactly that length is reused.
    if (g_SonarDoc.m_SonarVideo.SonarFrameCount() == frames)
        return;
    g_SonarDoc.m_SonarVideo.Release();
    for (int i = 0; i < frames; ++i) {
        SyntheticPipe pipe;
        pipe.beamCount = beams;
        pipe.sampleCount = 80;
        pipe.scanRadius = 1600;  // 10 mm per sample: the wall lies past the 80 mm blind zone
        pipe.centre = QPointF(0.0, 3.0);
        pipe.radius = 30.0;
        pipe.roll = 180.0f;
        pipe.echo = static_cast<short>(100 + i % 150);
        pipe.sedimentEcho = 250;
        const float distance = 0.05f * i;
        // Sediment lies where the distance modulo 10 m is under 3 m.
        if (std::fmod(distance, 10.0f) < 3.0f)
            SyntheticFrame::SetSedimentDepth(pipe, 20.0);
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = distance;
        frame->CalcWallContour();
        if (measureSediment)
            frame->CalcWallMud(true, true);
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
}
