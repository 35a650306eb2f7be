#ifndef SQLITEANCHOR_H
#define SQLITEANCHOR_H

#include "BenchFigures.h"

#include <QString>

// The anchor of a recording's load: the least any reader must do, as a C
// program on the sqlite3 API would, stepping through every frame row in
// the order the load reads them and touching every column's bytes.
class SqliteAnchor
{
public:
    // Nothing to step through in a file that is no recording.
    static BenchFigures::Times StepEveryRow(const QString &path);

private:
    SqliteAnchor() = delete;
};

#endif
