// The image widget repainting itself at 1024x768, as the player makes it do
// for every live turn and every played frame (a 400-beam x 500-sample
// frame with contour, grid, ring and ruler on), and for each blink of the
// alarm boxes.
#include "CSonarFrame.h"
#include "CSonarVideoView.h"
#include "CSonarWaveBeam.h"
#include "ColorMapParam.h"
#include "QtBenchmarkMain.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>

#include <memory>
#include <random>

namespace {
void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Every sample differs from its neighbour, as in a turbid pipe: the pen
// colour changes for nearly every line.
std::unique_ptr<CSonarFrame> SpeckledFrame()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    pipe.radius = 180.0;
    SyntheticFrame::SetSedimentDepth(pipe, 150.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> amplitude(0, 255);
    QVector<qint16> samples(pipe.sampleCount);
    for (int i = 0; i < frame->WaveBeamCount(); ++i) {
        for (qint16 &s : samples)
            s = static_cast<qint16>(amplitude(random));
        samples[static_cast<int>(SyntheticFrame::WallDistance(pipe, i))] = 255;
        frame->WaveBeam(i)->Copy(std::make_unique<CSonarWaveBeam>(pipe.sampleCount, samples.constData()).get());
    }
    frame->CalcWallContour();
    return frame;
}

struct Station
{
    ColorMapParam colours;
    std::unique_ptr<CSonarFrame> frame = SpeckledFrame();
    CSonarVideoView view;
    QImage screen{1024, 768, QImage::Format_ARGB32_Premultiplied};

    Station()
    {
        qInstallMessageHandler(Quiet);
        SonarVideoParam state;
        state.nScanRadius = frame->nScanRadius;
        state.nPipeDiameter = frame->nPipeDiameter;
        state.bShowGridScal = true;
        state.bShowMeasureRing = true;
        state.bShowMeasureRuler = true;
        state.bShowWallContour = true;
        state.nAlarmAngle = 30;
        frame->fProbeDip = 40.0f;
        view.resize(screen.size());
        view.InitColorMapParam(&colours);
        view.UpdateSonarVideoParam(state, false);
        view.UpdateSonarVideoFrame(frame.get(), true);
        view.render(&screen);
    }
};

void BM_PaintWholeView(benchmark::State &state)
{
    Station station;
    for (auto _ : state) {
        station.view.render(&station.screen);
        benchmark::DoNotOptimize(station.screen.constBits());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintWholeView)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new frame arriving: the copy, the circle fit and the sediment, then
// the repaint.
void BM_ShowNewFrame(benchmark::State &state)
{
    Station station;
    for (auto _ : state) {
        station.view.UpdateSonarVideoFrame(station.frame.get(), true);
        station.view.render(&station.screen);
        benchmark::DoNotOptimize(station.screen.constBits());
    }
}
BENCHMARK(BM_ShowNewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One blink: only the two compass boxes are repainted.
void BM_PaintAlarmBoxes(benchmark::State &state)
{
    Station station;
    const QRegion boxes = QRegion(station.view.CornerInfoRect()).united(station.view.DipInfoRect());
    for (auto _ : state) {
        station.view.UpdateProbeStateInfo();
        station.view.render(&station.screen, boxes.boundingRect().topLeft(), boxes);
        benchmark::DoNotOptimize(station.screen.constBits());
    }
}
BENCHMARK(BM_PaintAlarmBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv);
}
