#ifndef DAMAGEDRECORDING_H
#define DAMAGEDRECORDING_H

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

// Recordings damaged in the ways the station meets them, built in code for
// tests and benchmarks: a good recording of a few small frames
// (RecordingFixture, frame n at n metres), then one damage done to it with
// SQL. Where a single frame is damaged, it is frame 2.
class DamagedRecording
{
public:
    enum Damage {
        None,
        HugeSamples,       // frame 2: `beams` beams of `samples` samples
        ManyEmptyBeams,    // frame 2: `emptyBeams` beams without samples
        ManyRows,          // `rows` rows in all, the added ones without beams
        NoFrameData,       // the frame table lacks the beam column
        ReorderedColumns,  // the frame table's columns in reverse order
        NanDistance,       // frame 2: distance "nan", roll "inf", dip "-inf"
        NotADatabase       // a text file
    };
    struct Sizes
    {
        int beams = 3;
        int samples = 3000000;
        int emptyBeams = 20000000;
        int rows = 400000;
    };

    static bool Write(const QString &path, Damage damage, const Sizes &sizes, int frames = 4);
    static bool Write(const QString &path, Damage damage);

    // A beam array in the compact form the recordings hold, every sample
    // 0; beams of 0 samples are written "{}".
    static QByteArray BeamText(int beams, int samples);

    // Leaves a frame's row out of an existing recording: removed, as an
    // insert that failed while recording leaves it, or (spoiled) given a
    // beam the loader refuses, so that loading leaves it out.
    enum RowLoss { Removed, Spoiled };
    static bool LoseRow(const QString &path, int frameNo, RowLoss loss);

    // Nine frames (RecordingFixture, frame n at n metres), 1 and 9 whole,
    // each of 2 to 8 holding a part the station cannot read, or reads
    // another way than it writes:
    //   2: its beam text cut short     3: "[]"     4: "{}"
    //   5: judged, bNormal "FALSE"     6: its strFrameParam cut short
    //   7: judged, bNormal NULL        8: bNormal "false", strDefectInfo cut short
    static bool WriteUnreadableParts(const QString &path);
    // What loading that recording tells the operator.
    static QString UnreadablePartsNotice();

    // One damage of a frame row as field files hold them: a number that is
    // none, a contour text that cannot be read, a beam whose samples or
    // members are lost, a text that is no UTF-8.
    struct FrameDamage
    {
        const char *name;
        int column;          // damaged, as RecordingFixture::StoredRows lists the columns
        QString beams;       // for the beam column: what becomes of beam 5
        QString pattern;     // for a text column: replaced at its first match...
        QByteArray with;     // ...by these bytes
        QString notice;      // the load's notice of it, %1 the frame number
        bool mudFigure;      // whether the frame still shows a sediment figure
    };
    enum StoredColumn { FrameParamColumn = 1, NormalColumn, DefectInfoColumn, FrameDataColumn, WallContourColumn };
    static const QVector<FrameDamage> &FrameDamages();
    static const char *ColumnName(int column);
    // Judges frame frameNo of an existing recording (code 10), then damages
    // its row so.
    static bool DamageFrame(const QString &path, int frameNo, const FrameDamage &damage);

    // Runs statements on the file on a connection of its own.
    static bool Execute(const QString &path, const QStringList &statements, const QVariantList &values = {});

private:
    DamagedRecording() = delete;
};

#endif
