// Loading damaged recordings: how long each takes and how much memory it
// needs, and what comes of it (refused with which text, or loaded with how
// many frames). The recordings are those of DamagedRecording at full size:
// three beams of 3 M samples, 20 M empty beams, 400,000 rows, a frame table
// without FrameData or with its columns reordered, a "nan" distance, a text
// file.
//
// Every case runs in a process of its own (this program, started again with
// --case <name>), so that no case inherits the memory another one's load
// left to the allocator: peak_MB is the case's own peak resident memory
// during its load (the kernel's high-water mark, reset right before it).
// The anchor, in the same process right before the load: the sqlite3 C
// API stepping through every row of the same file in frame order and
// touching every byte of every column (nothing to step through for a file
// that is no database).
//
// The files are made once into ARDVANE_DAMAGED_DIR (a temporary folder
// when unset) and reused by later runs while the damage done stays as it
// is.
#include "BenchFigures.h"
#include "BenchFolder.h"
#include "CFileSNR.h"
#include "CSonarVideo.h"
#include "DamagedRecording.h"
#include "PeakMemory.h"
#include "SqliteAnchor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
    BenchFigures::Times load;
    BenchFigures::Times anchor;
    double peakMb = 0;
};
QMap<QString, Outcome> g_outcomes;

// What a case's recording is made from: the same damage done to a small
// recording, and the sizes the full one is given.
QByteArray MadeFrom(const Case &c)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.snr"));
    DamagedRecording::Sizes small;
    small.samples = 30;
    small.emptyBeams = 20;
    small.rows = 40;
    DamagedRecording::Write(path, c.damage, small);
    QFile sample(path);
    sample.open(QIODevice::ReadOnly);
    const DamagedRecording::Sizes full;
    return sample.readAll() + QByteArray::number(full.beams) + ' ' + QByteArray::number(full.samples) + ' '
           + QByteArray::number(full.emptyBeams) + ' ' + QByteArray::number(full.rows);
}

QString Recording(const Case &c)
{
    const QString path = BenchFolder::KeptFile("ARDVANE_DAMAGED_DIR", c.name, MadeFrom(c), QStringLiteral(".snr"));
    if (QFileInfo::exists(path))
        return path;
    // Written beside it and moved there when whole: a run cut short leaves
    // nothing to be taken for the recording.
    const QString part = path + QStringLiteral(".part");
    if (DamagedRecording::Write(part, c.damage, DamagedRecording::Sizes()))
        QFile::rename(part, path);
    QFile::remove(part);
    return path;
}

// As the document loads a recording: the project and pipeline rows, then
// the frames; the first failure ends it. Run in the case's own process.
Outcome Load(const QString &path)
{
    Outcome outcome;
    outcome.anchor = SqliteAnchor::StepEveryRow(path);
    PeakMemory::Reset();
    BenchFigures::Clock clock;
    {
        CFileSNR file;
        CSonarVideo video;
        const bool ok = file.OpenFile(path) && file.LoadProjectParam() && file.LoadPipelineParam()
                        && file.LoadSonarVideoData(&video);
        file.CloseFile();
        outcome.frames = video.SonarFrameCount();
        outcome.text = ok ? file.GetRefusedFrameInfo() : file.GetLastErrorInfo();
        outcome.load = clock.Elapsed();
        outcome.peakMb = PeakMemory::Megabytes();
    }
    return outcome;
}

// The case's own process: one load, its figures on one line.
int RunCase(const QString &path)
{
    const Outcome o = Load(path);
    std::printf("%.6f %.6f %.6f %.6f %.3f %d %s\n", o.load.wall, o.load.cpu, o.anchor.wall, o.anchor.cpu, o.peakMb,
                o.frames, QString(o.text).replace('\n', " | ").toUtf8().constData());
    return 0;
}

bool RunInOwnProcess(const QString &path, Outcome &outcome)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), path});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    const QStringList fields = line.split(QLatin1Char(' '));
    if (fields.size() < 6)
        return false;
    outcome.load = {fields[0].toDouble(), fields[1].toDouble()};
    outcome.anchor = {fields[2].toDouble(), fields[3].toDouble()};
    outcome.peakMb = fields[4].toDouble();
    outcome.frames = fields[5].toInt();
    outcome.text = fields.mid(6).join(QLatin1Char(' '));
    return true;
}

void BM_Load(benchmark::State &state, Case c)
{
    const QString path = Recording(c);
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("the recording could not be made");
        return;
    }
    Outcome outcome;
    BenchFigures::Ratios &ratios = BenchFigures::Named(c.name, "load", "sqlite3 C API stepping every row");
    for (auto _ : state) {
        if (!RunInOwnProcess(path, outcome)) {
            state.SkipWithError("the case's process failed");
            return;
        }
        state.SetIterationTime(outcome.load.wall);
        ratios.Add(outcome.load, outcome.anchor);
    }
    state.counters["frames"] = outcome.frames;
    state.counters["peak_MB"] = outcome.peakMb;
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
    state.counters["x_anchor"] = ratios.MedianWall();
    g_outcomes[c.name] = outcome;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int caseAt = arguments.indexOf(QStringLiteral("--case"));
    if (caseAt >= 0 && caseAt + 1 < arguments.size())
        return RunCase(arguments.at(caseAt + 1));
    for (const Case &c : kCases)
        benchmark::RegisterBenchmark((QByteArray("Load/") + c.name).constData(), BM_Load, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseManualTime();
    BenchFigures::RunAndPrint(argc, argv);
    std::printf("\n%-14s %8s %9s %7s  %s\n", "recording", "seconds", "peak MB", "frames", "message");
    for (auto it = g_outcomes.cbegin(); it != g_outcomes.cend(); ++it) {
        std::printf("%-14s %8.3f %9.1f %7d  %s\n", qPrintable(it.key()), it->load.wall, it->peakMb, it->frames,
                    qPrintable(it->text));
    }
    return 0;
}
