// Playback of a rolling head's recording (400 beams x 500 samples, every
// frame with its own roll) in the player panel.
//
// A frame step as the operator's next-frame button makes it (the frame
// copy into the image widget with its circle fit and sediment, the state
// line and the slider), then the repaint of the image and of the defect
// strip, as the event loop would do them after the click; timed against
// the anchor of what a step cannot do without, one frame copied and drawn
// once at the image's size.
//
// And playback at the fastest speed, as the play timer drives it every
// 120 ms with the event loop painting in between: the frames shown per
// second, against the 8.33 asked. Run it on the cores the station may
// have, e.g. taskset -c 0,1.
#include "CDefectsMarkView.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "QtBenchmarkMain.h"
#include "RollingHead.h"
#include "RollingSurvey.h"
#include "SonarVideoPlayerDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {
const int kFrames = 60;

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

struct Playback
{
    std::unique_ptr<SonarVideoPlayerDlg> player;
    CSonarVideoView *view = nullptr;
    CDefectsMarkView *strip = nullptr;
    QToolButton *next = nullptr;
    QToolButton *stop = nullptr;
    QImage viewScreen;
    QImage stripScreen;

    Playback()
    {
        qInstallMessageHandler(Quiet);
        {
            auto lock = g_SonarDoc.LockSonarVideo();
            g_SonarDoc.m_SonarVideo.Release();
            for (int i = 0; i < kFrames; ++i) {
                std::unique_ptr<CSonarFrame> frame(RollingSurvey::Frame(i, 400, 500));
                if (i % 7 == 3)
                    frame->m_defectParam.SetDefectName(10);
                g_SonarDoc.m_SonarVideo.InsertFrame(frame.release(), false);
            }
        }
        SonarVideoParam &state = g_SonarDoc.m_VideoParam;
        state.nFrameCount = kFrames;
        state.nCurFrameIndex = 0;
        state.bShowWallContour = true;
        state.bCorrectImageFromCorner = true;
        state.nPipeDiameter = 1200;
        state.SetCurVideoState(2);  // paused: the steps are the operator's

        player = std::make_unique<SonarVideoPlayerDlg>();
        player->resize(1025, 676);
        player->show();
        player->UpdateVisible();
        player->UpdateDefectsMark();
        view = player->findChild<CSonarVideoView *>("SonarVideoView");
        strip = player->findChild<CDefectsMarkView *>("DefectsMarkView");
        next = player->findChild<QToolButton *>("NextFrameBtn");
        stop = player->findChild<QToolButton *>("StopBtn");
        QApplication::processEvents();
        viewScreen = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
        stripScreen = QImage(strip->size(), QImage::Format_ARGB32_Premultiplied);
    }
};

void BM_PlaybackFrameStep(benchmark::State &state)
{
    Playback playback;
    CSonarFrame copy;
    QImage drawn(playback.view->size(), QImage::Format_RGB32);
    BenchFigures::Ratios &steps = RollingHead::Frames(__func__, "frame step", "one frame copied and drawn");
    for (auto _ : state) {
        if (g_SonarDoc.m_VideoParam.nCurFrameIndex == kFrames - 1) {
            state.PauseTiming();
            playback.stop->click();
            state.ResumeTiming();
        }
        const BenchFigures::Clock stepping;
        playback.next->click();
        playback.view->render(&playback.viewScreen);
        playback.strip->render(&playback.stripScreen);
        benchmark::DoNotOptimize(playback.viewScreen.constBits());
        const BenchFigures::Times stepped = stepping.Elapsed();
        state.PauseTiming();
        const BenchFigures::Clock anchoring;
        copy.Copy(g_SonarDoc.m_SonarVideo.SonarFrame(g_SonarDoc.m_VideoParam.nCurFrameIndex));
        copy.toImage(drawn, g_SonarDoc.m_VideoParam);
        steps.Add(stepped, anchoring.Elapsed());
        state.ResumeTiming();
    }
    RollingHead::Report(state, steps);
    state.SetLabel(QStringLiteral("image %1x%2, strip %3x%4")
                       .arg(playback.view->width())
                       .arg(playback.view->height())
                       .arg(playback.strip->width())
                       .arg(playback.strip->height())
                       .toStdString());
}

// The play timer at its shortest interval, the event loop running as in
// the station: how many frames reach the screen per second. Compared as
// the time from one frame shown to the next against the timer's interval.
void BM_PlaybackRhythm(benchmark::State &state)
{
    Playback playback;
    SonarVideoParam &video = g_SonarDoc.m_VideoParam;
    while (video.FastForward()) {
    }
    const double interval = video.GetTimePerFrame() / 1e3;
    const int seconds = 6;
    double shown = 0;
    BenchFigures::Ratios &rhythm = BenchFigures::Named("playback at the fastest speed, time per frame shown",
                                                       "a frame shown", "the play timer's interval");
    for (auto _ : state) {
        // Each step says so twice (the button's handler and the slider it
        // moves): a frame counts once, when the index moves on.
        int frames = 0;
        int shownIndex = video.nCurFrameIndex;
        QObject::connect(playback.player.get(), &SonarVideoPlayerDlg::sCurFrameChanged, [&] {
            if (video.nCurFrameIndex != shownIndex) {
                shownIndex = video.nCurFrameIndex;
                ++frames;
            }
        });
        const BenchFigures::Clock clock;
        playback.player->PlayVideo();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        playback.player->PauseVideo();
        const BenchFigures::Times played = clock.Elapsed();
        shown = frames / played.wall;
        if (frames > 0)
            rhythm.Add({played.wall / frames, played.cpu / frames}, {interval, 0});
        QObject::disconnect(playback.player.get(), &SonarVideoPlayerDlg::sCurFrameChanged, nullptr, nullptr);
    }
    state.counters["frames/s"] = shown;
    state.counters["x_asked"] = shown * interval;
}

void Register()
{
    benchmark::RegisterBenchmark("BM_PlaybackFrameStep", BM_PlaybackFrameStep)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2 * kFrames);
    benchmark::RegisterBenchmark("BM_PlaybackRhythm", BM_PlaybackRhythm)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
}
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv, Register);
}
