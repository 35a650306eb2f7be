// One scene of the 3D pipe over a 2,000-frame, 400-beam recording at the
// report's 1024 x 768, in line and in fill mode, drawn to the end
// (glFinish) by the renderer at hand: Mesa's software renderer under Xvfb.
// Also the report's capture, which draws the scene once more offscreen and
// reads it back. Run under xvfb-run.
#include "CSonarModelDoc.h"
#include "Pipe3DModelView.h"
#include "SyntheticRecording.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTest>


namespace {
const int kFrames = 2000;
const int kBeams = 400;
const QSize kReportSize(1024, 768);

void RecordPipe()
{
    SyntheticRecording::LongRun(kFrames, kBeams, true);
}

class BenchView : public Pipe3DModelView
{
public:
    using Pipe3DModelView::paintGL;
};

void Scene(benchmark::State &state, int mode)
{
    RecordPipe();
    BenchView view;
    view.setGeometry(QRect(QPoint(0, 0), kReportSize));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was never shown");
        return;
    }
    view.SetDrawMode(mode);
    view.makeCurrent();
    for (auto _ : state) {
        view.paintGL();
        glFinish();
    }
    state.counters["vertices"] = 2.0 * kBeams * (kFrames - 1);
}

void BM_SceneLines(benchmark::State &state)
{
    Scene(state, GL_LINE);
}
BENCHMARK(BM_SceneLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneFill(benchmark::State &state)
{
    Scene(state, GL_FILL);
}
BENCHMARK(BM_SceneFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportCapture(benchmark::State &state)
{
    RecordPipe();
    Pipe3DModelView view;
    view.setGeometry(QRect(QPoint(0, 0), kReportSize));
    view.show();
    for (auto _ : state) {
        const QImage picture = view.CatchPic();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ReportCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The sediment measure logs every frame it measures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
