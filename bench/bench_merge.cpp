// Merging two 500-frame recordings of a rolling head (400 beams x 500
// samples): through the merge dialog as the operator does it (reading the
// second file, then writing its rows into the open one and adding them to
// the frame list), and the one-transaction write alone.
//
// The anchor, run in the same iteration on a fresh copy of the same open
// recording: the sqlite3 C API stepping through the second file's rows and
// inserting each, as it is, into the open one in one transaction. The
// ratios are printed at the end.
#include "BenchFigures.h"
#include "CFileSNR.h"
#include "CSonarModelDoc.h"
#include "CSonarVideo.h"
#include "MergeFileDlg.h"
#include "QtBenchmarkMain.h"
#include "RollingHeadRecording.h"
#include "TipView.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const int kFrames = 500;

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The two recordings, written once by the recording code: the head's
// frames from `first` on, `offset` metres further along.
QString Recording(const char *name, int first, float offset)
{
    const QString path = Folder().filePath(name);
    if (!QFile::exists(path))
        RollingHeadRecording::Write(path, first, kFrames, offset);
    return path;
}

QString SecondRecording()
{
    return Recording("second.snr", kFrames, 5.0f);
}

// A fresh copy of the open recording for each run.
QString FreshOpenRecording()
{
    const QString path = Folder().filePath("open-work.snr");
    QFile::remove(path);
    QFile::copy(Recording("open.snr", 0, 0.0f), path);
    return path;
}

// The anchor: the second file's rows stepped through and inserted as they
// are after the open file's, in one transaction, with the sqlite3 C API.
BenchFigures::Times SqliteCopyRows(const QString &openPath, const QString &secondPath)
{
    BenchFigures::Clock clock;
    sqlite3 *open = nullptr;
    sqlite3 *second = nullptr;
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *insert = nullptr;
    bool ok = sqlite3_open_v2(openPath.toUtf8().constData(), &open, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_open_v2(secondPath.toUtf8().constData(), &second, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(second,
                                    "select nFrameIndex, strFrameParam, bNormal, strDefectInfo, FrameData, "
                                    "strWallContour from SonarVideo order by nFrameIndex",
                                    -1, &select, nullptr)
                     == SQLITE_OK
              && sqlite3_prepare_v2(open,
                                    "INSERT INTO SonarVideo (nFrameIndex,strFrameParam,bNormal,strDefectInfo,"
                                    "FrameData,strWallContour) VALUES (?,?,?,?,?,?)",
                                    -1, &insert, nullptr)
                     == SQLITE_OK
              && sqlite3_exec(open, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(select) == SQLITE_ROW) {
        sqlite3_bind_int(insert, 1, sqlite3_column_int(select, 0) + kFrames);
        for (int c = 1; c < 6; ++c) {
            if (c == 4)
                sqlite3_bind_blob(insert, 5, sqlite3_column_blob(select, c), sqlite3_column_bytes(select, c),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(insert, c + 1, reinterpret_cast<const char *>(sqlite3_column_text(select, c)),
                                  sqlite3_column_bytes(select, c), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    if (ok)
        sqlite3_exec(open, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqlite3_close(second);
    sqlite3_close(open);
    return clock.Elapsed();
}

void BM_MergeDialog(benchmark::State &state)
{
    const QString second = SecondRecording();
    BenchFigures::Ratios &ratios = BenchFigures::Named("merge dialog: read the second file, write its rows", "merge",
                                                       "sqlite3 C API copying the rows");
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

        const BenchFigures::Times start = BenchFigures::Now();
        QElapsedTimer timer;
        timer.start();
        dialog.ChooseMergeFile(second);
        const double load = timer.nsecsElapsed() / 1e9;

        // The merge ends when its success tip comes up; the tip is closed
        // at once instead of after its 800 ms.
        double write = 0;
        BenchFigures::Times end;
        QTimer tipWatch;
        QObject::connect(&tipWatch, &QTimer::timeout, [&] {
            if (auto *tip = qobject_cast<TipView *>(QApplication::activeModalWidget())) {
                write = timer.nsecsElapsed() / 1e9;
                end = BenchFigures::Now();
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
        {
            auto lock = g_SonarDoc.LockSonarVideo();
            g_SonarDoc.m_SonarVideo.Release();
        }
        ratios.Add({load + write, end.cpu - start.cpu}, SqliteCopyRows(FreshOpenRecording(), second));
    }
    state.counters["load_s"] = loadSeconds;
    state.counters["write_s"] = writeSeconds;
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_MergeDialog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The rows alone: 500 frames in one transaction after the open file's 500.
void BM_InsertFramesInOneTransaction(benchmark::State &state)
{
    const QString second = SecondRecording();
    CSonarVideo frames;
    {
        CFileSNR file;
        file.OpenFile(second);
        file.LoadPipelineParam();
        file.LoadSonarVideoData(&frames);
    }
    BenchFigures::Ratios &ratios = BenchFigures::Named("500 frames written in one transaction", "write",
                                                       "sqlite3 C API copying the rows");
    for (auto _ : state) {
        const QString path = FreshOpenRecording();
        BenchFigures::Clock clock;
        CFileSNR file;
        if (!file.OpenFile(path) || !file.InsertSonarFrames(kFrames + 1, &frames))
            state.SkipWithError("insert failed");
        file.CloseFile();
        const BenchFigures::Times written = clock.Elapsed();
        state.SetIterationTime(written.wall);
        ratios.Add(written, SqliteCopyRows(FreshOpenRecording(), second));
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations() * kFrames), benchmark::Counter::kIsRate);
    state.counters["x_anchor"] = ratios.MedianWall();
}
BENCHMARK(BM_InsertFramesInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // The sediment measure logs every frame the merge adds: its lines
    // would be measured too.
    return RunQtBenchmarks<QApplication>(
        argc, argv, [] { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); });
}
