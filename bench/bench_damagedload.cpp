// Loading damaged recordings: how long each takes and how much memory it
// needs, and what comes of it (refused with which text, or loaded with how
// many frames). The recordings are those of DamagedRecording at full size:
// three beams of 3 M samples, 20 M empty beams, 400,000 rows, a frame table
// without FrameData or with its columns reordered, a "nan" distance, a text
// file.
//
// The files are made once into ARDVANE_DAMAGED_DIR (a temporary folder
// when unset) and reused by later runs, so that one case can be run alone
// under /usr/bin/time -v without making its file in the same process:
//   ARDVANE_DAMAGED_DIR=/tmp/damaged bench_damagedload    (makes all)
//   ARDVANE_DAMAGED_DIR=/tmp/damaged /usr/bin/time -v bench_damagedload
//       --benchmark_filter='Load/many_rows'
// The peak_MB counter is the process's peak resident memory during the
// load alone (the peak is reset before it through /proc/self/clear_refs).
#include "CFileSNR.h"
#include "CSonarVideo.h"
#include "DamagedRecording.h"
#include "BenchFolder.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

struct Case
{
    const char *name;
    DamagedRecording::Damage damage;
};

const Case kCases[] = {
    {"huge_samples", DamagedRecording::HugeSamples},   {"empty_beams", DamagedRecording::ManyEmptyBeams},
    {"many_rows", DamagedRecording::ManyRows},         {"no_framedata", DamagedRecording::NoFrameData},
    {"reordered", DamagedRecording::ReorderedColumns}, {"nan_distance", DamagedRecording::NanDistance},
    {"not_database", DamagedRecording::NotADatabase},
};

struct Outcome
{
    QString text;
    int frames = 0;
    double seconds = 0;
    double peakMb = 0;
};
QMap<QString, Outcome> g_outcomes;

QString Folder()
{
    return BenchFolder::Path("ARDVANE_DAMAGED_DIR");
}

QString Recording(const Case &c)
{
    const QString path = Folder() + "/" + c.name + ".snr";
    if (!QFileInfo::exists(path) && !DamagedRecording::Write(path, c.damage, DamagedRecording::Sizes()))
        QFile::remove(path);
    return path;
}

// As the document loads a recording: the project and pipeline rows, then
// the frames; the first failure ends it.
Outcome Load(const QString &path)
{
    Outcome outcome;
    CFileSNR file;
    CSonarVideo video;
    const bool ok = file.OpenFile(path) && file.LoadProjectParam() && file.LoadPipelineParam()
                    && file.LoadSonarVideoData(&video);
    file.CloseFile();
    outcome.frames = video.SonarFrameCount();
    outcome.text = ok ? file.GetRefusedFrameInfo() : file.GetLastErrorInfo();
    return outcome;
}

void BM_Load(benchmark::State &state, Case c)
{
    const QString path = Recording(c);
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("the recording could not be made");
        return;
    }
    Outcome outcome;
    for (auto _ : state) {
        PeakMemory::Reset();
        QElapsedTimer timer;
        timer.start();
        const double seconds = (outcome = Load(path), timer.nsecsElapsed() / 1e9);
        outcome.seconds = seconds;
        outcome.peakMb = PeakMemory::Megabytes();
    }
    state.counters["frames"] = outcome.frames;
    state.counters["peak_MB"] = outcome.peakMb;
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
    g_outcomes[c.name] = outcome;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const Case &c : kCases)
        benchmark::RegisterBenchmark((QByteArray("Load/") + c.name).constData(), BM_Load, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-14s %8s %9s %7s  %s\n", "recording", "seconds", "peak MB", "frames", "message");
    for (auto it = g_outcomes.cbegin(); it != g_outcomes.cend(); ++it) {
        std::printf("%-14s %8.3f %9.1f %7d  %s\n", qPrintable(it.key()), it->seconds, it->peakMb, it->frames,
                    qPrintable(QString(it->text).replace('\n', " | ")));
    }
    return 0;
}
