#ifndef RECORDINGFIXTURE_H
#define RECORDINGFIXTURE_H

#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SyntheticFrame.h"

#include <QString>
#include <QVector>

// Recordings for tests and benchmarks, written by the model's own recording
// code in the order a recording makes them: the file, its tables, the
// project and pipeline rows, then one committed row per frame.
class RecordingFixture
{
public:
    // Small frames: enough beams for the contour and sediment, quick to write.
    static SyntheticPipe SmallPipe();
    // The size the head sends: 400 beams of 500 samples.
    static SyntheticPipe FullSizePipe();

    // Frame i at distances[i] (metres), numbered i + 1, its echo a little
    // stronger than the one before so frames tell apart by their beams too.
    static bool Write(const QString &path, const QVector<float> &distances,
                      const SyntheticPipe &pipe = SmallPipe());
    // The same with the project and pipeline records given.
    static bool Write(const QString &path, const QVector<float> &distances, const SyntheticPipe &pipe,
                      const SonarProjectParam &project, const SonarPipelineParam &pipeline);
    // Takes the contour column away: the recording format before contours
    // were stored.
    static bool MakeOldFormat(const QString &path);
    // What the sqlite3 shell prints for one statement or dot-command.
    static QString Sqlite(const QString &path, const QString &statement);
    // Every row's stored distance (metres, as its frame text holds it), in
    // frame order, as the sqlite3 shell reads them out of the texts.
    static QVector<float> StoredDistances(const QString &path);
    // Every frame row exactly as stored, in frame order, one line per row:
    // the frame number, then each column as its type and its bytes in hex
    // ("text:3C3F..."), separated by "|". Equal lines are rows equal byte
    // for byte.
    static QStringList StoredRows(const QString &path);
    // The first column in which two StoredRows lines differ, named, with
    // both values (texts decoded); empty when they are the same.
    static QString StoredRowDifference(const QString &row, const QString &expected);
    // The whole file as SQL text: two equal dumps are the same recording.
    static QString Dump(const QString &path);
};

#endif
