#ifndef SONARVIDEOLOADER_H
#define SONARVIDEOLOADER_H

#include "UnreadRowValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class CSonarFrame;
class SqliteRows;

// Turns the rows of a recording's SonarVideo table into frames, for
// CFileSNR. Columns are found by name, so a table whose columns stand in
// another order reads the same, and one lacking a column the frames need is
// refused with that column's name. A frame beyond what the live assembly
// can make (CSonarFrame::kMaxBeams, kMaxSamplesPerBeam) is refused and
// named; the rest of the recording loads. A frame whose beam text cannot
// be read, or holds fewer beams than a turn, loads without beams, keeping
// its judgement and contour; one whose parameters or judgement cannot be
// read loads with defaults there. Each such frame is named, and keeps what
// it could not read as stored (CSonarFrame::m_unreadRowValues).
//
// Reading and decoding a row (its XML texts, its beams, the contour and
// sediment) is the whole of a load, so several threads read and decode
// rows, each on a connection of its own. Time and memory grow with the
// rows and their bytes, never faster; no raw row waits in memory. A
// recording too large for the memory to be had ends in std::bad_alloc on
// the calling thread, wherever a row ran out, with every frame made so far
// freed.
class SonarVideoLoader
{
public:
    explicit SonarVideoLoader(int pipeDiameter);

    // The select of every row, in frame order, that LoadAll reads.
    static constexpr const char *kAllRowsInOrder = "select * from SonarVideo order by nFrameIndex";

    // Finds the columns of the selected rows by their names (as SQLite
    // compares them, without regard to case). False, with the missing
    // column named in Error(), when one the frames need is absent; the
    // wall contour is optional (files of the first format lack it).
    bool FindColumns(const QStringList &names);

    // Reads every row of the SonarVideo table in frame order into new
    // frames (the caller owns them) with the distance rule applied,
    // skipping refused frames, and those of rows sharing a frame number.
    // rows holds kAllRowsInOrder, whose columns FindColumns found. False when reading the rows failed;
    // nothing is then handed over.
    bool LoadAll(SqliteRows &rows, QVector<CSonarFrame *> &frames);

    // Decodes the current row into a released frame; false, the reason in
    // Refusals(), when the frame is refused. The distance rule is the
    // caller's (SpreadSameDistance), since it needs every frame.
    bool LoadOne(const SqliteRows &rows, CSonarFrame &frame);

    // The frame-number rule for a recording made without a cable counter,
    // every frame of which holds the first frame's distance (within
    // 0.00001 m): frame n is shown at (n - 1) x 0.6 m, the first only when
    // it stands at 0. A recording with distances of its own keeps every
    // one, a frame back at the first frame's distance included. Frames in
    // frame order; their rows keep their distances (CSonarFrame::SpreadDistance),
    // and the rule is applied afresh to frames spread before, so a list
    // that grew by a merge shows as its file will open.
    static void SpreadSameDistance(const QVector<CSonarFrame *> &frames);
    // The rule for one frame of a recording found to hold one distance.
    static void SpreadSameDistance(CSonarFrame &frame, bool firstFrame);
    static bool SameDistance(double a, double b);

    // Threads a load reads and decodes rows on, the calling one included:
    // kMostThreads, or fewer where the process may use fewer cores.
    static int Threads();

    QString Error() const { return m_strError; }
    // A refused frame and why, in frame order.
    struct Refusal
    {
        qint64 frameNo;
        QString reason;
    };
    QVector<Refusal> Refusals() const { return m_Refusals; }
    // A frame that loaded without a part of its row, and why. The parser's
    // own words, and where it stopped, go to the log.
    struct IncompleteFrame
    {
        enum Reason {
            BeamsDamaged,       // the beam text is no JSON, or a beam in it cannot be read whole
            TooFewBeams,        // JSON of fewer beams than a turn; detail: how many
            ParametersDamaged,  // no distance, angles or range
            NormalFlagUnknown,  // bNormal neither true nor false; detail: as stored
            JudgementDamaged,   // judged, but the defect text cannot be read
            ContourDamaged      // the beams loaded, but the contour text cannot be read
        };
        qint64 frameNo;
        Reason reason;
        // TooFewBeams, NormalFlagUnknown: as above. Otherwise the number
        // elements whose text is no number, joined by ", "; empty where the
        // text as a whole could not be read.
        QString detail;
        bool notUtf8 = false;  // the text is no UTF-8 and was not read
    };
    // Such frames, in frame order; a frame missing several parts is listed
    // once for each.
    QVector<IncompleteFrame> IncompleteFrames() const { return m_Incomplete; }

