#ifndef CFILESNR_H
#define CFILESNR_H

#include "CRobotStateItem.h"
#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarVideoLoader.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <mutex>
#include <utility>

class CSonarFrame;
class CSonarVideo;
class SqliteRows;
class QSqlError;
class QSqlQuery;
class QThread;

// The ".snr" recording file: an SQLite database holding the project row,
// the pipeline row and one row per frame. The tables, their column order
// and the texts in the columns are the recording format; files written by
// any version must keep loading.
//
// Threads: one object serves the recording on several threads (the GUI
// thread creates the file and writes edits back, the sonar link's thread
// appends frames, the loader thread reads). An SQLite connection may only
// be used by the thread that opened it, so every thread that touches the
// object gets a connection of its own to the same file, named after this
// object and that thread; a second object (merging, checking a file) never
// disturbs the recording's connections. Loading the frames reads their
// rows through SQLite's own interface (SqliteRows), on connections that
// write nothing, each opened, used and closed by one of the load's
// threads. Operations of one object run one at a time, and every statement
// is finished before the operation returns, so no connection holds a lock
// that would block another.
//
// Durability: no operation keeps a transaction open, so each frame row is
// committed (and synced) by the time InsertSonarFrame returns; a frame is
// in the file before anyone is told about it.
class CFileSNR : public QObject
{
    Q_OBJECT
public:
    explicit CFileSNR(QObject *parent = nullptr);
    ~CFileSNR() override;

    // Opens an existing recording (loading, writing back, merging). A path
    // where no file exists fails; nothing is created there.
    bool OpenFile(QString path);
    // Opens the recording being started, making the file when it is not there.
    bool CreateNewFile(QString path);
    bool CloseFile();

    bool CreateTable();
    bool UpdateProjectParam();
    bool UpdatePipelineParam();
    // Both write what the frame could not read of the row it was read
    // from as that row held it (CSonarFrame::m_unreadRowValues): the insert
    // stores those values again, the update leaves them where they stand.
    bool InsertSonarFrame(qint64 frameNo, CSonarFrame *frame);
    bool UpdateSonarFrame(qint64 frameNo, CSonarFrame *frame);
    bool SaveSonarVideoData(CSonarVideo *video);
    // Appends the list's frames as rows firstFrameNo, firstFrameNo + 1, ...
    // in one transaction: either every row lands or the file stays as it
    // was, so a merge that fails half-way leaves no half-merged recording.
    // progress, when given, hears the number of rows written after each row.
    bool InsertSonarFrames(qint64 firstFrameNo, CSonarVideo *video,
                           const std::function<void(int written)> &progress = {});
    bool LoadSonarVideoData(CSonarVideo *video);
    bool LoadSonarFrame(qint64 frameNo, CSonarFrame *frame);
    // Waits (as long as any statement would) until the file can be written:
    // false, with the reason as the last error, while another program holds
    // it. An edit written back then fails once, after one wait, instead of
    // waiting out the lock at every statement.
    bool WaitForWriteAccess();
    // The highest frame number among the rows; 0 for a recording without
    // frames or one that cannot be read.
    qint64 LastFrameNo();
    bool LoadProjectParam();
    bool LoadPipelineParam();
    bool queryProjectParam();
    bool queryPipelineParam();
    bool InsertTrackLog(CRobotStateItem &item);
    bool queryTrackLog();

    QString GetLastErrorInfo() const;
    QString GetFilePath() const;
    // Frame rows that could not be written since the file was opened, and
    // the reason for the latest one: a recording must not lose frames
    // without the operator being told.
    int GetFailedFrameCount() const;
    QString GetFailedFrameError() const;
    // Frames the last load left out because they hold more beams or
    // samples than any turn of the head ("Frame 7: more than 1023 beams",
    // a line for each run of frames left out for one reason); empty when
    // every frame loaded.
    QString GetRefusedFrameInfo() const;
    // What the operator is told after a load that left frames out or
    // loaded some without a part of their rows, which could not be read
    // (DamagedFramesNotice). Empty when every frame loaded whole.
    QString GetDamagedFramesNotice() const;
    // Why a load failed that ran out of memory.
    static QString TooLargeForMemory();

    SonarPipelineParam m_PipelineParam;
    SonarProjectParam m_ProjectParam;
    QList<CRobotStateItem> m_TrackLog;

private:
    using Binding = std::pair<const char *, QVariant>;
    struct StoredText
    {
        QString text;       // null where utf8 is false
        bool utf8 = true;   // false: bytes that are no UTF-8 text
    };

    bool Open(const QString &path, bool create);
    static quint64 CurrentThreadSerial();
    QSqlDatabase AddConnection(const QString &path, bool create, QSqlError &error);
    QSqlDatabase Connection();
    void CloseConnections();
    static void SetOpen(CFileSNR *file, bool open);
    static void CloseAllFiles();

    bool Execute(QSqlQuery &query, const QString &sql, const QVector<Binding> &values = {},
                 const char *errorTag = "  ERROR:");
    bool ExecuteCreate(const QString &sql);
    bool SelectFirstRow(QSqlQuery &query, const QString &table, const QStringList &columns,
                        const QString &errorText);
    QString QueryFailure(const QSqlQuery &query) const;
    bool ReplacePipelineRow();
    bool UpdateChangedProjectColumns(bool &written);
    void ProjectRowWritten();
    bool ReadFirstRowTexts(const QString &table, const QStringList &columns, QVector<StoredText> &row);
    bool AddWallContourColumn();
    bool StoresTextAsUtf8();
    QString FrameColumnValue(const CSonarFrame &frame, UnreadRowValues::Column column, QVector<Binding> &values);
    QString StoredColumnValue(const UnreadRowValues::Value &stored, const char *placeholder, QVector<Binding> &values);
    bool HoldsOneDistance(qint64 &firstFrameNo);
    QString SelectFrameRows(SqliteRows &rows, SonarVideoLoader &loader, const char *sql,
                            const qint64 *frameNo = nullptr);

    void SetLastError(const QString &text);
    void CountFailedFrame(qint64 frameNo, const QString &reason);
    void SetDamagedFrames(const SonarVideoLoader *loader);
    bool LoadAllFrames(CSonarVideo *video);

    const QString m_strConnectionPrefix;
    QHash<quint64, QSqlDatabase> m_Connections;  // per thread serial, on m_strPath
    bool m_bOpen;
    QString m_strConnectionError;  // why the calling thread got no connection
    QString m_strStatementFailure;  // SQLite's reason for the last failed statement

    // m_Lock keeps operations from overlapping; m_ErrorLock guards only the
    // error texts and counter, so the GUI can read them during a long load
    // and while the sonar link's thread records (a std::mutex, which the
    // thread checker sees, unlike Qt's own).
    QRecursiveMutex m_Lock;
    mutable std::mutex m_ErrorLock;
    QString m_strPath;  // of the last file opened; kept after closing
    QString m_strLastError;
    int m_nFailedFrames;
    QString m_strFailedFrameError;
    QVector<SonarVideoLoader::Refusal> m_RefusedFrames;
    QVector<SonarVideoLoader::IncompleteFrame> m_IncompleteFrames;
};

#endif
