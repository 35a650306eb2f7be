/*
 * Times a read-only sqlite3 pass over the SonarVideo rows in frame order, reading each column's
 * bytes. The clock starts before the open, so opening and preparing are counted too.
 */
#include "SqliteAnchor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

BenchFigures::Times SqliteAnchor::StepEveryRow(const QString &path)
{
    BenchFigures::Clock clock;
    sqlite3 *db = nullptr;
    // sqlite3_close runs outside this if because a failed open can still leave a handle to
    // release.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "select * from SonarVideo order by nFrameIndex", -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(statement, c));
                    const int n = sqlite3_column_bytes(statement, c);
                    // Reading the last byte and handing it to DoNotOptimize keeps the fetch of
                    // each column from being dropped.
                    benchmark::DoNotOptimize(n > 0 ? p[n - 1] : 0);
                }
            }
        }
        // Finalize accepts the null left by a failed prepare.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return clock.Elapsed();
}
