#include "CFileSNR.h"

#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "DamagedFramesNotice.h"
#include "SonarVideoLoader.h"
#include "SqliteRows.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>
#include <QThread>
#include <QUrl>

#include <new>

namespace {

const char *const kDriver = "QSQLITE";

// A writer holding the file (another of our connections finishing a
// statement, a sqlite3 shell looking at it) is waited for this long before
// a statement gives up.
const char *const kConnectOptions = "QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000";

// SQLite's "database is locked" and "database table is locked".
bool IsBusy(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

QString NextConnectionPrefix()
{
    static QAtomicInteger<quint64> serial(0);
    return QStringLiteral("SNR-%1").arg(++serial);
}

// A null text would be stored as SQL NULL; the column must hold the text
// itself, which for an empty field is the empty text.
QVariant Text(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// "true" or "false", however the row held it ("TRUE", "0"): older
// stations read only these two.
QString NormalText(const CSonarFrame *frame)
{
    return frame->m_defectParam.bNormal() ? QStringLiteral("true") : QStringLiteral("false");
}

// The contour text the frame's row takes, when it takes one. A contour the
// frame could not read, or read without its beams, changes in nothing but
// the custom centre the operator applies to every frame, where it is a
// whole record to set it in.
bool WallContourToWrite(const CSonarFrame &frame, QString &text)
{
    const UnreadRowValues &unread = frame.m_unreadRowValues;
    if (unread.Holds(UnreadRowValues::WallContour))
        return unread.ContourWithCustomCentre(frame.m_wallContourParam.ptCenterCustom, text);
    text = frame.m_wallContourParam.toXMLString();
    return true;
}

// The value the frame itself gives a column of its row; contour is the
// wall contour's text.
QVariant OwnColumnValue(const CSonarFrame &frame, UnreadRowValues::Column column, const QString &contour)
{
    switch (column) {
    case UnreadRowValues::FrameParam:
        return Text(frame.toXMLString());
    case UnreadRowValues::Normal:
        return Text(NormalText(&frame));
    case UnreadRowValues::DefectInfo:
        return Text(frame.m_defectParam.toXMLString());
    case UnreadRowValues::FrameData:
        return frame.toJsonByteArray();
    case UnreadRowValues::WallContour:
    case UnreadRowValues::ColumnCount:
        break;
    }
    return Text(contour);
}

// Whether bytes are UTF-8 text to their end (no stray, cut or overlong
// sequence): anything else would be decoded with replacement characters.
bool IsUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// SQLite's own words for a failure ("file is not a database"), which the
// operator sees after the operation's failure text.
QString SqlReason(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString WithReason(const QString &failure, const QString &reason)
{
    return reason.isEmpty() ? failure : failure + QStringLiteral(" : ") + reason;
}

// The project and pipeline rows are read by position, so a table must hold
// the format's columns in the format's order (CreateTable); one that does
// not would put each text into the wrong field, and a later write-back
// would store them so.
const QStringList &ProjectColumns()
{
    static const QStringList columns = {"id", "strTester", "strTestUnit", "strTestDevice",
                                        "strTestSite", "strTestDate", "strProjectName"};
    return columns;
}

const QStringList &PipelineColumns()
{
    static const QStringList columns = {"strStartWellID", "strEndWellID", "strParam"};
    return columns;
}

// How the table's columns depart from the format's, at the first place
// they differ; empty when they are the format's. Names compare as SQLite
// compares them, without regard to case.
QString ColumnMismatch(const QString &table, const QSqlRecord &record, const QStringList &format)
{
    QStringList found;
    for (int i = 0; i < record.count(); ++i)
        found << record.fieldName(i);
    const auto holds = [](const QStringList &names, const QString &name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    for (int i = 0; i < qMax(found.size(), format.size()); ++i) {
        if (i < found.size() && i < format.size() && found[i].compare(format[i], Qt::CaseInsensitive) == 0)
            continue;
        if (i < format.size() && !holds(found, format[i]))
            return QStringLiteral("%1 has no column %2").arg(table, format[i]);
        if (i >= format.size() || !holds(format, found[i]))
            return QStringLiteral("%1 has a column %2 the format lacks").arg(table, found[i]);
        return QStringLiteral("%1 has column %2 where %3 belongs").arg(table, found[i], format[i]);
    }
    return QString();
}

// Objects with a file open. The document is a static object and may still
// hold its recording open when the program ends; Qt's SQL registry is gone
// by the time static objects are destroyed, so such files are closed while
// the application object is being destroyed instead. Never freed, so that
// it outlives every static object.
struct OpenFiles
{
    QMutex lock;
    QSet<CFileSNR *> files;
    bool closeRoutineAdded = false;
};

OpenFiles &OpenFileRegistry()
{
    static OpenFiles *registry = new OpenFiles;
    return *registry;
}

} // namespace

CFileSNR::CFileSNR(QObject *parent)
    : QObject(parent)
    , m_strConnectionPrefix(NextConnectionPrefix())
    , m_bOpen(false)
    , m_nFailedFrames(0)
{
}

CFileSNR::~CFileSNR()
{
    CloseFile();
}

bool CFileSNR::OpenFile(QString path)
{
    return Open(path, false);
}

bool CFileSNR::CreateNewFile(QString path)
{
    return Open(path, true);
}

bool CFileSNR::Open(const QString &path, bool create)
{
    QMutexLocker lock(&m_Lock);
    CloseConnections();

    // SQLite would make an empty database at a mistyped or vanished path and
    // report success; only a new recording may make a file.
    if (!create && !QFileInfo(path).isFile()) {
        qDebug() << "database open failed!";
        SetLastError(QStringLiteral("Recording not found: ") + path);
        qDebug() << "ERROR:" << GetLastErrorInfo();
        return false;
    }

    QSqlError error;
    QSqlDatabase db = AddConnection(path, create, error);
    if (!db.isValid()) {
        qDebug() << "database open failed!";
        SetLastError(error.driverText() + " + " + error.databaseText());
        qDebug() << "ERROR:" << GetLastErrorInfo();
        return false;
    }

    m_Connections.insert(CurrentThreadSerial(), db);
    m_bOpen = true;
    SetOpen(this, true);
    std::lock_guard<std::mutex> errorLock(m_ErrorLock);
    m_strPath = path;
    // Errors tell about the file now open: a load that finds a table
    // without rows must not show an earlier file's failure.
    m_strLastError.clear();
    m_nFailedFrames = 0;
    m_strFailedFrameError.clear();
    return true;
}

// Threads are told apart by a serial of their own rather than by their
// QThread's address, which a thread started later (a restarted sonar link)
// can be given again while the dead thread's connection is still listed.
quint64 CFileSNR::CurrentThreadSerial()
{
    static std::atomic<quint64> next{1};
    thread_local const quint64 serial = next++;
    return serial;
}

// Opens a connection of the calling thread on the file. On failure the
// connection is removed again and an invalid handle returned.
QSqlDatabase CFileSNR::AddConnection(const QString &path, bool create, QSqlError &error)
{
    const QString name = m_strConnectionPrefix + "-"
        + QString::number(CurrentThreadSerial());
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);

    // "mode=rw" makes SQLite refuse a missing file instead of creating it,
    // also when the file vanishes between the check and the open.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(create ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(kConnectOptions);
    if (!db.open()) {
        error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return QSqlDatabase();
    }
    // Each committed frame must survive a crash of the program or the
    // machine, so every commit is synced to the disk.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return db;
}

// The calling thread's connection to the open file, opened on its first use
// (the sonar link's thread appends frames to a file the GUI thread opened).
QSqlDatabase CFileSNR::Connection()
{
    const quint64 thread = CurrentThreadSerial();
    const auto found = m_Connections.constFind(thread);
    if (found != m_Connections.constEnd())
        return found.value();
    if (!m_bOpen) {
        m_strConnectionError = QStringLiteral("The recording is not open");
        return QSqlDatabase();
    }

    QSqlError error;
    QSqlDatabase db = AddConnection(GetFilePath(), false, error);
    if (!db.isValid()) {
        m_strConnectionError = error.text();
        qDebug() << "database open failed!" << "ERROR:" << m_strConnectionError;
        return QSqlDatabase();
    }
    m_Connections.insert(thread, db);
    return db;
}

bool CFileSNR::CloseFile()
{
    QMutexLocker lock(&m_Lock);
    qDebug() << "Close DB:" << GetFilePath();
    CloseConnections();
    return true;
}

// Closes the connections of every thread. Operations never overlap, so no
// other thread is inside one of them while this runs.
void CFileSNR::CloseConnections()
{
    QStringList names;
    for (QSqlDatabase &db : m_Connections) {
        names << db.connectionName();
        db.close();
    }
    m_Connections.clear();
    if (m_bOpen)
        SetOpen(this, false);
    m_bOpen = false;
    for (const QString &name : names)
        QSqlDatabase::removeDatabase(name);
}

void CFileSNR::SetOpen(CFileSNR *file, bool open)
{
    OpenFiles &registry = OpenFileRegistry();
    QMutexLocker lock(&registry.lock);
    if (!open) {
        registry.files.remove(file);
        return;
    }
    registry.files.insert(file);
    if (!registry.closeRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(CloseAllFiles);
        registry.closeRoutineAdded = true;
    }
}

void CFileSNR::CloseAllFiles()
{
    OpenFiles &registry = OpenFileRegistry();
    QSet<CFileSNR *> files;
    {
        QMutexLocker lock(&registry.lock);
        files = registry.files;
        // A later application object needs the routine again.
        registry.closeRoutineAdded = false;
    }
    for (CFileSNR *file : files)
        file->CloseFile();
}

bool CFileSNR::Execute(QSqlQuery &query, const QString &sql, const QVector<Binding> &values,
                       const char *errorTag)
{
    bool ok = query.prepare(sql);
    if (ok) {
        for (const Binding &value : values)
            query.bindValue(QString::fromLatin1(value.first), value.second);
        ok = query.exec();
    }
    if (!ok) {
        qDebug() << sql;
        qDebug() << errorTag << query.lastError().text();
        m_strStatementFailure = QueryFailure(query);
    }
    return ok;
}

bool CFileSNR::ExecuteCreate(const QString &sql)
{
    QSqlQuery query(Connection());
    return Execute(query, sql, {}, "ERROR:");
}

bool CFileSNR::CreateTable()
{
    // The statements are the format: sqlite3 shows them back as the schema.
    static const char *const statements[] = {
        "CREATE TABLE IF NOT EXISTS ProjectParam (id INTEGER UNIQUE PRIMARY KEY, strTester VARCHAR,                 strTestUnit VARCHAR,                strTestDevice VARCHAR,                strTestSite VARCHAR,                strTestDate VARCHAR,                strProjectName VARCHAR)",
        "CREATE TABLE IF NOT EXISTS PipelineParam (strStartWellID VARCHAR, strEndWellID VARCHAR,                 strParam VARCHAR,CONSTRAINT pk_PipelineID PRIMARY KEY (strStartWellID,strEndWellID))",
        "CREATE TABLE IF NOT EXISTS SonarVideo (nFrameIndex INTEGER,                 strFrameParam VARCHAR,                bNormal VARCHAR,                strDefectInfo VARCHAR,                FrameData BLOB,                 strWallContour VARCHAR,                PRIMARY KEY (nFrameIndex))",
    };
    QMutexLocker lock(&m_Lock);
    for (const char *sql : statements) {
        if (!ExecuteCreate(QString::fromLatin1(sql))) {
            SetLastError(WithReason(QStringLiteral("CreateTable failed!"), m_strStatementFailure));
            return false;
        }
    }
    return true;
}

bool CFileSNR::UpdateProjectParam()
{
    QMutexLocker lock(&m_Lock);
    SonarProjectParam &p = m_ProjectParam;
    // A row read from this recording is kept column by column: only what
    // the operator changed is written, so a column the station could not
    // read stays as stored.
    if (p.rowState.FromRecording()) {
        bool written = false;
        if (!UpdateChangedProjectColumns(written))
            return false;
        if (written)
            return true;
    }
    const std::initializer_list<Binding> values = {{":strTester", Text(p.strTester)},
                                                   {":strTestUnit", Text(p.strTestUnit)},
                                                   {":strTestDevice", Text(p.strTestDevice)},
                                                   {":strTestSite", Text(p.strTestSite)},
                                                   {":strTestDate", Text(p.strTestDate)},
                                                   {":strProjectName", Text(p.strProjectName)}};
    QSqlQuery query(Connection());
    if (Execute(query,
                QStringLiteral("INSERT INTO ProjectParam (id, strTester, strTestUnit,strTestDevice,"
                               "strTestSite,strTestDate,strProjectName) VALUES (1, :strTester,"
                               ":strTestUnit, :strTestDevice,:strTestSite,:strTestDate,:strProjectName)"),
                values)) {
        ProjectRowWritten();
        return true;
    }

    // Row 1 is there already: rewrite it.
    if (Execute(query,
                QStringLiteral("UPDATE ProjectParam SET strTester = :strTester,strTestUnit = :strTestUnit,"
                               "strTestDevice = :strTestDevice,strTestSite = :strTestSite,"
                               "strTestDate = :strTestDate,strProjectName = :strProjectName WHERE id = 1 "),
                values)) {
        ProjectRowWritten();
        return true;
    }

    SetLastError(WithReason(QStringLiteral("Update ProjectParam failed!"), m_strStatementFailure));
    return false;
}

// Writes the columns of row 1 the operator changed since the load; written
// tells whether row 1 now holds them (with nothing changed it is as
// stored). False, with the last error set, when the statement failed.
bool CFileSNR::UpdateChangedProjectColumns(bool &written)
{
    SonarProjectParam &p = m_ProjectParam;
    const QMap<QString, QString> texts = p.ColumnTexts();
    const QStringList changed = p.rowState.ChangedColumns(texts);
    written = changed.isEmpty();
    if (written)
        return true;
    QStringList assignments;
    QVector<Binding> values;
    QVector<QByteArray> names;
    names.reserve(changed.size());
    for (const QString &column : changed) {
        names << (QLatin1Char(':') + column).toLatin1();
        assignments << QStringLiteral("%1 = :%1").arg(column);
    }
    for (int i = 0; i < changed.size(); ++i)
        values.append({names[i].constData(), Text(texts.value(changed[i]))});
    QSqlQuery query(Connection());
    if (!Execute(query, QStringLiteral("UPDATE ProjectParam SET %1 WHERE id = 1").arg(assignments.join(QLatin1Char(','))),
                 values)) {
        SetLastError(WithReason(QStringLiteral("Update ProjectParam failed!"), m_strStatementFailure));
        return false;
    }
    // Without row 1 the whole row is inserted.
    written = query.numRowsAffected() > 0;
    if (written)
        ProjectRowWritten();
    return true;
}

void CFileSNR::ProjectRowWritten()
{
    if (m_ProjectParam.rowState.FromRecording())
        m_ProjectParam.rowState.Written(m_ProjectParam.ColumnTexts());
}

bool CFileSNR::UpdatePipelineParam()
{
    QMutexLocker lock(&m_Lock);
    QSqlDatabase db = Connection();
    // The old row goes only together with the new one arriving, so a failed
    // write never leaves a recording without its pipeline.
    bool ok = db.transaction();
    if (ok) {
        ok = ReplacePipelineRow();
        if (ok && !db.commit()) {
            m_strStatementFailure = SqlReason(db.lastError());
            ok = false;
        }
        if (!ok)
            db.rollback();
    } else {
        m_strStatementFailure = db.isValid() ? SqlReason(db.lastError()) : m_strConnectionError;
    }
    if (!ok)
        SetLastError(WithReason(QStringLiteral("Update PipelineParam failed!"), m_strStatementFailure));
    return ok;
}

bool CFileSNR::ReplacePipelineRow()
{
    SonarPipelineParam &p = m_PipelineParam;
    // Saved with nothing changed, the row read stays byte for byte, values
    // the station could not read included.
    if (p.UnchangedSinceLoad())
        return true;
    QSqlQuery query(Connection());
    Execute(query, QStringLiteral("DELETE FROM PipelineParam"));

    const QString xml = p.TextToStore();
    const std::initializer_list<Binding> values = {{":strStartWellID", Text(p.startWell.strID)},
                                                   {":strEndWellID", Text(p.endWell.strID)},
                                                   {":strParam", Text(xml)}};
    const bool written
        = Execute(query,
                  QStringLiteral("INSERT INTO PipelineParam (strStartWellID, strEndWellID, strParam) "
                                 "VALUES (:strStartWellID,:strEndWellID, :strParam)"),
                  values)
        // An update that finds no row has written nothing.
        || (Execute(query,
                    QStringLiteral("UPDATE PipelineParam SET strParam = :strParam WHERE "
                                   "strStartWellID = :strStartWellID AND strEndWellID = :strEndWellID"),
                    values)
            && query.numRowsAffected() > 0);
    if (written && p.rowState.FromRecording())
        p.rowState.Written(p.FieldTexts());
    return written;
}

bool CFileSNR::InsertSonarFrame(qint64 frameNo, CSonarFrame *frame)
{
    if (!frame)
        return false;
    QMutexLocker lock(&m_Lock);
    const QSqlDatabase db = Connection();
    QSqlQuery query(db);
    QVector<Binding> values = {{":nFrameIndex", frameNo}};
    QStringList placeholders;
    for (int c = 0; c < UnreadRowValues::ColumnCount; ++c)
        placeholders << FrameColumnValue(*frame, UnreadRowValues::Column(c), values);
    const QString sql = QStringLiteral("INSERT INTO SonarVideo (nFrameIndex,strFrameParam,bNormal,strDefectInfo,"
                                       "FrameData,strWallContour) VALUES (:nFrameIndex, %1)")
                            .arg(placeholders.join(QStringLiteral(", ")));
    // Frames merged into a recording of the first format would otherwise
    // never reach it. A file another program holds is not asked again: its
    // table cannot be read either, and each question waits out the lock.
    bool ok = Execute(query, sql, values);
    if (!ok && db.isValid() && !IsBusy(query.lastError()) && AddWallContourColumn())
        ok = Execute(query, sql, values);
    if (!ok) {
        SetLastError(QStringLiteral("InsertSonarFrame failed!"));
        // SQLite's own words ("database or disk is full"): the operator
        // reads them in a tip while recording.
        CountFailedFrame(frameNo, db.isValid() ? SqlReason(query.lastError()) : m_strConnectionError);
    }
    return ok;
}

// The frame's value of one column of its row, bound in values under the
// placeholder returned. What the frame could not read goes in as its row
// held it.
QString CFileSNR::FrameColumnValue(const CSonarFrame &frame, UnreadRowValues::Column column,
                                   QVector<Binding> &values)
{
    static const char *const placeholders[UnreadRowValues::ColumnCount]
        = {":strFrameParam", ":bNormal", ":strDefectInfo", ":FrameData", ":strWallContour"};
    const char *placeholder = placeholders[column];
    QString contour;
    const bool own = column == UnreadRowValues::WallContour ? WallContourToWrite(frame, contour)
                                                            : !frame.m_unreadRowValues.Holds(column);
    if (!own)
        return StoredColumnValue(frame.m_unreadRowValues.Stored(column), placeholder, values);
    values.append({placeholder, OwnColumnValue(frame, column, contour)});
    return QLatin1String(placeholder);
}

// A stored text goes in as its very bytes, made text again by SQLite, so
// that not even a text that is no UTF-8 changes on its way.
QString CFileSNR::StoredColumnValue(const UnreadRowValues::Value &stored, const char *placeholder,
                                    QVector<Binding> &values)
{
    switch (stored.type) {
    case UnreadRowValues::Value::Null:
        values.append({placeholder, QVariant(QVariant::String)});
        break;
    case UnreadRowValues::Value::Integer:
        values.append({placeholder, stored.integer});
        break;
    case UnreadRowValues::Value::Real:
        values.append({placeholder, stored.real});
        break;
    case UnreadRowValues::Value::Blob:
        // SQLite hands a blob of no bytes over as no pointer, and Qt binds
        // a null byte array as NULL: the empty blob goes in as one.
        values.append({placeholder, stored.bytes.isNull() ? QByteArray("", 0) : stored.bytes});
        break;
    case UnreadRowValues::Value::Text:
        // A recording in UTF-16 would read the bytes as UTF-16.
        if (!StoresTextAsUtf8()) {
            values.append({placeholder, QString::fromUtf8(stored.bytes)});
            break;
        }
        values.append({placeholder, stored.bytes});
        return QStringLiteral("CAST(%1 AS TEXT)").arg(QLatin1String(placeholder));
    }
    return QLatin1String(placeholder);
}

bool CFileSNR::StoresTextAsUtf8()
{
    QSqlQuery query(Connection());
    return Execute(query, QStringLiteral("PRAGMA encoding")) && query.next()
        && query.value(0).toString() == QLatin1String("UTF-8");
}

bool CFileSNR::UpdateSonarFrame(qint64 frameNo, CSonarFrame *frame)
{
    if (!frame)
        return false;
    QMutexLocker lock(&m_Lock);
    AddWallContourColumn();
    QSqlQuery query(Connection());

    // FrameData (the beams) never changes once recorded, and what the
    // frame could not read stays in its row as it stands.
    const UnreadRowValues &unread = frame->m_unreadRowValues;
    QStringList columns;
    QVector<Binding> values = {{":nFrameIndex", frameNo}};
    if (!unread.ParametersNotRead()) {
        columns << QStringLiteral("strFrameParam = :strFrameParam");
        values.append({":strFrameParam", Text(frame->toXMLString())});
    }
    if (!unread.JudgementNotRead()) {
        columns << QStringLiteral("bNormal = :bNormal") << QStringLiteral("strDefectInfo = :strDefectInfo");
        values.append({":bNormal", Text(NormalText(frame))});
        values.append({":strDefectInfo", Text(frame->m_defectParam.toXMLString())});
    }
    QString contour;
    if (WallContourToWrite(*frame, contour)) {
        columns << QStringLiteral("strWallContour=:strWallContour");
        values.append({":strWallContour", Text(contour)});
    }
    // With nothing to write, the row must still be there.
    if (columns.isEmpty())
        columns << QStringLiteral("nFrameIndex = nFrameIndex");
    const bool ok = Execute(query,
                            QStringLiteral("UPDATE SonarVideo SET %1 WHERE nFrameIndex = :nFrameIndex ")
                                .arg(columns.join(QLatin1Char(','))),
                            values);
    // A frame number the file does not hold has not been written. When the
    // statement itself failed, the database's reason goes to the operator.
    if (!ok || query.numRowsAffected() < 1) {
        QString error = QStringLiteral("UPDATE SonarVideo failed!");
        if (!ok)
            error += QLatin1Char(' ') + query.lastError().text();
        SetLastError(error);
        return false;
    }
    return true;
}

// Files of the first format have no contour column; it is added before the
// first contour is written into one. True when the column was added.
bool CFileSNR::AddWallContourColumn()
{
    const QSqlDatabase db = Connection();
    const QSqlRecord columns = db.record(QStringLiteral("SonarVideo"));
    // Columns that cannot be read (the file held by another program) tell
    // nothing of the format.
    if (columns.isEmpty() || columns.contains(QStringLiteral("strWallContour")))
        return false;
    // A query of its own, so that the caller's still tells why it failed.
    QSqlQuery query(db);
    return Execute(query, QStringLiteral("ALTER TABLE SonarVideo ADD strWallContour VARCHAR"));
}

bool CFileSNR::SaveSonarVideoData(CSonarVideo *video)
{
    if (!video)
        return false;
    QMutexLocker lock(&m_Lock);
    // A failed row is counted and its error kept by InsertSonarFrame.
    for (int i = 0; i < video->SonarFrameCount(); ++i)
        InsertSonarFrame(i + 1, video->SonarFrame(i));
    return true;
}

bool CFileSNR::WaitForWriteAccess()
{
    QMutexLocker lock(&m_Lock);
    QSqlQuery query(Connection());
    if (Execute(query, QStringLiteral("BEGIN IMMEDIATE")))
        return Execute(query, QStringLiteral("ROLLBACK"));
    SetLastError(WithReason(QStringLiteral("The recording cannot be written now"), m_strStatementFailure));
    return false;
}

qint64 CFileSNR::LastFrameNo()
{
    QMutexLocker lock(&m_Lock);
    QSqlQuery query(Connection());
    query.setForwardOnly(true);
    if (!Execute(query, QStringLiteral("select max(nFrameIndex) from SonarVideo")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

bool CFileSNR::InsertSonarFrames(qint64 firstFrameNo, CSonarVideo *video,
                                 const std::function<void(int written)> &progress)
{
    if (!video)
        return false;
    QMutexLocker lock(&m_Lock);
    QSqlDatabase db = Connection();
    if (!db.isValid() || !db.transaction()) {
        SetLastError(QStringLiteral("InsertSonarFrame failed! : ")
                     + (db.isValid() ? db.lastError().text() : m_strConnectionError));
        return false;
    }
    // A file of the first format gets its contour column inside the same
    // transaction, so a failed append leaves it in its old format as well.
    AddWallContourColumn();
    bool ok = true;
    for (int i = 0; ok && i < video->SonarFrameCount(); ++i) {
        ok = InsertSonarFrame(firstFrameNo + i, video->SonarFrame(i));
        if (ok && progress)
            progress(i + 1);
    }
    QString error = ok ? QString() : GetFailedFrameError();
    if (ok && !db.commit()) {
        ok = false;
        error = QStringLiteral("commit: ") + db.lastError().text();
    }
    if (ok)
        return true;
    // A trigger's RAISE(ROLLBACK) has ended the transaction already; the
    // rollback then only fails, which changes nothing.
    db.rollback();
    SetLastError(QStringLiteral("InsertSonarFrame failed! : ") + error);
    return false;
}

bool CFileSNR::LoadSonarVideoData(CSonarVideo *video)
{
    if (!video)
        return false;
    QMutexLocker lock(&m_Lock);
    SetDamagedFrames(nullptr);
    // No guess beforehand at what fits: a recording too large for the
    // memory to be had fails the load like any damage, every frame made
    // for it freed, instead of ending the program.
    try {
        return LoadAllFrames(video);
    } catch (const std::bad_alloc &) {
        SetLastError(WithReason(QStringLiteral("Load SonarVideo failed!"), TooLargeForMemory()));
        qDebug() << "  ERROR:" << GetLastErrorInfo();
        return false;
    }
}

// The list is left as it was unless every row read; running out of memory
// while the frames go into it leaves it released. std::bad_alloc leaves
// with no frame of the load left behind.
bool CFileSNR::LoadAllFrames(CSonarVideo *video)
{
    // Rows are read as they are decoded and not kept: a recording can be
    // far larger than the frames made from it.
    SqliteRows rows;
    SonarVideoLoader loader(m_PipelineParam.MeasuringDiameter());
    QString failure = SelectFrameRows(rows, loader, SonarVideoLoader::kAllRowsInOrder);
    // The frames are collected apart and handed over only when every row
    // read, so a damaged file leaves the list as it was.
    QVector<CSonarFrame *> frames;
    if (failure.isEmpty() && !loader.LoadAll(rows, frames))
        failure = loader.Error();
    if (!failure.isEmpty()) {
        SetLastError(WithReason(QStringLiteral("Load SonarVideo failed!"), failure));
        return false;
    }
    // From here the frames are this function's until the list owns them.
    bool released = false;
    int handedOver = 0;
    try {
        SetDamagedFrames(&loader);
        video->Release();
        released = true;
        for (; handedOver < frames.size(); ++handedOver)
            video->InsertFrame(frames[handedOver], false);
    } catch (const std::bad_alloc &) {
        if (released)
            video->Release();
        for (int i = handedOver; i < frames.size(); ++i)
            delete frames[i];
        throw;
    }
    return true;
}

// Starts the calling thread's reading of SonarVideo rows and finds their
// columns. Empty when the rows can be read, otherwise why not.
QString CFileSNR::SelectFrameRows(SqliteRows &rows, SonarVideoLoader &loader, const char *sql,
                                  const qint64 *frameNo)
{
    // The thread's connection tells whether the file is open at all, in
    // the words every other operation uses.
    if (!Connection().isValid())
        return m_strConnectionError;
    if (!rows.Select(GetFilePath(), sql, frameNo)) {
        qDebug() << sql;
        qDebug() << "  ERROR:" << rows.Error();
        return rows.Error();
    }
    if (!loader.FindColumns(rows.ColumnNames()))
        return loader.Error();
    return QString();
}

// Whether every frame the file loads holds the first one's distance, which
// decides the distance rule for each; firstFrameNo is then the first's
// number. Every row is read, as the rule is the whole recording's.
bool CFileSNR::HoldsOneDistance(qint64 &firstFrameNo)
{
    SqliteRows rows;
    SonarVideoLoader loader(m_PipelineParam.MeasuringDiameter());
    if (!SelectFrameRows(rows, loader, SonarVideoLoader::kAllRowsInOrder).isEmpty())
        return false;
    CSonarFrame frame;
    bool any = false;
    double first = 0.0;
    while (rows.Next()) {
        if (!loader.LoadOne(rows, frame))
            continue;
        if (!any) {
            any = true;
            firstFrameNo = frame.nFrameIndex;
            first = frame.fDistance;
        } else if (!SonarVideoLoader::SameDistance(frame.fDistance, first)) {
            return false;
        }
    }
    return any;
}

bool CFileSNR::LoadSonarFrame(qint64 frameNo, CSonarFrame *frame)
{
    if (!frame)
        return false;
    QMutexLocker lock(&m_Lock);
    SetDamagedFrames(nullptr);
    {
        SqliteRows rows;
        SonarVideoLoader loader(m_PipelineParam.MeasuringDiameter());
        QString failure = SelectFrameRows(rows, loader, "select * from SonarVideo where nFrameIndex = ? ", &frameNo);
        if (failure.isEmpty() && !rows.Next())
            failure = rows.Error().isEmpty() ? QStringLiteral("no frame %1").arg(frameNo) : rows.Error();
        if (!failure.isEmpty()) {
            SetLastError(WithReason(QStringLiteral("Load SonarVideo failed!"), failure));
            return false;
        }
        const bool loaded = loader.LoadOne(rows, *frame);
        SetDamagedFrames(&loader);
        if (!loaded) {
            SetLastError(WithReason(QStringLiteral("Load SonarVideo failed!"), GetRefusedFrameInfo()));
            return false;
        }
    }
    qint64 firstFrameNo = 0;
    if (HoldsOneDistance(firstFrameNo))
        SonarVideoLoader::SpreadSameDistance(*frame, frame->nFrameIndex == firstFrameNo);
    return true;
}

// Why a statement of the calling thread failed: SQLite's reason, or why
// the thread has no connection at all.
QString CFileSNR::QueryFailure(const QSqlQuery &query) const
{
    if (!query.driver() || !query.driver()->isOpen())
        return m_strConnectionError;
    return SqlReason(query.lastError());
}

// Selects a table whose row is read by position and moves to its first row.
// A failing statement sets the last error, with SQLite's reason, and so do
// columns that are not the format's; a table without rows leaves it as it was.
bool CFileSNR::SelectFirstRow(QSqlQuery &query, const QString &table, const QStringList &columns,
                              const QString &errorText)
{
    query.setForwardOnly(true);
    if (!Execute(query, QStringLiteral("select * from ") + table)) {
        SetLastError(WithReason(errorText, m_strStatementFailure));
        return false;
    }
    const QString mismatch = ColumnMismatch(table, query.record(), columns);
    if (!mismatch.isEmpty()) {
        SetLastError(WithReason(errorText, mismatch));
        return false;
    }
    return query.next();
}

bool CFileSNR::LoadProjectParam()
{
    QMutexLocker lock(&m_Lock);
    QSqlQuery query(Connection());
    if (!SelectFirstRow(query, QStringLiteral("ProjectParam"), ProjectColumns(),
                        QStringLiteral("LoadProjectParam failed!")))
        return false;
    QVector<StoredText> row;
    if (!ReadFirstRowTexts(QStringLiteral("ProjectParam"), SonarProjectParam::RowColumns(), row)) {
        SetLastError(WithReason(QStringLiteral("LoadProjectParam failed!"), m_strStatementFailure));
        return false;
    }
    SonarProjectParam &p = m_ProjectParam;
    p.rowState = ProjectRowState();
    const QStringList &columns = SonarProjectParam::RowColumns();
    // The last two columns hold 0 for "not filled in"; a column that is no
    // UTF-8 text is not read, and stays in the row as it is.
    const SonarProjectParam defaults;
    const QMap<QString, QString> defaultTexts = defaults.ColumnTexts();
    for (int i = 0; i < columns.size(); ++i) {
        const QString &column = columns[i];
        const bool unsetMark = i >= 4 && row[i].text == QLatin1String("0");
        if (!row[i].utf8) {
            p.SetColumn(column, defaultTexts.value(column));
            p.rowState.unreadColumns << column;
        } else if (!unsetMark) {
            p.SetColumn(column, row[i].text);
        }
    }
    p.ShownAsLoaded();
    return true;
}

bool CFileSNR::LoadPipelineParam()
{
    QMutexLocker lock(&m_Lock);
    QSqlQuery query(Connection());
    if (!SelectFirstRow(query, QStringLiteral("PipelineParam"), PipelineColumns(),
                        QStringLiteral("LoadPipelineParam failed!")))
        return false;
    QVector<StoredText> row;
    if (!ReadFirstRowTexts(QStringLiteral("PipelineParam"), PipelineColumns(), row)) {
        SetLastError(WithReason(QStringLiteral("LoadPipelineParam failed!"), m_strStatementFailure));
        return false;
    }
    const bool utf8 = row[0].utf8 && row[1].utf8 && row[2].utf8;
    // The well defects are read from the row too: whatever this object held
    // last (the recording made or saved before, another one opened) must
    // not pass for this recording's.
    m_PipelineParam.ReadRow(row[0].utf8 ? row[0].text : QString(), row[1].utf8 ? row[1].text : QString(),
                            row[2].text, utf8 ? PipelineRowState::Readable : PipelineRowState::NotUtf8);
    return true;
}

// The first row's columns as stored. Text is read from its very bytes, so
// that bytes that are no UTF-8 are found rather than decoded with losses;
// numbers and NULL read as their text, as they always did.
bool CFileSNR::ReadFirstRowTexts(const QString &table, const QStringList &columns, QVector<StoredText> &row)
{
    QStringList selected;
    for (const QString &column : columns)
        selected << QStringLiteral("typeof(%1), CAST(%1 AS BLOB), %1").arg(column);
    QSqlQuery query(Connection());
    query.setForwardOnly(true);
    if (!Execute(query, QStringLiteral("select %1 from %2 limit 1").arg(selected.join(QStringLiteral(", ")), table)))
        return false;
    if (!query.next()) {
        m_strStatementFailure = QStringLiteral("%1 has no row").arg(table);
        return false;
    }
    // A recording in UTF-16 hands over UTF-16 bytes, which SQLite itself
    // made of valid text.
    const bool checkBytes = StoresTextAsUtf8();
    row.clear();
    for (int i = 0; i < columns.size(); ++i) {
        const QString type = query.value(3 * i).toString();
        StoredText stored;
        if (checkBytes && (type == QLatin1String("text") || type == QLatin1String("blob"))) {
            const QByteArray bytes = query.value(3 * i + 1).toByteArray();
            stored.utf8 = IsUtf8(bytes);
            stored.text = stored.utf8 ? QString::fromUtf8(bytes) : QString();
        } else {
            stored.text = query.value(3 * i + 2).toString();
        }
        row << stored;
    }
    return true;
}

bool CFileSNR::queryProjectParam()
{
    QMutexLocker lock(&m_Lock);
    {
        QSqlQuery query(Connection());
        query.setForwardOnly(true);
        if (Execute(query, QStringLiteral("select strTester ,strTestUnit ,strTestDevice ,strTestSite ,"
                                          "strTestDate from ProjectParam where id = 1"))
            && query.next()) {
            m_ProjectParam.strTester = query.value(0).toString();
            m_ProjectParam.strTestUnit = query.value(1).toString();
            m_ProjectParam.strTestDevice = query.value(2).toString();
            m_ProjectParam.strTestSite = query.value(3).toString();
            m_ProjectParam.strTestDate = query.value(4).toString();
            return true;
        }
        qDebug() << "queryProjectParam: no project row, writing defaults";
    }
    m_ProjectParam.strTester = QStringLiteral("Tester");
    m_ProjectParam.strTestUnit = QStringLiteral("Brandlow");
    m_ProjectParam.strTestDevice = QStringLiteral("ZEK-Crandel");
    m_ProjectParam.strTestSite = QStringLiteral("未知");
    return UpdateProjectParam();
}

bool CFileSNR::queryPipelineParam()
{
    QMutexLocker lock(&m_Lock);
    {
        QSqlQuery query(Connection());
        query.setForwardOnly(true);
        if (Execute(query,
                    QStringLiteral("select strStartWellID ,strEndWellID ,strParam from PipelineParam"))
            && query.next()) {
            QString xml = query.value(2).toString();
            m_PipelineParam.fromXMLString(xml);
            return true;
        }
        qDebug() << "queryPipelineParam: no pipeline row, writing the record";
    }
    return UpdatePipelineParam();
}

bool CFileSNR::InsertTrackLog(CRobotStateItem &item)
{
    Q_UNUSED(item);
    return true;
}

bool CFileSNR::queryTrackLog()
{
    return false;
}

QString CFileSNR::GetLastErrorInfo() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_strLastError;
}

QString CFileSNR::GetFilePath() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_strPath;
}

int CFileSNR::GetFailedFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_nFailedFrames;
}

QString CFileSNR::GetFailedFrameError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_strFailedFrameError;
}

void CFileSNR::SetLastError(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_strLastError = text;
}

QString CFileSNR::GetRefusedFrameInfo() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return DamagedFramesNotice::RefusedLines(m_RefusedFrames);
}

// Null: none.
void CFileSNR::SetDamagedFrames(const SonarVideoLoader *loader)
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_RefusedFrames = loader ? loader->Refusals() : QVector<SonarVideoLoader::Refusal>();
    m_IncompleteFrames = loader ? loader->IncompleteFrames() : QVector<SonarVideoLoader::IncompleteFrame>();
}

QString CFileSNR::GetDamagedFramesNotice() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return DamagedFramesNotice::Text(m_RefusedFrames, m_IncompleteFrames);
}

QString CFileSNR::TooLargeForMemory()
{
    return tr("记录文件太大，可用内存不足以载入");
}

void CFileSNR::CountFailedFrame(qint64 frameNo, const QString &reason)
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    ++m_nFailedFrames;
    m_strFailedFrameError = QStringLiteral("Frame %1: %2").arg(frameNo).arg(reason);
}
