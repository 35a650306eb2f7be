// The image widget repainting itself at 1024x768, as the player makes it do
// for every live turn and every played frame, with grid, ring, ruler and
// contour on: a rolling head's turns of 400 beams x 500 samples, every one
// with its own roll. A repaint is timed against the anchor of a per-pixel
// polar look-up of the same turn at the same size; a new frame against
// that look-up plus the frame's copy. Also the blink of the alarm boxes,
// which repaints only them.
#include "CSonarFrame.h"
#include "CSonarVideoView.h"
#include "ColorMapParam.h"
#include "PolarLookUp.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "SonarVideoParam.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>

#include <functional>

namespace {
const int kTurns = 60;

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

struct Station
{
    ColorMapParam colours;
    CSonarVideoView view;
    QImage screen{1024, 768, QImage::Format_ARGB32_Premultiplied};

    Station()
    {
        qInstallMessageHandler(Quiet);
        CSonarFrame *frame = RollingHead::Turn(0, kTurns);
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
        view.UpdateSonarVideoFrame(frame, true);
        view.render(&screen);
    }
};

// Times step(turn) turn after turn, each against the anchor on that turn.
void AgainstAnchor(benchmark::State &state, const char *name, Station &station, bool copyInAnchor,
                   const std::function<void(CSonarFrame *)> &step)
{
    const PolarLookUp anchor(station.screen.size());
    QImage anchorPicture(station.screen.size(), QImage::Format_ARGB32_Premultiplied);
    CSonarFrame copy;
    BenchFigures::Ratios &frames =
        RollingHead::Frames(name, "widget", copyInAnchor ? "frame copy and polar look-up" : "polar look-up");
    int turn = 0;
    for (auto _ : state) {
        CSonarFrame *frame = RollingHead::Turn(turn++, kTurns);
        const BenchFigures::Clock stepping;
        step(frame);
        const BenchFigures::Times stepped = stepping.Elapsed();
        state.PauseTiming();
        const BenchFigures::Clock anchoring;
        if (copyInAnchor)
            copy.Copy(frame);
        anchor.Draw(*frame, frame->fProbeCorner, anchorPicture);
        frames.Add(stepped, anchoring.Elapsed());
        benchmark::DoNotOptimize(anchorPicture.constBits());
        state.ResumeTiming();
    }
    RollingHead::Report(state, frames);
}

// A live turn: the beams stay, the roll is the new turn's, the whole view
// repaints.
void BM_PaintWholeView(benchmark::State &state)
{
    Station station;
    AgainstAnchor(state, __func__, station, false, [&station](CSonarFrame *frame) {
        station.view.UpdateSonarVideoFrame(frame, false);
        station.view.render(&station.screen);
        benchmark::DoNotOptimize(station.screen.constBits());
    });
}

// A new frame arriving: the copy, the circle fit and the sediment, then
// the repaint.
void BM_ShowNewFrame(benchmark::State &state)
{
    Station station;
    AgainstAnchor(state, __func__, station, true, [&station](CSonarFrame *frame) {
        station.view.UpdateSonarVideoFrame(frame, true);
        station.view.render(&station.screen);
        benchmark::DoNotOptimize(station.screen.constBits());
    });
}

// One blink: only the two compass boxes are repainted. No anchor: what
// the boxes show is drawn by the painter as it always was.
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

void Register()
{
    RollingHead::Kept(kTurns);
    benchmark::RegisterBenchmark("BM_PaintWholeView", BM_PaintWholeView)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2 * kTurns);
    benchmark::RegisterBenchmark("BM_ShowNewFrame", BM_ShowNewFrame)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2 * kTurns);
    benchmark::RegisterBenchmark("BM_PaintAlarmBoxes", BM_PaintAlarmBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();
}
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv, Register);
}
