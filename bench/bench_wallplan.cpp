// One repaint of the wall plan over a 2,000-frame recording at the size the
// main dialog gives it, the way the main dialog repaints it after every live
// frame; and the panel's whole refresh (range, distance strip, plan).
#include "CSonarModelDoc.h"
#include "QtBenchmarkMain.h"
#include "SyntheticFrame.h"
#include "WallPlanDlg.h"
#include "WallPlanView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>

namespace {
const int kFrames = 2000;
const QSize kPlanSize(400, 900);

// 360 beams per frame with the contour found; short beams, as only the
// sample at the wall is read. Sediment every 10 m makes the colours vary
// along each band.
void RecordPipe()
{
    auto lock = g_SonarDoc.LockSonarVideo();
    if (g_SonarDoc.m_SonarVideo.SonarFrameCount() == kFrames)
        return;
    g_SonarDoc.m_SonarVideo.Release();
    for (int i = 0; i < kFrames; ++i) {
        SyntheticPipe pipe;
        pipe.sampleCount = 80;
        pipe.scanRadius = 1600;  // 10 mm per sample: the wall lies past the 80 mm blind zone
        pipe.centre = QPointF(0.0, 3.0);
        pipe.radius = 30.0;
        pipe.roll = 180.0f;
        pipe.echo = static_cast<short>(100 + i % 150);
        pipe.sedimentEcho = 250;
        const float distance = 0.05f * i;
        if (std::fmod(distance, 10.0f) < 3.0f)
            SyntheticFrame::SetSedimentDepth(pipe, 20.0);
        CSonarFrame *frame = SyntheticFrame::Build(pipe);
        frame->fDistance = distance;
        frame->CalcWallContour();
        g_SonarDoc.m_SonarVideo.InsertFrame(frame, false);
    }
    g_SonarDoc.m_VideoParam.nCurFrameIndex = kFrames / 2;
}

void BM_PlanRepaint(benchmark::State &state)
{
    RecordPipe();
    WallPlanView view;
    view.resize(kPlanSize);
    view.SetYRange(0.0f, 104.0f);
    QImage target(kPlanSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PlanRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanelRefresh(benchmark::State &state)
{
    RecordPipe();
    WallPlanDlg panel;
    panel.resize(kPlanSize.width() + 66, kPlanSize.height() + 74);  // the plan itself at 400 x 900
    QImage target(panel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel.UpdateGraph();
        panel.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv);
}
