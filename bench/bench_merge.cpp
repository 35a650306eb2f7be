// Merging two 500-frame recordings of full-size frames: through the merge
// dialog as the operator does it (reading the second file, then writing its
// rows into the open one and adding them to the frame list), and the
// one-transaction write alone.
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideo.h"
#include "MergeFileDlg.h"
#include "QtBenchmarkMain.h"
#include "RecordingFixture.h"
#include "TipView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const int kFrames = 500;

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The two recordings, written once by the recording code.
QString Recording(const char *name, float firstDistance)
{
    const QString path = Folder().filePath(name);
    if (!QFile::exists(path)) {
        QVector<float> distances;
        for (int i = 0; i < kFrames; ++i)
            distances << firstDistance + 0.05f * i;
        RecordingFixture::Write(path, distances, RecordingFixture::FullSizePipe());
    }
    return path;
}

// A fresh copy of the open recording for each run.
QString FreshOpenRecording()
{
    const QString path = Folder().filePath("open-work.snr");
    QFile::remove(path);
    QFile::copy(Recording("open.snr", 0.0f), path);
    return path;
}

void BM_MergeDialog(benchmark::State &state)
{
    const QString second = Recording("second.snr", 30.0f);
    double loadSeconds = 0;
    double writeSeconds = 0;
    for (auto _ : state) {
        if (!g_SonarDoc.LoadSNRFile(FreshOpenRecording())) {
            state.SkipWithError("open recording did not load");
            break;
        }
        g_SonarDoc.m_VideoParam.nCurVideoState = 1;
        MergeFileDlg dialog;
        dialog.show();

        QElapsedTimer timer;
        timer.start();
        dialog.ChooseMergeFile(second);
        const double load = timer.nsecsElapsed() / 1e9;

        // The merge ends when its success tip comes up; the tip is closed
        // at once instead of after its 800 ms.
        double write = 0;
        QTimer tipWatch;
        QObject::connect(&tipWatch, &QTimer::timeout, [&] {
            if (auto *tip = qobject_cast<TipView *>(QApplication::activeModalWidget())) {
                write = timer.nsecsElapsed() / 1e9;
                tip->accept();
            }
        });
        tipWatch.start(1);
        timer.restart();
        dialog.findChild<QPushButton *>("OKBtn")->click();
        tipWatch.stop();

        if (write <= 0 || g_SonarDoc.SonarFrameCount() != 2 * kFrames)
            state.SkipWithError("merge failed");
        state.SetIterationTime(load + write);
        loadSeconds = load;
        writeSeconds = write;
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    state.counters["load_s"] = loadSeconds;
    state.counters["write_s"] = writeSeconds;
}
BENCHMARK(BM_MergeDialog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The rows alone: 500 frames in one transaction after the open file's 500.
void BM_InsertFramesInOneTransaction(benchmark::State &state)
{
    CSonarVideo frames;
    {
        CFileSNR file;
        file.OpenFile(Recording("second.snr", 30.0f));
        file.LoadPipelineParam();
        file.LoadSonarVideoData(&frames);
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshOpenRecording();
        state.ResumeTiming();
        CFileSNR file;
        if (!file.OpenFile(path) || !file.InsertSonarFrames(kFrames + 1, &frames))
            state.SkipWithError("insert failed");
        file.CloseFile();
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations() * kFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertFramesInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks<QApplication>(argc, argv);
}