    // How a stored bNormal reads: older stations and other programs wrote
    // it in more than one way.
    enum class NormalFlag { Normal, Judged, Unknown };
    static NormalFlag ReadNormalFlag(const QString &text);

private:
    // Reading rows is bound by memory and by the system's handing out of
    // pages, which the threads queue for: on eight cores, four threads
    // loaded a recording of a rolling head in 0.2 s, eight in 0.12 s for
    // 15 % more processor time. The wait box shows either.
    static constexpr int kMostThreads = 4;

    // One SonarVideo row as stored.
    struct Row
    {
        qint64 frameNo = 0;
        bool wholeFrameNo = true;  // false: frameNo was read from a fraction, a text or NULL
        QString frameXml;
        QString normal;
        QString defectXml;
        QByteArray beams;
        QString wallContourXml;  // empty in files of the first format
        // The columns as stored, taken before reading them as text turns
        // SQLite's copy into UTF-16, which a text that is no UTF-8 would
        // not survive; kept for a column the frame cannot read. The beams,
        // when a blob, are taken only then.
        std::optional<UnreadRowValues::Value> stored[UnreadRowValues::ColumnCount];
        // Texts that are no UTF-8: read as text they would lose bytes, so
        // they are not read.
        bool notUtf8[UnreadRowValues::ColumnCount] = {};
    };
    // A row decoded, in its place among the rows; no frame for a row gone
    // from the file since it was listed.
    struct Decoded
    {
        qint64 frameNo = 0;
        bool numbered = true;  // as Row::wholeFrameNo
        std::unique_ptr<CSonarFrame> frame;
        QString refusal;
        QVector<IncompleteFrame> incomplete;
    };

    // Fills row from the current one; its beams stay where SQLite holds
    // them, so the row is decoded before the rows move on.
    void Read(const SqliteRows &rows, Row &row) const;
    void ReadDecoded(const SqliteRows &rows, Decoded &decoded) const;
    static void RefuseSharedNumbers(std::vector<Decoded> &decoded);
    bool ReadAll(SqliteRows &rows, std::vector<Decoded> &decoded);
    bool ReadKeys(SqliteRows &rows, std::vector<qint64> &keys);
    bool ReadInOrder(SqliteRows &rows, std::vector<Decoded> &decoded);
    QString Decode(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                   QVector<IncompleteFrame> &incomplete) const;
    void ReadJudgement(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                       QVector<IncompleteFrame> &incomplete) const;
    bool ReadParameters(const SqliteRows &rows, Row &row, CSonarFrame &frame,
                        QVector<IncompleteFrame> &incomplete) const;
    bool ReadBeams(const SqliteRows &rows, Row &row, CSonarFrame &frame, QVector<IncompleteFrame> &incomplete,
                   QString &refusal) const;
    void ReadContour(const SqliteRows &rows, Row &row, CSonarFrame &frame, bool beamsRead,
                     QVector<IncompleteFrame> &incomplete) const;
    UnreadRowValues::Value StoredValue(const SqliteRows &rows, const Row &row, UnreadRowValues::Column column) const;
    void Keep(const SqliteRows &rows, const Row &row, CSonarFrame &frame, UnreadRowValues::Column column) const;
    int ColumnIndex(UnreadRowValues::Column column) const;
    void Refuse(qint64 frameNo, const QString &reason);

    const int m_nPipeDiameter;
    int m_nFrameNo = -1;
    int m_nFrameXml = -1;
    int m_nNormal = -1;
    int m_nDefectXml = -1;
    int m_nBeams = -1;
    int m_nWallContourXml = -1;
    QString m_strError;
    QVector<Refusal> m_Refusals;
    QVector<IncompleteFrame> m_Incomplete;
};

#endif
