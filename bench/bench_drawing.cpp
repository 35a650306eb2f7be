// Drawing one frame into a 1024x768 picture, as the live image, the video
// export and the report do for every frame: a rolling head's recording of
// 400 beams x 500 samples, every turn with its own roll. Each frame is
// timed against its anchor on the same turn right after it: the least a
// polar picture can cost, every pixel looking up the sample under it. The
// figures per frame (min / median / max) are printed after the table;
// x_anchor is the median ratio.
#include "CSonarFrame.h"
#include "PolarLookUp.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "SonarVideoParam.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <utility>

namespace {
const int kTurns = 60;
const QSize kPicture(1024, 768);

int Rolling(int iteration)
{
    return iteration;
}

int Still(int)
{
    return 0;
}

// Times draw(turn) against the anchor on the same turn, iteration i
// drawing turn turnAt(i).
void AgainstAnchor(benchmark::State &state, const char *name, const QSize &size, int (*turnAt)(int iteration),
                   const std::function<void(int turn)> &draw)
{
    QImage anchorPicture(size, QImage::Format_RGB32);
    anchorPicture.fill(Qt::black);
    const PolarLookUp anchor(size);
    BenchFigures::Ratios &frames = RollingHead::Frames(name, "drawing", "polar look-up");
    int iteration = 0;
    for (auto _ : state) {
        const int turn = turnAt(iteration++);
        const BenchFigures::Clock drawing;
        draw(turn);
        const BenchFigures::Times drawn = drawing.Elapsed();
        state.PauseTiming();
        CSonarFrame *frame = RollingHead::Turn(turn, kTurns);
        const BenchFigures::Clock anchoring;
        anchor.Draw(*frame, frame->fProbeCorner, anchorPicture);
        frames.Add(drawn, anchoring.Elapsed());
        benchmark::DoNotOptimize(anchorPicture.constBits());
        state.ResumeTiming();
    }
    RollingHead::Report(state, frames);
}

// Every turn of the rolling head in the picture's format: the export and
// the report draw on RGB32, the image widget on ARGB32_Premultiplied.
void DrawTurns(benchmark::State &state, const char *name, QImage::Format format, bool correctRoll)
{
    SonarVideoParam options = RollingHead::Options(correctRoll);
    QImage image(kPicture, format);
    AgainstAnchor(state, name, kPicture, Rolling, [&](int turn) {
        RollingHead::Turn(turn, kTurns)->toImage(image, options);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_DrawRollingHead(benchmark::State &state)
{
    DrawTurns(state, __func__, QImage::Format_RGB32, true);
}

void BM_DrawRollingHeadWidgetFormat(benchmark::State &state)
{
    DrawTurns(state, __func__, QImage::Format_ARGB32_Premultiplied, true);
}

// The roll left in the picture: the head's rolling turns the whole image.
void BM_DrawRollingHeadUncorrected(benchmark::State &state)
{
    DrawTurns(state, __func__, QImage::Format_RGB32, false);
}

// A head that does not roll: one turn again and again.
void BM_DrawStillHead(benchmark::State &state)
{
    SonarVideoParam options = RollingHead::Options(true);
    QImage image(kPicture, QImage::Format_RGB32);
    AgainstAnchor(state, __func__, kPicture, Still, [&](int turn) {
        RollingHead::Turn(turn, kTurns)->toImage(image, options);
        benchmark::DoNotOptimize(image.constBits());
    });
}

// Every picture a size of its own, as a window being resized: nothing of
// one picture can serve the next.
void BM_DrawNewPictureSizes(benchmark::State &state)
{
    SonarVideoParam options = RollingHead::Options(true);
    AgainstAnchor(state, __func__, kPicture, Rolling, [&](int turn) {
        QImage image(kPicture - QSize(turn % 7, turn % 5), QImage::Format_RGB32);
        RollingHead::Turn(turn, kTurns)->toImage(image, options);
        benchmark::DoNotOptimize(image.constBits());
    });
}

// The same turns from one painter, stroke by stroke: what the pictures
// are measured against for their looks, and what drawing cost before.
void BM_DrawOnePainter(benchmark::State &state)
{
    SonarVideoParam options = RollingHead::Options(true);
    QImage image(kPicture, QImage::Format_RGB32);
    AgainstAnchor(state, __func__, kPicture, Rolling, [&](int turn) {
        CSonarFrame *frame = RollingHead::Turn(turn, kTurns);
        frame->m_videoParam = options;
        frame->CalcWallMud(options.bAutoSetCenter, options.bCorrectImageFromCorner);
        image.fill(qRgba(255, 255, 255, 128));
        QPainter painter(&image);
        QRect rect = image.rect();
        frame->Draw(painter, rect);
    });
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void Register()
{
    qInstallMessageHandler(Quiet);
    RollingHead::Kept(kTurns);
    const std::pair<const char *, void (*)(benchmark::State &)> turns[] = {
        {"BM_DrawRollingHead", BM_DrawRollingHead},
        {"BM_DrawRollingHeadWidgetFormat", BM_DrawRollingHeadWidgetFormat},
        {"BM_DrawRollingHeadUncorrected", BM_DrawRollingHeadUncorrected},
        {"BM_DrawStillHead", BM_DrawStillHead},
        {"BM_DrawNewPictureSizes", BM_DrawNewPictureSizes}};
    for (const auto &b : turns)
        benchmark::RegisterBenchmark(b.first, b.second)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3 * kTurns);
    benchmark::RegisterBenchmark("BM_DrawOnePainter", BM_DrawOnePainter)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10);
}
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QGuiApplication>(argc, argv, Register);
}
