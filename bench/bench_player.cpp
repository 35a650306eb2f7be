// One frame step of the player during playback of a recording of 400-beam
// x 500-sample frames: the next-frame button's handler (the frame copy into
// the image widget with its circle fit and sediment, the state line and the
// slider), then the repaint of the image and of the defect strip, as the
// event loop would do them after the click.
#include "CDefectsMarkView.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "QtBenchmarkMain.h"
#include "SonarVideoPlayerDlg.h"
#include "SyntheticFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QToolButton>

#include <memory>

namespace {
const int kFrames = 20;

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
        SyntheticPipe pipe;
        pipe.beamCount = 400;
        pipe.sampleCount = 500;
        pipe.radius = 180.0;
        SyntheticFrame::SetSedimentDepth(pipe, 150.0);
        {
            auto lock = g_SonarDoc.LockSonarVideo();
            g_SonarDoc.m_SonarVideo.Release();
            for (int i = 0; i < kFrames; ++i) {
                std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
                frame->CalcWallContour();
                frame->fDistance = 0.1f * i;
                if (i % 7 == 3)
                    frame->m_defectParam.SetDefectName(10);
                g_SonarDoc.m_SonarVideo.InsertFrame(frame.get(), true);
            }
        }
        SonarVideoParam &state = g_SonarDoc.m_VideoParam;
        state.nFrameCount = kFrames;
        state.nCurFrameIndex = 0;
        state.bShowWallContour = true;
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
    for (auto _ : state) {
        if (g_SonarDoc.m_VideoParam.nCurFrameIndex == kFrames - 1) {
            state.PauseTiming();
            playback.stop->click();
            state.ResumeTiming();
        }
        playback.next->click();
        playback.view->render(&playback.viewScreen);
        playback.strip->render(&playback.stripScreen);
        benchmark::DoNotOptimize(playback.viewScreen.constBits());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("image %1x%2, strip %3x%4")
                       .arg(playback.view->width())
                       .arg(playback.view->height())
                       .arg(playback.strip->width())
                       .arg(playback.strip->height())
                       .toStdString());
}
BENCHMARK(BM_PlaybackFrameStep)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv);
}
