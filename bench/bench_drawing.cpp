// Drawing one frame into a 1024x768 picture, as the live image and the
// video export do for every frame: 400 beams of 500 samples.
#include "CSonarFrame.h"
#include "CSonarWaveBeam.h"
#include "QtBenchmarkMain.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <random>

namespace {
SyntheticPipe LongRangePipe()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    pipe.radius = 180.0;
    SyntheticFrame::SetSedimentDepth(pipe, 150.0);
    return pipe;
}

// A frame whose every sample differs from its neighbour, as in a turbid
// pipe: the pen colour changes for nearly every line.
CSonarFrame *SpeckledFrame()
{
    auto *frame = SyntheticFrame::Build(LongRangePipe());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> amplitude(0, 255);
    QVector<qint16> samples(500);
    for (int i = 0; i < frame->WaveBeamCount(); ++i) {
        for (qint16 &s : samples)
            s = static_cast<qint16>(amplitude(random));
        frame->WaveBeam(i)->Copy(std::make_unique<CSonarWaveBeam>(500, samples.constData()).get());
    }
    return frame;
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void DrawFrames(benchmark::State &state, CSonarFrame &frame)
{
    qInstallMessageHandler(Quiet);
    frame.CalcWallContour();
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = true;
    QImage image(1024, 768, QImage::Format_ARGB32);
    for (auto _ : state) {
        frame.toImage(image, options);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

void BM_ToImagePipe(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(LongRangePipe()));
    DrawFrames(state, *frame);
}
BENCHMARK(BM_ToImagePipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToImageSpeckled(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    DrawFrames(state, *frame);
}
BENCHMARK(BM_ToImageSpeckled)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same picture from one painter, as a widget draws a frame: what the
// threads of toImage save.
void BM_DrawOnePainterSpeckled(benchmark::State &state)
{
    qInstallMessageHandler(Quiet);
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    frame->CalcWallContour();
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = true;
    QImage image(1024, 768, QImage::Format_ARGB32);
    frame->toImage(image, options);
    for (auto _ : state) {
        image.fill(qRgba(255, 255, 255, 128));
        QPainter painter(&image);
        QRect rect = image.rect();
        frame->Draw(painter, rect);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawOnePainterSpeckled)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
