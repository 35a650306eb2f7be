// One repaint of the wall plan over a 2,000-frame recording at the size the
// main dialog gives it, the way the main dialog repaints it after every live
// frame; and the panel's whole refresh (range, distance strip, plan).
#include "CSonarModelDoc.h"
#include "QtBenchmarkMain.h"
#include "SyntheticRecording.h"
#include "WallPlanDlg.h"
#include "WallPlanView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>


namespace {
const int kFrames = 2000;
const QSize kPlanSize(400, 900);

void RecordPipe()
{
    SyntheticRecording::LongRun(kFrames, 360, false);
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
