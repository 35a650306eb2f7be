// One repaint of the wall plan over a 2,000-frame recording of a rolling
// head at the size the main dialog gives it, the way the main dialog
// repaints it after every live frame; and the panel's whole refresh (range,
// distance strip, plan).
//
// The anchor, run in the same iteration: the picture the repaint made,
// drawn once more onto a target of the same size with one drawImage, the
// least a repaint of that size does. The ratios are printed at the end.
#include "BenchFigures.h"
#include "CSonarModelDoc.h"
#include "QtBenchmarkMain.h"
#include "RollingSurvey.h"
#include "WallPlanDlg.h"
#include "WallPlanView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>

namespace {
const int kFrames = 2000;
const int kBeams = 360;
const int kSamples = 80;
const QSize kPlanSize(400, 900);

void RecordPipe()
{
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        if (g_SonarDoc.m_SonarVideo.SonarFrameCount() != kFrames) {
            g_SonarDoc.m_SonarVideo.Release();
            for (int n = 0; n < kFrames; ++n)
                g_SonarDoc.m_SonarVideo.InsertFrame(RollingSurvey::Frame(n, kBeams, kSamples), false);
        }
    }
    g_SonarDoc.m_VideoParam.nCurFrameIndex = kFrames / 2;
}

// The anchor: what the repaint made, drawn again in one call.
BenchFigures::Times DrawImageOnce(const QImage &picture, QImage &target)
{
    BenchFigures::Clock clock;
    QPainter painter(&target);
    painter.drawImage(0, 0, picture);
    painter.end();
    benchmark::DoNotOptimize(target.bits());
    return clock.Elapsed();
}

template <typename Repaint>
void Measure(benchmark::State &state, const char *name, const QSize &size, Repaint repaint)
{
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    QImage copy(size, QImage::Format_ARGB32_Premultiplied);
    BenchFigures::Ratios &ratios =
        BenchFigures::Named(std::string(name) + ", 2,000 frames", name, "one drawImage of the same picture");
    for (auto _ : state) {
        BenchFigures::Clock clock;
        repaint(target);
        benchmark::DoNotOptimize(target.bits());
        const BenchFigures::Times repainted = clock.Elapsed();
        state.SetIterationTime(repainted.wall);
        ratios.Add(repainted, DrawImageOnce(target, copy));
    }
    state.counters["x_anchor"] = ratios.MedianWall();
}

void BM_PlanRepaint(benchmark::State &state)
{
    RecordPipe();
    WallPlanView view;
    view.resize(kPlanSize);
    view.SetYRange(0.0f, 104.0f);
    Measure(state, "plan repaint", kPlanSize, [&](QImage &target) { view.render(&target); });
}
BENCHMARK(BM_PlanRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PanelRefresh(benchmark::State &state)
{
    RecordPipe();
    WallPlanDlg panel;
    panel.resize(kPlanSize.width() + 66, kPlanSize.height() + 74);  // the plan itself at 400 x 900
    Measure(state, "panel refresh", panel.size(), [&](QImage &target) {
        panel.UpdateGraph();
        panel.render(&target);
    });
}
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMillisecond)->UseManualTime();
}

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv);
}
