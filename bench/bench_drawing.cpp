// Drawing one frame into a 1024x768 picture, as the live image and the
// video export do for every frame: 400 beams of 500 samples. The same
// picture drawn by one painter, stroke by stroke, is the anchor.
#include "CSonarFrame.h"
#include "PolarImageCoverageCache.h"
#include "QtBenchmarkMain.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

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
    SyntheticFrame::Speckle(*frame, 7, 64);
    return frame;
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// The live image's options: wall contour shown, centred, roll corrected.
SonarVideoParam DrawnOptions()
{
    SonarVideoParam options;
    options.bShowWallContour = true;
    options.bAutoSetCenter = true;
    options.bCorrectImageFromCorner = true;
    return options;
}

// format: the export and the report draw on RGB32, the image widget on
// ARGB32_Premultiplied. rollStep: degrees the head rolls between frames;
// with the roll corrected, every frame then has strokes of its own.
void DrawFrames(benchmark::State &state, CSonarFrame &frame,
                QImage::Format format = QImage::Format_RGB32, float rollStep = 0.0f)
{
    qInstallMessageHandler(Quiet);
    frame.CalcWallContour();
    SonarVideoParam options = DrawnOptions();
    QImage image(1024, 768, format);
    // A steady geometry's coverage is kept from its second picture on:
    // what follows is the picture of every later frame.
    if (rollStep == 0.0f) {
        frame.toImage(image, options);
        frame.toImage(image, options);
    }
    for (auto _ : state) {
        frame.fProbeCorner += rollStep;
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

// As the image widget draws: premultiplied alpha.
void BM_ToImageWidgetSpeckled(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    DrawFrames(state, *frame, QImage::Format_ARGB32_Premultiplied);
}
BENCHMARK(BM_ToImageWidgetSpeckled)->Unit(benchmark::kMillisecond)->UseRealTime();

// Alpha kept apart from the colours: drawn stroke by stroke, as before.
void BM_ToImageAlphaSpeckled(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    DrawFrames(state, *frame, QImage::Format_ARGB32);
}
BENCHMARK(BM_ToImageAlphaSpeckled)->Unit(benchmark::kMillisecond)->UseRealTime();

// A head rolling a little from frame to frame, drawn with the roll
// corrected: no two frames share their strokes' places.
void BM_ToImageRollingSpeckled(benchmark::State &state)
{
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    DrawFrames(state, *frame, QImage::Format_RGB32, 0.1f);
}
BENCHMARK(BM_ToImageRollingSpeckled)->Unit(benchmark::kMillisecond)->UseRealTime();
// The second picture of a geometry, which works out and keeps its
// coverage: paid once for a steady head, then every frame is quick.
void BM_ToImageKeepingCoverage(benchmark::State &state)
{
    qInstallMessageHandler(Quiet);
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    frame->CalcWallContour();
    SonarVideoParam options = DrawnOptions();
    QImage image(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        PolarImageCoverageCache::Clear();
        frame->toImage(image, options);
        state.ResumeTiming();
        frame->toImage(image, options);
    }
}
BENCHMARK(BM_ToImageKeepingCoverage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture from one painter, stroke by stroke: the anchor.
void BM_DrawOnePainterSpeckled(benchmark::State &state)
{
    qInstallMessageHandler(Quiet);
    std::unique_ptr<CSonarFrame> frame(SpeckledFrame());
    frame->CalcWallContour();
    SonarVideoParam options = DrawnOptions();
    QImage image(1024, 768, QImage::Format_RGB32);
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
