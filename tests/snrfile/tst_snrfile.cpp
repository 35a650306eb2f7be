#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "CSonarWaveBeam.h"
#include "DamagedRecording.h"
#include "FrameDamageRows.h"
#include "DeepXml.h"
#include "OddTexts.h"
#include "RecordingFixture.h"
#include "SonarDefectParam.h"
#include "SyntheticFrame.h"
#include "WallContourParam.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// The child mode of this executable: records frames into the file named
// here until it is killed, reporting each committed frame on stdout.
const char *const kRecordUntilKilled = "ARDVANE_SNRFILE_RECORD_UNTIL_KILLED";
// The child mode that leaves a recording open in a static object (as the
// document is) when the program ends.
const char *const kExitWhileOpen = "ARDVANE_SNRFILE_EXIT_WHILE_OPEN";

const QStringList kTableStatements = {
    "CREATE TABLE ProjectParam (id INTEGER UNIQUE PRIMARY KEY, strTester VARCHAR,                 "
    "strTestUnit VARCHAR,                strTestDevice VARCHAR,                strTestSite VARCHAR,"
    "                strTestDate VARCHAR,                strProjectName VARCHAR);",
    "CREATE TABLE PipelineParam (strStartWellID VARCHAR, strEndWellID VARCHAR,                 "
    "strParam VARCHAR,CONSTRAINT pk_PipelineID PRIMARY KEY (strStartWellID,strEndWellID));",
    "CREATE TABLE SonarVideo (nFrameIndex INTEGER,                 strFrameParam VARCHAR,         "
    "       bNormal VARCHAR,                strDefectInfo VARCHAR,                FrameData BLOB,"
    "                 strWallContour VARCHAR,                PRIMARY KEY (nFrameIndex));",
};

// The recording format before the wall contour had a column of its own.
const char *const kOldVideoTable =
    "CREATE TABLE SonarVideo (nFrameIndex INTEGER, strFrameParam VARCHAR, bNormal VARCHAR, "
    "strDefectInfo VARCHAR, FrameData BLOB, PRIMARY KEY (nFrameIndex));";

// Small enough to keep the sanitizer run quick, large enough for the circle
// fit (128 beams) and the sediment search (64).
std::unique_ptr<CSonarFrame> MakeFrame(float distance)
{
    SyntheticPipe pipe;
    pipe.beamCount = 180;
    pipe.sampleCount = 240;
    pipe.radius = 90.0;
    pipe.centre = QPointF(-10.0, 15.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->fDistance = distance;
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    return frame;
}

// The sqlite3 shell's output for one statement on a file.
QString Shell(const QString &path, const QString &statement)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, statement});
    if (!shell.waitForFinished(60000))
        return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A new recording as the document starts one: file, tables, both rows.
bool StartRecording(CFileSNR &file, const QString &path)
{
    return file.CreateNewFile(path) && file.CreateTable() && file.UpdateProjectParam()
        && file.UpdatePipelineParam();
}

bool WriteRecording(const QString &path, const QVector<float> &distances)
{
    CFileSNR file;
    if (!StartRecording(file, path))
        return false;
    for (int i = 0; i < distances.size(); ++i) {
        if (!file.InsertSonarFrame(i + 1, MakeFrame(distances[i]).get()))
            return false;
    }
    return file.CloseFile();
}

bool Load(const QString &path, CSonarVideo &video, CFileSNR &file)
{
    const bool ok = file.OpenFile(path) && file.LoadProjectParam() && file.LoadPipelineParam()
        && file.LoadSonarVideoData(&video);
    file.CloseFile();
    return ok;
}

// Every frame of source, as loaded, inserted into target from frame
// number first on: what merging does with the frames' rows.
bool MergeFrames(const QString &source, const QString &target, qint64 first)
{
    CSonarVideo video;
    CFileSNR file;
    if (!Load(source, video, file) || !file.OpenFile(target))
        return false;
    const bool inserted = file.InsertSonarFrames(first, &video);
    return file.CloseFile() && inserted;
}

// The old-format fixture: three rows of a current recording, each with an
// edited contour, copied with the sqlite3 shell into a file of the old
// format, which has no contour column.
bool WriteOldFormatRecording(const QString &current, const QString &old)
{
    {
        CFileSNR file;
        if (!StartRecording(file, current))
            return false;
        for (int n = 1; n <= 3; ++n) {
            auto frame = MakeFrame(n * 1.0f);
            if (!frame->EditWallContour(0, 100 + n, true, true) || !file.InsertSonarFrame(n, frame.get()))
                return false;
        }
    }
    Shell(old, QString(kOldVideoTable)
                   + QString("ATTACH '%1' AS cur;").arg(current)
                   + "CREATE TABLE ProjectParam AS SELECT * FROM cur.ProjectParam;"
                     "CREATE TABLE PipelineParam AS SELECT * FROM cur.PipelineParam;"
                     "INSERT INTO SonarVideo SELECT nFrameIndex, strFrameParam, bNormal, "
                     "strDefectInfo, FrameData FROM cur.SonarVideo;");
    return !Shell(old, ".schema SonarVideo").contains("strWallContour")
        && Shell(old, "select count(*) from SonarVideo") == QLatin1String("3");
}

// A recording as the recording code writes one, with frames that differ in
// every way a row can: speckled and negative samples, a beam without
// samples, fewer beams, a judged defect, an edited contour, a roll, and
// distances that repeat the first one (kept on loading, as the others
// differ).
bool WriteVariedRecording(const QString &path)
{
    CFileSNR file;
    if (!StartRecording(file, path))
        return false;
    for (int n = 1; n <= 8; ++n) {
        auto frame = MakeFrame(n % 3 == 0 ? 0.35f : n * 0.35f);
        frame->fProbeCorner = n * 1.5f - 4.0f;
        frame->fProbeDip = -0.5f * n;
        frame->nAdjustScanLen = 10 + n;
        if (n % 2 == 0)
            SyntheticFrame::Speckle(*frame, quint32(n), 400);
        if (n == 3) {
            const QVector<qint16> negative = {-5, -32768, 32767, 0, -1, 12, -300, 7};
            frame->WaveBeam(4)->Copy(std::make_unique<CSonarWaveBeam>(negative.size(), negative.constData()).get());
            frame->WaveBeam(9)->Release();
        }
        if (n == 4)
            frame->m_defectParam.SetDefectName(3);
        if (n == 6 && !frame->EditWallContour(2, 77, true, true))
            return false;
        if (!file.InsertSonarFrame(n, frame.get()))
            return false;
    }
    SyntheticPipe fewer;
    fewer.beamCount = 130;
    fewer.sampleCount = 200;
    std::unique_ptr<CSonarFrame> last(SyntheticFrame::Build(fewer));
    last->CalcWallContour();
    last->CalcWallMud(true, true);
    return file.InsertSonarFrame(9, last.get()) && file.CloseFile();
}

// The varied recording with values stored as another program may store
// them: texts as blobs or numbers, beams as text, NULLs, bytes that are no
// UTF-8. A row must mean the same whichever way it is read.
bool WriteOddlyStoredRecording(const QString &path)
{
    if (!WriteVariedRecording(path))
        return false;
    // Columns without a declared type keep numbers as numbers.
    Shell(path, "alter table SonarVideo rename to Recorded;"
                "create table SonarVideo (nFrameIndex integer primary key, strFrameParam, bNormal, strDefectInfo, "
                "FrameData, strWallContour);"
                "insert into SonarVideo select * from Recorded; drop table Recorded;");
    Shell(path, "update SonarVideo set strFrameParam = cast(strFrameParam as blob) where nFrameIndex = 1;"
                "update SonarVideo set FrameData = cast(FrameData as text), bNormal = 0 where nFrameIndex = 2;"
                "update SonarVideo set strWallContour = null, bNormal = cast('false' as blob), "
                "strDefectInfo = cast(strDefectInfo as blob) where nFrameIndex = 3;"
                "update SonarVideo set strWallContour = cast(strWallContour as blob), strDefectInfo = "
                "replace(strDefectInfo, '</strRemark>', cast(x'e4b8' as text) || '</strRemark>') "
                "where nFrameIndex = 4;"
                "update SonarVideo set FrameData = null, strFrameParam = 12.5 where nFrameIndex = 5;"
                "update SonarVideo set strFrameParam = 7, strWallContour = x'' where nFrameIndex = 6;"
                "update SonarVideo set strWallContour = replace(strWallContour, '<nMudIndex>', "
                "cast(x'c3ff' as text) || '<nMudIndex>'), strFrameParam = replace(strFrameParam, "
                "'<fProbeDip>', cast(x'e4b8' as text) || '<fProbeDip>') where nFrameIndex = 7;");
    return Shell(path, "select group_concat(typeof(FrameData) || typeof(strFrameParam) || typeof(bNormal), ' ') "
                       "from SonarVideo where nFrameIndex in (1, 2, 5)")
        == QLatin1String("blobblobtext texttextinteger nullrealtext");
}

// The varied recording in a table another program may have made: its
// frame numbers no longer the row keys, the rows stored in the reverse of
// frame order; or every name by which SQLite gives a row's key taken by a
// column of its own.
bool WriteRekeyedRecording(const QString &path, bool keyNamesTaken)
{
    if (!WriteVariedRecording(path))
        return false;
    if (keyNamesTaken) {
        Shell(path, "alter table SonarVideo add rowid varchar; alter table SonarVideo add oid varchar;"
                    "alter table SonarVideo add _rowid_ varchar; update SonarVideo set rowid = 'a', oid = 'b', "
                    "_rowid_ = 'c';");
        return Shell(path, "select count(*) from SonarVideo where _rowid_ = 'c'") == QLatin1String("9");
    }
    Shell(path, "alter table SonarVideo rename to Recorded;"
                "create table SonarVideo (nFrameIndex integer, strFrameParam varchar, bNormal varchar, "
                "strDefectInfo varchar, FrameData blob, strWallContour varchar);"
                "insert into SonarVideo select * from Recorded order by nFrameIndex desc; drop table Recorded;");
    return Shell(path, "select group_concat(nFrameIndex) from (select nFrameIndex from SonarVideo order by rowid)")
        == QLatin1String("9,8,7,6,5,4,3,2,1");
}

// The varied recording in a table made WITHOUT ROWID, which has no row
// keys but its frame numbers.
bool WriteTableWithoutRowKeys(const QString &path)
{
    if (!WriteVariedRecording(path))
        return false;
    Shell(path, "alter table SonarVideo rename to Recorded;"
                "create table SonarVideo (nFrameIndex integer primary key, strFrameParam varchar, bNormal varchar, "
                "strDefectInfo varchar, FrameData blob, strWallContour varchar) without rowid;"
                "insert into SonarVideo select * from Recorded; drop table Recorded;");
    return Shell(path, "select count(*) from SonarVideo") == QLatin1String("9");
}

// The wells' defect lists as the sqlite3 shell reads them in a recording's
// pipeline row: the text between the list's tags, split at the commas.
QStringList StoredWellDefects(const QString &path, const QString &well)
{
    const QString row = Shell(path, "select strParam from PipelineParam");
    const QRegularExpression element(QStringLiteral("<%1_strListDefect>([^<]*)</%1_strListDefect>").arg(well));
    const QString text = element.match(row).captured(1);
    return text.isEmpty() ? QStringList() : text.split(',');
}

// Every row read on its own with the general parsers, as a row of the
// recording is defined: the reference the loader's quick reading and its
// threads must agree with, field for field.
bool IsNoUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 || state.remainingChars > 0;
}

std::vector<std::unique_ptr<CSonarFrame>> ReadRowByRow(const QString &path)
{
    std::vector<std::unique_ptr<CSonarFrame>> frames;
    CFileSNR file;
    if (!file.OpenFile(path) || !file.LoadPipelineParam())
        return frames;
    const int pipeDiameter = file.m_PipelineParam.nPipeDiameter;
    file.CloseFile();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowbyrow"));
        db.setDatabaseName(path);
        if (!db.open())
            return frames;
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from SonarVideo order by nFrameIndex"));
        const bool hasContour = query.record().indexOf(QStringLiteral("strWallContour")) >= 0;
        // The texts' own bytes, which Qt's driver gives only decoded.
        QSqlQuery raw(db);
        raw.prepare(QStringLiteral("select cast(strFrameParam as blob), cast(bNormal as blob), "
                                   "cast(strDefectInfo as blob), %1 from SonarVideo where nFrameIndex = ?")
                        .arg(hasContour ? "cast(strWallContour as blob)" : "null"));
        while (query.next()) {
            auto frame = std::make_unique<CSonarFrame>();
            frame->nFrameIndex = query.value(QStringLiteral("nFrameIndex")).toInt();
            raw.addBindValue(query.value(QStringLiteral("nFrameIndex")));
            raw.exec();
            raw.next();
            // A text that is no UTF-8 is not read.
            const auto utf8 = [&raw](int column) { return !IsNoUtf8(raw.value(column).toByteArray()); };
            QString xml = query.value(QStringLiteral("strFrameParam")).toString();
            const bool parametersRead = utf8(0) && frame->fromXMLString(xml);
            // "FALSE" and "0" are judged frames too.
            const QString normal = query.value(QStringLiteral("bNormal")).toString();
            if (utf8(1) && utf8(2)
                && (normal.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || normal == QLatin1String("0"))) {
                QString defect = query.value(QStringLiteral("strDefectInfo")).toString();
                frame->m_defectParam.fromXMLString(defect);
            }
            // A blank first is still JSON, but only the general parser reads it.
            const bool beamsRead
                = frame->ReadBeamText(" " + query.value(QStringLiteral("FrameData")).toByteArray())
                      == CSonarFrame::BeamText::Taken
                  && frame->WaveBeamCount() >= CSonarFrame::kMinBeams;
            // Fewer beams than a turn are no beams.
            if (!beamsRead)
                frame->ReleaseBeams();
            frame->nPipeDiameter = pipeDiameter;
            QString contour = hasContour ? query.value(QStringLiteral("strWallContour")).toString() : QString();
            // A frame without its beams keeps the contour its row holds;
            // one with them finds a contour it cannot read again.
            if (!beamsRead && !contour.isEmpty() && utf8(3))
                frame->m_wallContourParam.fromXMLString(contour);
            if (beamsRead && (!utf8(3) || (!contour.isEmpty() && !frame->m_wallContourParam.fromWholeXMLString(contour))))
                frame->m_wallContourParam.SetDefault();
            if (beamsRead && frame->m_wallContourParam.vecWallContour.size() != frame->WaveBeamCount())
                frame->CalcWallContour();
            frame->bReadWhole = beamsRead && parametersRead;
            frame->CalcWallMud(true, true);
            frames.push_back(std::move(frame));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowbyrow"));
    // Only a recording whose every frame holds one distance spreads.
    const auto atFirst = [&frames](const std::unique_ptr<CSonarFrame> &frame) {
        return std::fabs(double(frame->fDistance) - double(frames.front()->fDistance)) <= 0.00001;
    };
    if (!frames.empty() && std::all_of(frames.begin(), frames.end(), atFirst)) {
        for (auto &frame : frames) {
            const bool moves = frame == frames.front() ? std::fabs(frame->fDistance) <= 0.00001 : true;
            if (frame->nFrameIndex > 0 && moves)
                frame->fDistance = float((frame->nFrameIndex - 1) * 0.6);
        }
    }
    return frames;
}

// Every field of two frames, beams and records included; the first
// difference is named.
QString FrameDifference(const CSonarFrame &a, const CSonarFrame &b)
{
    const auto differ = [](const char *what, const QVariant &x, const QVariant &y) {
        return x == y ? QString() : QStringLiteral("%1: %2 against %3").arg(what, x.toString(), y.toString());
    };
    const QString scan = differ("index", a.nFrameIndex, b.nFrameIndex) + differ("distance", a.fDistance, b.fDistance)
        + differ("roll", a.fProbeCorner, b.fProbeCorner) + differ("dip", a.fProbeDip, b.fProbeDip)
        + differ("range", a.nScanRadius, b.nScanRadius) + differ("velocity", a.nSonicVelocity, b.nSonicVelocity)
        + differ("adjust", a.nAdjustScanLen, b.nAdjustScanLen) + differ("pipe", a.nPipeDiameter, b.nPipeDiameter)
        + differ("blind", a.nClearWallContourD, b.nClearWallContourD)
        + differ("beams", a.WaveBeamCount(), b.WaveBeamCount());
    if (!scan.isEmpty())
        return scan;
    for (int i = 0; i < a.WaveBeamCount(); ++i) {
        const CSonarWaveBeam &p = *a.WaveBeam(i);
        const CSonarWaveBeam &q = *b.WaveBeam(i);
        const QString beam = differ("count", p.nDataLen, q.nDataLen) + differ("held", p.SampleCount(), q.SampleCount())
            + differ("wall", p.m_nMaxIndex, q.m_nMaxIndex) + differ("minimum", p.m_nMinIndex, q.m_nMinIndex)
            + differ("search from", p.CalcFromIndex(), q.CalcFromIndex())
            + differ("interval", p.nSampleInterval, q.nSampleInterval) + differ("dip", p.nWaveBeamDip, q.nWaveBeamDip)
            + differ("beam index", p.nWaveBeamIndex, q.nWaveBeamIndex)
            + (std::equal(p.Data(), p.Data() + p.SampleCount(), q.Data()) ? QString() : QStringLiteral("samples"));
        if (!beam.isEmpty())
            return QStringLiteral("beam %1 %2").arg(i).arg(beam);
    }
    const WallContourParam &w = a.m_wallContourParam;
    const WallContourParam &v = b.m_wallContourParam;
    return differ("defect", a.m_defectParam.toXMLString(), b.m_defectParam.toXMLString())
        + differ("defect code", a.m_defectParam.DefectName, b.m_defectParam.DefectName)
        + differ("contour", w.toXMLString(), v.toXMLString())
        + differ("contour amplitudes", QVariantList{w.nWallContourMax, w.nWallContourMin},
                 QVariantList{v.nWallContourMax, v.nWallContourMin})
        + differ("centres", QVariantList{w.ptCenter, w.ptCenterCustom}, QVariantList{v.ptCenter, v.ptCenterCustom})
        + differ("sediment", QVariantList{w.nMudIndex, w.nMudWidth, w.nMudDepth},
                 QVariantList{v.nMudIndex, v.nMudWidth, v.nMudDepth});
}

int RecordUntilKilled(const QString &path)
{
    CFileSNR file;
    if (!StartRecording(file, path))
        return 1;
    const auto frame = MakeFrame(0.0f);
    for (int n = 1; n < 100000; ++n) {
        frame->fDistance = n * 0.05f;
        if (!file.InsertSonarFrame(n, frame.get()))
            return 2;
        std::printf("committed %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}

int ExitWhileOpen(const QString &path)
{
    static CFileSNR file;
    if (!StartRecording(file, path) || !file.InsertSonarFrame(1, MakeFrame(1.0f).get()))
        return 1;
    return 0;
}

int RunChild(const char *mode, const QString &path)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(mode, path);
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

class TestSnrFile : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void schemaAndRowsInSqliteShell();
    void framesRoundTrip();
    void createTableTwiceKeepsEverything();
    void projectRowWrittenTwiceStaysOne();
    void storedZeroKeepsDateAndProjectName_data();
    void storedZeroKeepsDateAndProjectName();
    void changedWellIdsLeaveOnePipelineRow();
    void failedPipelineWriteKeepsOldRow();
    void wellDefectsAreEachRecordingsOwn();
    void typedTextsStoredExactly_data();
    void typedTextsStoredExactly();
    void defectTextReadOnlyForAbnormalFrames_data();
    void defectTextReadOnlyForAbnormalFrames();
    void storedContourKeptWhenItFitsTheBeams();
    void oldFormatFileLoadsAndIsUpgraded();
    void loadedFramesMatchRowByRowReading_data();
    void loadedFramesMatchRowByRowReading();
    void framesMergedIntoOldFormatFileLand();
    void distancesOnLoad_data();
    void distancesOnLoad();
    void emptyRecordingLoads();
    void singleFrameLoadsAsInTheList_data();
    void singleFrameLoadsAsInTheList();
    void writeBackKeepsStoredDistances_data();
    void writeBackKeepsStoredDistances();
    void updateOfMissingFrameFails();
    void queryRowsReadOrWriteDefaults();
    void saveWholeList();
    void missingPathFailsAndCreatesNothing_data();
    void missingPathFailsAndCreatesNothing();
    void damagedFileFailsUntouched_data();
    void damagedFileFailsUntouched();
    void damagedRecordingRefusedOrLoaded_data();
    void damagedRecordingRefusedOrLoaded();
    void unreadableBeamsLoadWithoutBeams_data();
    void unreadableBeamsLoadWithoutBeams();
    void incompleteFramesNamedInRanges_data();
    void incompleteFramesNamedInRanges();
    void viewOfFramesRefused();
    void unreadValuesCarriedOverByteForByte();
    void emptyUnreadValuesCarriedOverAsEmpty();
    void cutContourOfFrameWithoutBeamsStaysAsStored();
    void frameDamageNamedAndKeptAsStored_data();
    void frameDamageNamedAndKeptAsStored();
    void savedContourReplacesUnreadOne();
    void deepRowTextLoadsAsUnreadable_data();
    void deepRowTextLoadsAsUnreadable();
    void foreignParamColumnsRefused_data();
    void foreignParamColumnsRefused();
    void closedObjectFails();
    void workerThreadFramesAllLand();
    void failedFrameRowsCounted();
    void killedRecordingKeepsCommittedFrames();
    void programEndsWithRecordingOpen();

private:
    QString Path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnrFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestSnrFile::schemaAndRowsInSqliteShell()
{
    const QString path = Path("x.snr");
    QVERIFY(WriteRecording(path, {0.0f, 0.5f, 1.0f, 1.5f}));

    QCOMPARE(Shell(path, ".schema").split('\n'), kTableStatements);
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("4"));
    QCOMPARE(Shell(path, "select min(json_valid(FrameData)) from SonarVideo"), QString("1"));
    QCOMPARE(Shell(path, "select group_concat(nFrameIndex) from SonarVideo"), QString("1,2,3,4"));
    QCOMPARE(Shell(path, "select distinct typeof(FrameData) from SonarVideo"), QString("blob"));
    QCOMPARE(Shell(path, "select count(*), id from ProjectParam"), QString("1|1"));
    QCOMPARE(Shell(path, "select strStartWellID, strEndWellID from PipelineParam"),
             QString("Well_1|Well_1"));
    QVERIFY(Shell(path, "select strWallContour from SonarVideo where nFrameIndex = 1")
                .contains("ZEK_WallContourParam"));
    QCOMPARE(Shell(path, "pragma integrity_check"), QString("ok"));
}

void TestSnrFile::framesRoundTrip()
{
    const QString path = Path("trip.snr");
    auto frame = MakeFrame(3.25f);
    frame->fProbeCorner = 4.5f;
    frame->nSonicVelocity = 1450;
    frame->m_defectParam.SetDefectName(10);
    frame->m_defectParam.DefectLevel = 2;
    CFileSNR file;
    file.m_PipelineParam.nPipeDiameter = 350;
    QVERIFY(StartRecording(file, path));
    QVERIFY(file.InsertSonarFrame(1, frame.get()));
    file.CloseFile();

    CSonarVideo video;
    CFileSNR reader;
    QVERIFY(Load(path, video, reader));
    QCOMPARE(video.SonarFrameCount(), 1);
    CSonarFrame *loaded = video.SonarFrame(0);
    QCOMPARE(loaded->nFrameIndex, 1);
    QCOMPARE(loaded->fDistance, 3.25f);
    QCOMPARE(loaded->fProbeCorner, 4.5f);
    QCOMPARE(loaded->nSonicVelocity, 1450);
    QCOMPARE(loaded->nScanRadius, frame->nScanRadius);
    QCOMPARE(loaded->nPipeDiameter, 350);  // taken from the pipeline row
    QCOMPARE(loaded->WaveBeamCount(), frame->WaveBeamCount());
    QCOMPARE(loaded->toJsonByteArray(), frame->toJsonByteArray());
    QCOMPARE(loaded->m_defectParam.DefectName, 10);
    QCOMPARE(loaded->m_defectParam.DefectLevel, 2);
    QCOMPARE(loaded->m_wallContourParam.vecWallContour, frame->m_wallContourParam.vecWallContour);
    QCOMPARE(reader.m_PipelineParam.nPipeDiameter, 350);
}

void TestSnrFile::createTableTwiceKeepsEverything()
{
    const QString path = Path("twice.snr");
    QVERIFY(WriteRecording(path, {1.0f, 2.0f}));
    const QString schema = Shell(path, ".schema");

    CFileSNR file;
    QVERIFY(file.OpenFile(path));
    QVERIFY(file.CreateTable());
    QVERIFY(file.CreateTable());
    file.CloseFile();
    QCOMPARE(Shell(path, ".schema"), schema);
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("2"));
}

void TestSnrFile::projectRowWrittenTwiceStaysOne()
{
    const QString path = Path("project.snr");
    CFileSNR file;
    QVERIFY(file.CreateNewFile(path));
    QVERIFY(file.CreateTable());
    file.m_ProjectParam.strTester = "First";
    QVERIFY(file.UpdateProjectParam());
    file.m_ProjectParam.strTester = "Second";
    file.m_ProjectParam.strProjectName = "Harbour Road";
    QVERIFY(file.UpdateProjectParam());
    file.CloseFile();

    QCOMPARE(Shell(path, "select id, strTester, strProjectName from ProjectParam"),
             QString("1|Second|Harbour Road"));
    CFileSNR reader;
    QVERIFY(reader.OpenFile(path));
    QVERIFY(reader.LoadProjectParam());
    QCOMPARE(reader.m_ProjectParam.strTester, QString("Second"));
    QCOMPARE(reader.m_ProjectParam.strProjectName, QString("Harbour Road"));
}

void TestSnrFile::storedZeroKeepsDateAndProjectName_data()
{
    QTest::addColumn<QString>("stored");  // an SQL value
    QTest::addColumn<QString>("read");
    QTest::newRow("text 0 keeps") << "'0'" << "kept";
    QTest::newRow("integer 0 keeps") << "0" << "kept";
    // The columns hold text: a real 0 is stored as "0.0", which is no 0.
    QTest::newRow("real 0 is read") << "0.0" << "0.0";
    QTest::newRow("00 is read") << "'00'" << "00";
    QTest::newRow("empty is read") << "''" << "";
    QTest::newRow("a date is read") << "'2024-05-01'" << "2024-05-01";
}

// Earlier recordings wrote 0 for a date or project name not filled in:
// such a value leaves the record's own text.
void TestSnrFile::storedZeroKeepsDateAndProjectName()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    const QString path = Path("zero.snr");
    QVERIFY(WriteRecording(path, {1.0f}));
    Shell(path, QString("update ProjectParam set strTestDate = %1, strProjectName = %1, strTester = %1").arg(stored));

    CFileSNR file;
    file.m_ProjectParam.strTestDate = "kept";
    file.m_ProjectParam.strProjectName = "kept";
    QVERIFY(file.OpenFile(path));
    QVERIFY(file.LoadProjectParam());
    QCOMPARE(file.m_ProjectParam.strTestDate, read);
    QCOMPARE(file.m_ProjectParam.strProjectName, read);
    // The rule is theirs alone: the tester is taken as stored.
    QVERIFY(file.m_ProjectParam.strTester != "kept");
}

void TestSnrFile::changedWellIdsLeaveOnePipelineRow()
{
    const QString path = Path("pipeline.snr");
    CFileSNR file;
    QVERIFY(file.CreateNewFile(path));
    QVERIFY(file.CreateTable());
    file.m_PipelineParam.startWell.strID = "W1";
    file.m_PipelineParam.endWell.strID = "W2";
    QVERIFY(file.UpdatePipelineParam());
    file.m_PipelineParam.startWell.strID = "W3";
    file.m_PipelineParam.endWell.strID = "W4";
    file.m_PipelineParam.nPipeDiameter = 900;
    QVERIFY(file.UpdatePipelineParam());
    QVERIFY(file.UpdatePipelineParam());
    file.CloseFile();

    QCOMPARE(Shell(path, "select strStartWellID, strEndWellID from PipelineParam"), QString("W3|W4"));
    CFileSNR reader;
    QVERIFY(reader.OpenFile(path));
    QVERIFY(reader.LoadPipelineParam());
    QCOMPARE(reader.m_PipelineParam.GetStrWellID(), QString("W3-W4"));
    QCOMPARE(reader.m_PipelineParam.nPipeDiameter, 900);
}

void TestSnrFile::failedPipelineWriteKeepsOldRow()
{
    const QString path = Path("keep.snr");
    {
        CFileSNR file;
        file.m_PipelineParam.startWell.strID = "OLD";
        QVERIFY(StartRecording(file, path));
    }
    // The disk refusing the new row, as a full disk would.
    Shell(path, "CREATE TRIGGER refuse BEFORE INSERT ON PipelineParam "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    CFileSNR file;
    QVERIFY(file.OpenFile(path));
    file.m_PipelineParam.startWell.strID = "NEW";
    QVERIFY(!file.UpdatePipelineParam());
    QCOMPARE(file.GetLastErrorInfo(), QString("Update PipelineParam failed! : refused"));
    file.CloseFile();
    QCOMPARE(Shell(path, "select strStartWellID from PipelineParam"), QString("OLD"));
}


// One file object opening recording A, then B, then A again shows each time
// the defect lists of the row it opened, never those it held before (the
// recording it made, the one opened last). A row written before the lists
// were stored, without their elements, has none.
void TestSnrFile::wellDefectsAreEachRecordingsOwn()
{
    const QString a = Path("a.snr");
    const QString b = Path("b.snr");
    const QString old = Path("old.snr");
    const auto write = [](const QString &path, const QStringList &start, const QStringList &end) {
        CFileSNR file;
        file.m_PipelineParam.startWell.strListDefect = start;
        file.m_PipelineParam.endWell.strListDefect = end;
        return StartRecording(file, path) && file.CloseFile();
    };
    QVERIFY(write(a, {}, {"井盖破损"}));
    QVERIFY(write(b, {"井盖丢失", "浮渣"}, {}));
    QVERIFY(write(old, {"井盖丢失"}, {"浮渣"}));
    Shell(old, "update PipelineParam set strParam = replace(replace(strParam, "
               "'<start_strListDefect>井盖丢失</start_strListDefect>', ''), "
               "'<end_strListDefect>浮渣</end_strListDefect>', '')");
    QCOMPARE(StoredWellDefects(a, "start"), QStringList());
    QCOMPARE(StoredWellDefects(a, "end"), QStringList{"井盖破损"});
    QCOMPARE(StoredWellDefects(b, "start"), (QStringList{"井盖丢失", "浮渣"}));
    QVERIFY(!Shell(old, "select strParam from PipelineParam").contains("strListDefect"));

    CFileSNR file;
    // What the recording made before left behind.
    file.m_PipelineParam.startWell.strListDefect = QStringList{"雨水口堵塞"};
    file.m_PipelineParam.endWell.strListDefect = QStringList{"雨水口堵塞"};
    for (const QString &path : {a, b, a, old}) {
        QVERIFY(file.OpenFile(path));
        QVERIFY(file.LoadProjectParam());
        QVERIFY(file.LoadPipelineParam());
        file.CloseFile();
        QCOMPARE(file.m_PipelineParam.startWell.strListDefect, StoredWellDefects(path, "start"));
        QCOMPARE(file.m_PipelineParam.endWell.strListDefect, StoredWellDefects(path, "end"));
    }
    QCOMPARE(file.m_PipelineParam.startWell.strListDefect, QStringList());
    QCOMPARE(file.m_PipelineParam.endWell.strListDefect, QStringList());
}

void TestSnrFile::typedTextsStoredExactly_data()
{
    OddTexts::AddColumns();
    QTest::newRow("quote") << "O'Brien's pipe" << "O'Brien's pipe";
    QTest::newRow("percent placeholder") << "100% of %2 and %1" << "100% of %2 and %1";
    QTest::newRow("statement") << "x'); DROP TABLE SonarVideo; --" << "x'); DROP TABLE SonarVideo; --";
    QTest::newRow("chinese") << QString::fromUtf8("检查井 '东'") << QString::fromUtf8("检查井 '东'");
    QTest::newRow("empty") << "" << "";
    OddTexts::AddRows();
}

void TestSnrFile::typedTextsStoredExactly()
{
    QFETCH(QString, text);
    QFETCH(QString, inXml);
    const QString path = Path("texts.snr");
    auto frame = MakeFrame(1.0f);
    frame->m_defectParam.SetDefectName(2);
    frame->m_defectParam.strRemark = text;
    {
        CFileSNR file;
        file.m_ProjectParam.strProjectName = text;
        file.m_ProjectParam.strTester = text;
        file.m_PipelineParam.startWell.strID = text;
        file.m_PipelineParam.strRemark = text;
        QVERIFY(StartRecording(file, path));
        QVERIFY(file.InsertSonarFrame(1, frame.get()));
        // Written back as an edit too.
        frame->m_defectParam.nRingEnd = 7;
        QVERIFY(file.UpdateSonarFrame(1, frame.get()));
    }
    QCOMPARE(Shell(path, "select strTester from ProjectParam"), text);
    QCOMPARE(Shell(path, "select strStartWellID from PipelineParam"), text);
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("1"));
    // The record texts hold each character whole (sqlite3 prints valid
    // UTF-8 only for those), those GBK lacks as one reference each.
    if (!text.isEmpty()) {
        QVERIFY(Shell(path, "select strParam from PipelineParam").contains("<start_strID>" + inXml + "</start_strID>"));
        QVERIFY(Shell(path, "select strDefectInfo from SonarVideo").contains("<strRemark>" + inXml + "</strRemark>"));
    }

    CSonarVideo video;
    CFileSNR reader;
    QVERIFY(Load(path, video, reader));
    QCOMPARE(reader.m_ProjectParam.strTester, text);
    QCOMPARE(reader.m_PipelineParam.startWell.strID, text);
    QCOMPARE(reader.m_PipelineParam.strRemark, text);
    QCOMPARE(video.SonarFrame(0)->m_defectParam.strRemark, text);
    QCOMPARE(video.SonarFrame(0)->m_defectParam.nRingEnd, 7);
    QCOMPARE(reader.m_ProjectParam.strProjectName, text);
}

// The defect text is read only for a judged frame, one whose bNormal is
// false. Older stations and other programs wrote the flag in more than one way.
// "TRUE"/"1" read as true and "FALSE"/"0" as false, and a write-back
// stores "true" or "false", which older stations read. Anything else loads
// the frame as normal, is named, and stays as stored with its defect text
// through a write-back.
void TestSnrFile::defectTextReadOnlyForAbnormalFrames_data()
{
    QTest::addColumn<QString>("stored");  // as SQL
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("written");  // quote(bNormal) after the write-back
    const QString unknown = QStringLiteral("帧1已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: ");
    // A normal frame's old defect text is not its judgement: the frame's
    // own, normal, is written in its place.
    QTest::newRow("true ignores the defect text") << "'true'" << -1 << "" << "'true'";
    QTest::newRow("TRUE is true and ignores it") << "'TRUE'" << -1 << "" << "'true'";
    QTest::newRow("1") << "'1'" << -1 << "" << "'true'";
    QTest::newRow("false reads it") << "'false'" << 12 << "" << "'false'";
    QTest::newRow("FALSE") << "'FALSE'" << 12 << "" << "'false'";
    QTest::newRow("0") << "'0'" << 12 << "" << "'false'";
    QTest::newRow("the number 0") << "0" << 12 << "" << "'false'";
    QTest::newRow("yes") << "'yes'" << -1 << unknown + QStringLiteral("正常标记为“yes”，应为true或false") << "'yes'";
    QTest::newRow("NULL") << "NULL" << -1 << unknown + QStringLiteral("正常标记为空") << "NULL";
    QTest::newRow("empty") << "''" << -1 << unknown + QStringLiteral("正常标记为空") << "''";
    QTest::newRow("long") << "'abcdefghijklmnopqrstuvwxyz'" << -1
                          << unknown + QStringLiteral("正常标记为“abcdefghijklmnopqrst…”，应为true或false")
                          << "'abcdefghijklmnopqrstuvwxyz'";
}

void TestSnrFile::defectTextReadOnlyForAbnormalFrames()
{
    QFETCH(QString, stored);
    QFETCH(int, code);
    QFETCH(QString, notice);
    QFETCH(QString, written);
    const QString path = Path("flag.snr");
    auto judged = MakeFrame(1.0f);
    judged->m_defectParam.SetDefectName(12);
    {
        CFileSNR file;
        QVERIFY(StartRecording(file, path));
        QVERIFY(file.InsertSonarFrame(1, judged.get()));
    }
    QCOMPARE(Shell(path, "select bNormal from SonarVideo"), QString("false"));
    Shell(path, QStringLiteral("update SonarVideo set bNormal = %1").arg(stored));
    const QString defectText = Shell(path, "select quote(strDefectInfo) from SonarVideo");

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(video.SonarFrame(0)->m_defectParam.DefectName, code);
    QCOMPARE(file.GetDamagedFramesNotice(), notice);
    QVERIFY(file.OpenFile(path));
    QVERIFY(file.UpdateSonarFrame(1, video.SonarFrame(0)));
    file.CloseFile();
    QCOMPARE(Shell(path, "select quote(bNormal) from SonarVideo"), written);
    if (written != QLatin1String("'true'"))
        QCOMPARE(Shell(path, "select quote(strDefectInfo) from SonarVideo"), defectText);
}

void TestSnrFile::storedContourKeptWhenItFitsTheBeams()
{
    const QString path = Path("contour.snr");
    auto edited = MakeFrame(1.0f);
    QVERIFY(edited->EditWallContour(5, 120, true, true));
    auto shortContour = MakeFrame(2.0f);
    shortContour->m_wallContourParam.vecWallContour.resize(10);
    {
        CFileSNR file;
        QVERIFY(StartRecording(file, path));
        QVERIFY(file.InsertSonarFrame(1, edited.get()));
        QVERIFY(file.InsertSonarFrame(2, shortContour.get()));
    }
    CSonarVideo video;
    CFileSNR reader;
    QVERIFY(Load(path, video, reader));
    // The operator's edit survives; a contour that no longer fits the beams
    // is worked out from them again.
    QCOMPARE(video.SonarFrame(0)->m_wallContourParam.vecWallContour.at(5), 120);
    QCOMPARE(video.SonarFrame(0)->m_wallContourParam.vecWallContour,
             edited->m_wallContourParam.vecWallContour);
    const auto fresh = MakeFrame(2.0f);
    QCOMPARE(video.SonarFrame(1)->m_wallContourParam.vecWallContour,
             fresh->m_wallContourParam.vecWallContour);
    QCOMPARE(video.SonarFrame(1)->m_wallContourParam.ptCenter, fresh->m_wallContourParam.ptCenter);
}

void TestSnrFile::oldFormatFileLoadsAndIsUpgraded()
{
    const QString old = Path("old.snr");
    QVERIFY(WriteOldFormatRecording(Path("current.snr"), old));

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(old, video, file));
    QCOMPARE(video.SonarFrameCount(), 3);
    const auto fresh = MakeFrame(1.0f);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(video.SonarFrame(i)->m_wallContourParam.vecWallContour,
                 fresh->m_wallContourParam.vecWallContour);
    }

    CSonarFrame *frame = video.SonarFrame(1);
    QVERIFY(frame->EditWallContour(0, 77, true, true));
    QVERIFY(file.OpenFile(old));
    QVERIFY(file.UpdateSonarFrame(2, frame));
    QVERIFY(file.UpdateSonarFrame(3, video.SonarFrame(2)));
    file.CloseFile();
    QVERIFY(Shell(old, ".schema SonarVideo").contains("strWallContour"));

    CSonarVideo again;
    QVERIFY(Load(old, again, file));
    QCOMPARE(again.SonarFrame(1)->m_wallContourParam.vecWallContour.at(0), 77);
    QCOMPARE(again.SonarFrame(0)->m_wallContourParam.vecWallContour,
             fresh->m_wallContourParam.vecWallContour);
}

void TestSnrFile::loadedFramesMatchRowByRowReading_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("made by the recording code") << "varied";
    QTest::newRow("old format") << "old";
    QTest::newRow("values stored otherwise") << "odd";
    QTest::newRow("frame numbers not the keys") << "rekeyed";
    QTest::newRow("key names taken by columns") << "keyNamesTaken";
    QTest::newRow("no row keys") << "withoutRowid";
}

// The loader reads and decodes rows on several threads, each on its own
// connection, with a quick reader of the beam text; what it loads must be,
// in every field and in frame order, what reading each row on its own with
// the general parsers gives.
void TestSnrFile::loadedFramesMatchRowByRowReading()
{
    QFETCH(QString, fixture);
    const QString path = Path(fixture + ".snr");
    if (fixture == QLatin1String("varied"))
        QVERIFY(WriteVariedRecording(path));
    else if (fixture == QLatin1String("odd"))
        QVERIFY(WriteOddlyStoredRecording(path));
    else if (fixture == QLatin1String("rekeyed") || fixture == QLatin1String("keyNamesTaken"))
        QVERIFY(WriteRekeyedRecording(path, fixture == QLatin1String("keyNamesTaken")));
    else if (fixture == QLatin1String("withoutRowid"))
        QVERIFY(WriteTableWithoutRowKeys(path));
    else
        QVERIFY(WriteOldFormatRecording(Path("current.snr"), path));

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    const std::vector<std::unique_ptr<CSonarFrame>> reference = ReadRowByRow(path);
    QVERIFY(!reference.empty());
    QCOMPARE(video.SonarFrameCount(), int(reference.size()));
    for (int i = 0; i < video.SonarFrameCount(); ++i) {
        const QString difference = FrameDifference(*video.SonarFrame(i), *reference[size_t(i)]);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(difference)));
    }
}

void TestSnrFile::framesMergedIntoOldFormatFileLand()
{
    const QString old = Path("old.snr");
    QVERIFY(WriteOldFormatRecording(Path("current.snr"), old));
    CFileSNR file;
    QVERIFY(file.OpenFile(old));
    auto merged = MakeFrame(4.0f);
    QVERIFY(merged->EditWallContour(0, 55, true, true));
    QVERIFY(file.InsertSonarFrame(4, merged.get()));
    QVERIFY(file.InsertSonarFrame(5, MakeFrame(5.0f).get()));
    QCOMPARE(file.GetFailedFrameCount(), 0);
    file.CloseFile();

    CSonarVideo video;
    QVERIFY(Load(old, video, file));
    QCOMPARE(video.SonarFrameCount(), 5);
    QCOMPARE(video.SonarFrame(3)->fDistance, 4.0f);
    QCOMPARE(video.SonarFrame(3)->m_wallContourParam.vecWallContour.at(0), 55);
    QCOMPARE(video.SonarFrame(4)->fDistance, 5.0f);
}

void TestSnrFile::distancesOnLoad_data()
{
    QTest::addColumn<QVector<float>>("stored");
    QTest::addColumn<QVector<float>>("loaded");
    QTest::newRow("no cable counter") << QVector<float>{12.5f, 12.5f, 12.5f}
                                      << QVector<float>{12.5f, 0.6f, 1.2f};
    QTest::newRow("all at zero") << QVector<float>{0.0f, 0.0f, 0.0f} << QVector<float>{0.0f, 0.6f, 1.2f};
    QTest::newRow("counted") << QVector<float>{5.0f, 7.5f, 6.0f} << QVector<float>{5.0f, 7.5f, 6.0f};
    // Recordings with distances of their own keep every one.
    QTest::newRow("back at the start") << QVector<float>{2.0f, 2.5f, 2.0f} << QVector<float>{2.0f, 2.5f, 2.0f};
    QTest::newRow("back at zero") << QVector<float>{0.0f, 0.1f, 0.0f, 0.2f} << QVector<float>{0.0f, 0.1f, 0.0f, 0.2f};
    QTest::newRow("one frame off the rest") << QVector<float>{12.5f, 12.5f, 12.6f, 12.5f}
                                            << QVector<float>{12.5f, 12.5f, 12.6f, 12.5f};
    // Two recordings merged, the second starting where the first did.
    QTest::newRow("merged") << QVector<float>{0.1f, 0.22f, 0.34f, 0.1f, 0.2f}
                            << QVector<float>{0.1f, 0.22f, 0.34f, 0.1f, 0.2f};
    QTest::newRow("within 0.00001 m is one distance") << QVector<float>{0.0f, 0.000004f, 0.0f}
                                                      << QVector<float>{0.0f, 0.6f, 1.2f};
    // Rows are decoded in batches on several threads: the rule and the
    // order must hold across them.
    QVector<float> stored(150, 12.5f);
    QVector<float> loaded(150, 12.5f);
    for (int i = 1; i < loaded.size(); ++i)
        loaded[i] = float(i * 0.6);
    QTest::newRow("many rows") << stored << loaded;
}

void TestSnrFile::distancesOnLoad()
{
    QFETCH(QVector<float>, stored);
    QFETCH(QVector<float>, loaded);
    const QString path = Path("distances.snr");
    QVERIFY(WriteRecording(path, stored));
    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(video.SonarFrameCount(), loaded.size());
    for (int i = 0; i < loaded.size(); ++i)
        QCOMPARE(video.SonarFrame(i)->fDistance, loaded[i]);
}

void TestSnrFile::emptyRecordingLoads()
{
    const QString path = Path("empty.snr");
    QVERIFY(WriteRecording(path, {}));
    CSonarVideo video;
    video.InsertFrame(MakeFrame(1.0f).get(), true);
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(video.SonarFrameCount(), 0);
}

void TestSnrFile::singleFrameLoadsAsInTheList_data()
{
    QTest::addColumn<QVector<float>>("stored");
    QTest::addColumn<QVector<float>>("loaded");
    QTest::newRow("distances of its own") << QVector<float>{4.0f, 4.0f, 9.0f} << QVector<float>{4.0f, 4.0f, 9.0f};
    QTest::newRow("one distance") << QVector<float>{4.0f, 4.0f, 4.0f} << QVector<float>{4.0f, 0.6f, 1.2f};
}

// A frame loaded alone stands where it stands in the whole list: the
// distance rule is the recording's.
void TestSnrFile::singleFrameLoadsAsInTheList()
{
    QFETCH(QVector<float>, stored);
    QFETCH(QVector<float>, loaded);
    const QString path = Path("single.snr");
    QVERIFY(WriteRecording(path, stored));
    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));

    QVERIFY(file.OpenFile(path));
    QVERIFY(!file.LoadSonarFrame(2, nullptr));
    CSonarFrame frame;
    QVERIFY(file.LoadSonarFrame(2, &frame));
    QCOMPARE(frame.nFrameIndex, 2);
    QCOMPARE(frame.toJsonByteArray(), video.SonarFrame(1)->toJsonByteArray());
    QCOMPARE(frame.m_wallContourParam.vecWallContour, video.SonarFrame(1)->m_wallContourParam.vecWallContour);
    QCOMPARE(frame.m_wallContourParam.nMudIndex, video.SonarFrame(1)->m_wallContourParam.nMudIndex);
    // Loading again into the same frame replaces its beams and distance.
    for (int n : {2, 1, 3}) {
        QVERIFY(file.LoadSonarFrame(n, &frame));
        QCOMPARE(frame.WaveBeamCount(), video.SonarFrame(n - 1)->WaveBeamCount());
        QCOMPARE(frame.fDistance, video.SonarFrame(n - 1)->fDistance);
        QCOMPARE(frame.fDistance, loaded[n - 1]);
        QCOMPARE(frame.StoredDistance(), stored[n - 1]);
    }

    QVERIFY(!file.LoadSonarFrame(4, &frame));
    QCOMPARE(file.GetLastErrorInfo(), QString("Load SonarVideo failed! : no frame 4"));
}

void TestSnrFile::writeBackKeepsStoredDistances_data()
{
    QTest::addColumn<QVector<float>>("stored");
    QTest::addColumn<QVector<float>>("loaded");
    QTest::newRow("one distance, spread") << QVector<float>{12.5f, 12.5f, 12.5f, 12.5f}
                                          << QVector<float>{12.5f, 0.6f, 1.2f, 1.8f};
    QTest::newRow("back at the start, kept") << QVector<float>{2.0f, 2.5f, 3.0f, 2.0f}
                                             << QVector<float>{2.0f, 2.5f, 3.0f, 2.0f};
}

// Edits of every frame, and copies of the frames written as new rows (as a
// merge writes them), store the distances the rows were read with: the
// recording opens the same way again and again.
void TestSnrFile::writeBackKeepsStoredDistances()
{
    QFETCH(QVector<float>, stored);
    QFETCH(QVector<float>, loaded);
    const QString path = Path("writeback.snr");
    QVERIFY(WriteRecording(path, stored));
    const QString rowsBefore = Shell(path, "select group_concat(strFrameParam, '|') from SonarVideo");
    QString contoursBefore = Shell(path, "select group_concat(strWallContour, '|') from SonarVideo");

    for (int opening = 0; opening < 2; ++opening) {
        CSonarVideo video;
        CFileSNR file;
        QVERIFY(Load(path, video, file));
        QCOMPARE(video.SonarFrameCount(), loaded.size());
        QVERIFY(file.OpenFile(path));
        for (int i = 0; i < loaded.size(); ++i) {
            CSonarFrame *frame = video.SonarFrame(i);
            QCOMPARE(frame->fDistance, loaded[i]);
            QVERIFY(frame->EditWallContour(1, 20 + opening, true, true));
            QVERIFY(file.UpdateSonarFrame(frame->nFrameIndex, frame));
            CSonarFrame copy;
            copy.Copy(frame);
            QCOMPARE(copy.fDistance, loaded[i]);
            QVERIFY(file.InsertSonarFrame(100 + i, &copy));
        }
        file.CloseFile();
        QCOMPARE(Shell(path, "select group_concat(strFrameParam, '|') from SonarVideo where nFrameIndex < 100"),
                 rowsBefore);
        QCOMPARE(Shell(path, "select group_concat(strFrameParam, '|') from SonarVideo where nFrameIndex >= 100"),
                 rowsBefore);
        // The edits themselves were written.
        const QString contours = Shell(path, "select group_concat(strWallContour, '|') from SonarVideo "
                                             "where nFrameIndex < 100");
        QVERIFY(contours != contoursBefore);
        contoursBefore = contours;
        QVERIFY(Shell(path, "delete from SonarVideo where nFrameIndex >= 100; select changes()")
                == QString::number(loaded.size()));
    }
}

void TestSnrFile::updateOfMissingFrameFails()
{
    const QString path = Path("update.snr");
    QVERIFY(WriteRecording(path, {1.0f}));
    CFileSNR file;
    QVERIFY(file.OpenFile(path));
    auto frame = MakeFrame(1.0f);
    QVERIFY(!file.UpdateSonarFrame(1, nullptr));
    QVERIFY(!file.UpdateSonarFrame(5, frame.get()));
    QCOMPARE(file.GetLastErrorInfo(), QString("UPDATE SonarVideo failed!"));
    QVERIFY(file.UpdateSonarFrame(1, frame.get()));
}

void TestSnrFile::queryRowsReadOrWriteDefaults()
{
    const QString path = Path("query.snr");
    CFileSNR file;
    QVERIFY(file.CreateNewFile(path));
    QVERIFY(file.CreateTable());
    file.m_ProjectParam.strProjectName = "Kept";
    file.m_PipelineParam.startWell.strID = "S9";
    QVERIFY(file.queryProjectParam());
    QVERIFY(file.queryPipelineParam());
    QCOMPARE(file.m_ProjectParam.strTestDevice, QString("ZEK-Crandel"));
    QCOMPARE(file.m_ProjectParam.strTestSite, QString::fromUtf8("未知"));
    QCOMPARE(Shell(path, "select strTester, strTestUnit, strTestDevice, strTestSite, strProjectName "
                         "from ProjectParam"),
             QString::fromUtf8("Tester|Brandlow|ZEK-Crandel|未知|Kept"));
    QCOMPARE(Shell(path, "select strStartWellID from PipelineParam"), QString("S9"));

    CFileSNR reader;
    QVERIFY(reader.OpenFile(path));
    QVERIFY(reader.queryProjectParam());
    QVERIFY(reader.queryPipelineParam());
    QCOMPARE(reader.m_ProjectParam.strTestDevice, QString("ZEK-Crandel"));
    QCOMPARE(reader.m_PipelineParam.startWell.strID, QString("S9"));
    CRobotStateItem item;
    QVERIFY(reader.InsertTrackLog(item));
    QVERIFY(!reader.queryTrackLog());
}

void TestSnrFile::saveWholeList()
{
    const QString path = Path("save.snr");
    CSonarVideo video;
    for (float d : {1.0f, 2.0f, 3.0f})
        video.InsertFrame(MakeFrame(d).get(), true);
    CFileSNR file;
    QVERIFY(StartRecording(file, path));
    QVERIFY(!file.SaveSonarVideoData(nullptr));
    QVERIFY(file.SaveSonarVideoData(&video));
    file.CloseFile();
    QCOMPARE(Shell(path, "select group_concat(nFrameIndex) from SonarVideo"), QString("1,2,3"));
}

void TestSnrFile::missingPathFailsAndCreatesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no file") << "gone.snr";
    QTest::newRow("no folder") << "nowhere/gone.snr";
    QTest::newRow("a folder") << ".";
}

void TestSnrFile::missingPathFailsAndCreatesNothing()
{
    QFETCH(QString, name);
    const QString path = Path(name);
    const bool existed = QFileInfo::exists(path);
    CFileSNR file;
    QVERIFY(!file.OpenFile(path));
    QVERIFY(file.GetLastErrorInfo().contains(path));
    QCOMPARE(QFileInfo::exists(path), existed);
    // Nothing to write into and nothing to read from.
    QVERIFY(!file.UpdateProjectParam());
    QVERIFY(!file.LoadProjectParam());
    QCOMPARE(QFileInfo::exists(path), existed);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestSnrFile::damagedFileFailsUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("projectError");
    QTest::addColumn<QString>("videoError");
    // The failure texts carry SQLite's reason.
    const QString malformed = " : database disk image is malformed";
    QTest::newRow("truncated") << "truncate" << "LoadProjectParam failed!" + malformed
                               << "Load SonarVideo failed!" + malformed;
    QTest::newRow("scribbled over") << "scribble" << "" << "Load SonarVideo failed!" + malformed;
    QTest::newRow("not a database") << "text" << "LoadProjectParam failed! : file is not a database"
                                    << "Load SonarVideo failed! : file is not a database";
    QTest::newRow("empty file") << "empty" << "LoadProjectParam failed! : no such table: ProjectParam"
                                << "Load SonarVideo failed! : no such table: SonarVideo";
    QTest::newRow("video table missing") << "drop" << "" << "Load SonarVideo failed! : no such table: SonarVideo";
    QTest::newRow("project table missing")
        << "dropProject" << "LoadProjectParam failed! : no such table: ProjectParam" << "";
    QTest::newRow("bad row texts") << "garbage" << "" << "";
}

void TestSnrFile::damagedFileFailsUntouched()
{
    QFETCH(QString, damage);
    QFETCH(QString, projectError);
    QFETCH(QString, videoError);
    const QString path = Path("damaged.snr");
    QVector<float> distances(30, 0.0f);
    QVERIFY(WriteRecording(path, distances));
    if (damage == "truncate") {
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2));
    } else if (damage == "scribble") {
        // Frame rows past the first few become noise; the project row and
        // the table's first pages stay readable.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() / 2));
        file.write(QByteArray(file.size() / 4, char(0x5a)));
    } else if (damage == "text" || damage == "empty") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (damage == "text")
            file.write(QByteArray("this is a survey note, not a recording\n").repeated(200));
    } else if (damage == "drop") {
        Shell(path, "drop table SonarVideo");
    } else if (damage == "dropProject") {
        Shell(path, "drop table ProjectParam");
    } else if (damage == "garbage") {
        Shell(path, "update SonarVideo set strFrameParam = 'x', FrameData = X'00FF', "
                    "strWallContour = '<ZEK_WallContourParam>', bNormal = 'false', strDefectInfo = '<'");
    }
    const QByteArray before = FileHash(path);

    CFileSNR file;
    CSonarVideo video;
    video.InsertFrame(MakeFrame(1.0f).get(), true);
    QVERIFY(file.OpenFile(path));
    QCOMPARE(file.LoadProjectParam(), projectError.isEmpty());
    if (!projectError.isEmpty())
        QCOMPARE(file.GetLastErrorInfo(), projectError);
    QCOMPARE(file.LoadSonarVideoData(&video), videoError.isEmpty());
    if (!videoError.isEmpty()) {
        QCOMPARE(file.GetLastErrorInfo(), videoError);
        QCOMPARE(video.SonarFrameCount(), 1);  // the list is left as it was
    } else {
        QCOMPARE(video.SonarFrameCount(), 30);
    }
    file.CloseFile();
    QCOMPARE(FileHash(path), before);
}

void TestSnrFile::damagedRecordingRefusedOrLoaded_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVector<int>>("frames");
    QTest::addColumn<QString>("refused");
    const QVector<int> all = {1, 2, 3, 4};
    const QVector<int> withoutSecond = {1, 3, 4};
    // No turn of the head holds more beams or longer beams than these.
    QTest::newRow("three beams of too many samples")
        << int(DamagedRecording::HugeSamples) << "" << withoutSecond << "帧2: 有波束的采样多于2014个";
    QTest::newRow("too many empty beams") << int(DamagedRecording::ManyEmptyBeams) << "" << withoutSecond
                                          << "帧2: 波束多于1023个";
    QVector<int> many(1500);
    std::iota(many.begin(), many.end(), 1);
    QTest::newRow("many rows") << int(DamagedRecording::ManyRows) << "" << many << "";
    QTest::newRow("no beam column") << int(DamagedRecording::NoFrameData)
                                    << "Load SonarVideo failed! : SonarVideo has no column FrameData"
                                    << QVector<int>() << "";
    QTest::newRow("columns reordered") << int(DamagedRecording::ReorderedColumns) << "" << all << "";
    QTest::newRow("nan distance") << int(DamagedRecording::NanDistance) << "" << all << "";
}

void TestSnrFile::damagedRecordingRefusedOrLoaded()
{
    QFETCH(int, damage);
    QFETCH(QString, error);
    QFETCH(QVector<int>, frames);
    QFETCH(QString, refused);
    const QString good = Path("good.snr");
    const QString damaged = Path("damaged.snr");
    DamagedRecording::Sizes sizes;
    sizes.samples = CSonarFrame::kMaxSamplesPerBeam + 1;
    sizes.emptyBeams = CSonarFrame::kMaxBeams + 1;
    sizes.rows = 1500;
    QVERIFY(DamagedRecording::Write(good, DamagedRecording::None));
    QVERIFY(DamagedRecording::Write(damaged, DamagedRecording::Damage(damage), sizes));

    CSonarVideo reference, video;
    CFileSNR file;
    QVERIFY(Load(good, reference, file));
    video.InsertFrame(MakeFrame(9.0f).get(), true);
    QVERIFY(file.OpenFile(damaged));
    QVERIFY(file.LoadProjectParam());
    QVERIFY(file.LoadPipelineParam());
    QCOMPARE(file.LoadSonarVideoData(&video), error.isEmpty());
    file.CloseFile();
    if (!error.isEmpty()) {
        QCOMPARE(file.GetLastErrorInfo(), error);
        QCOMPARE(video.SonarFrameCount(), 1);  // the open recording stays
        return;
    }
    QCOMPARE(file.GetRefusedFrameInfo(), refused);
    QCOMPARE(video.SonarFrameCount(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const CSonarFrame *frame = video.SonarFrame(i);
        QCOMPARE(frame->nFrameIndex, frames[i]);
        QVERIFY(std::isfinite(frame->fDistance) && std::isfinite(frame->fProbeCorner)
                && std::isfinite(frame->fProbeDip));
        if (frames[i] > 4)
            continue;
        // Every frame that loads is the frame the good file holds, bar
        // the values that were no numbers: those read as 0.
        const CSonarFrame *same = reference.SonarFrame(frames[i] - 1);
        const bool noNumbers = damage == DamagedRecording::NanDistance && frames[i] == 2;
        QCOMPARE(frame->fDistance, noNumbers ? 0.0f : same->fDistance);
        QCOMPARE(frame->fProbeCorner, noNumbers ? 0.0f : same->fProbeCorner);
        QCOMPARE(frame->fProbeDip, noNumbers ? 0.0f : same->fProbeDip);
        QCOMPARE(frame->toJsonByteArray(), same->toJsonByteArray());
        QCOMPARE(frame->m_wallContourParam.vecWallContour, same->m_wallContourParam.vecWallContour);
    }
    // Rows past the first few are copies of frame 1; the recording has
    // distances of its own, so they keep frame 1's.
    if (damage == DamagedRecording::ManyRows)
        QCOMPARE(video.SonarFrame(1499)->fDistance, reference.SonarFrame(0)->fDistance);
}

// A frame whose beam text is no JSON stays in the list without beams, with
// its judgement, and is named in words for the operator; the parser's
// reason and where it stopped go to the log. The rest of the recording
// loads as stored, and opening leaves the file as it was.
void TestSnrFile::unreadableBeamsLoadWithoutBeams_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");  // the parser's, as the log gives it
    QTest::newRow("cut short") << "cut" << "unterminated array at byte ";
    QTest::newRow("a byte changed") << "changed" << "illegal number at byte ";
    QTest::newRow("nested too deep") << "deep" << "too deeply nested document at byte ";
    QTest::newRow("no text at all") << "empty" << "illegal value at byte 0";
}

void TestSnrFile::unreadableBeamsLoadWithoutBeams()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString good = Path("good.snr");
    const QString damaged = Path("damaged.snr");
    QVERIFY(WriteRecording(good, {1.0f, 2.0f, 3.0f, 4.0f}));
    QVERIFY(QFile::copy(good, damaged));
    SonarDefectParam judgement;
    judgement.SetDefectName(3);
    const QByteArray stored = MakeFrame(2.0f)->toJsonByteArray();
    QByteArray beams;
    if (damage == "cut") {
        beams = stored.left(stored.size() / 2);
    } else if (damage == "changed") {
        beams = stored;
        beams[stored.indexOf("\"Data\":[") + 7] = 'x';
    } else if (damage == "deep") {
        beams = QByteArray(2000, '[') + QByteArray(2000, ']');
    }
    QVERIFY(DamagedRecording::Execute(
        damaged,
        {"update SonarVideo set FrameData = ?, bNormal = 'false', strDefectInfo = ? where nFrameIndex = 2"},
        {beams, judgement.toXMLString()}));
    const QByteArray before = FileHash(damaged);

    CFileSNR file;
    CSonarVideo reference, video;
    QVERIFY(Load(good, reference, file));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Frame 2: its beam data is no JSON: %1.* of %2$")
                                                .arg(QRegularExpression::escape(reason))
                                                .arg(beams.size())));
    QVERIFY(Load(damaged, video, file));
    QCOMPARE(FileHash(damaged), before);
    QCOMPARE(file.GetRefusedFrameInfo(), QString());
    QCOMPARE(file.GetDamagedFramesNotice(), QStringLiteral("帧2已载入，但其波束数据无法读取，不含波束: 波束数据已损坏或不完整"));

    QCOMPARE(video.SonarFrameCount(), 4);
    const CSonarFrame *beamless = video.SonarFrame(1);
    QCOMPARE(beamless->nFrameIndex, 2);
    QCOMPARE(beamless->WaveBeamCount(), 0);
    QCOMPARE(beamless->fDistance, reference.SonarFrame(1)->fDistance);
    QCOMPARE(beamless->m_defectParam.toXMLString(), judgement.toXMLString());
    for (int i : {0, 2, 3})
        QCOMPARE(video.SonarFrame(i)->toJsonByteArray(), reference.SonarFrame(i)->toJsonByteArray());

    // Loaded whole, a recording is named in nothing.
    QVERIFY(Load(good, video, file));
    QCOMPARE(file.GetDamagedFramesNotice(), QString());
}

// Every frame loaded without a part of its row is named, however many:
// a run of frames with one fault is named once, as a range. A gap in the
// frame numbers, or another fault, starts a new line. Frames left out are
// named the same way under their heading.
void TestSnrFile::incompleteFramesNamedInRanges_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("damage");  // SQL run on the recording
    QTest::addColumn<QString>("notice");
    const QString beams = QStringLiteral("已载入，但其波束数据无法读取，不含波束: ");
    const QString damaged = beams + QStringLiteral("波束数据已损坏或不完整");
    const auto cut = [](const char *frames) {
        return QStringLiteral("update SonarVideo set FrameData = substr(FrameData, 1, 10) where nFrameIndex %1")
            .arg(QLatin1String(frames));
    };
    const auto setBeams = [](int frame, const QString &text) {
        return QStringLiteral("update SonarVideo set FrameData = cast(%1 as blob) where nFrameIndex = %2")
            .arg(text)
            .arg(frame);
    };
    // n empty beam objects ("{}"), as JSON.
    const auto emptyBeams = [](int n) {
        return QStringLiteral("'[' || substr(replace(hex(zeroblob(%1)), '00', ',{}'), 2) || ']'").arg(n);
    };

    QTest::newRow("fourteen frames in a row") << 16 << QStringList{cut("between 2 and 15")}
                                              << QStringLiteral("帧2–15") + damaged;
    QTest::newRow("a row missing between them")
        << 8 << QStringList{cut("in (2, 3, 5, 6)"), QStringLiteral("delete from SonarVideo where nFrameIndex = 4")}
        << QStringLiteral("帧2–3") + damaged + QStringLiteral("\n帧5–6") + damaged;
    QTest::newRow("JSON of less than a turn")
        << 10
        << QStringList{setBeams(2, "'[]'"),
                       setBeams(3, "'{}'"),
                       setBeams(4, "'[1,2,3]'"),
                       setBeams(5, "'[null]'"),
                       setBeams(6, "replace(hex(zeroblob(1000)), '00', '[') || replace(hex(zeroblob(1000)), '00', ']')"),
                       setBeams(7, "'[{}]'"),
                       setBeams(8, emptyBeams(16)),
                       setBeams(9, emptyBeams(17))}
        // Something other than a beam where one stood is a beam lost.
        << QStringLiteral("帧4–6") + damaged + QStringLiteral("\n帧2–3") + beams
               + QStringLiteral("只有0个波束，一圈至少有17个\n帧7") + beams
               + QStringLiteral("只有1个波束，一圈至少有17个\n帧8") + beams + QStringLiteral("只有16个波束，一圈至少有17个");
    QTest::newRow("another fault between")
        << 5 << QStringList{cut("in (2, 4)"), setBeams(3, "'[]'")}
        << QStringLiteral("帧2") + damaged + QStringLiteral("\n帧4") + damaged + QStringLiteral("\n帧3") + beams
               + QStringLiteral("只有0个波束，一圈至少有17个");
    QTest::newRow("three parts of one frame")
        << 3
        << QStringList{cut("= 2"), QStringLiteral("update SonarVideo set bNormal = 'maybe', strFrameParam = "
                                                  "substr(strFrameParam, 1, 60) where nFrameIndex = 2")}
        << QStringLiteral("帧2") + damaged
               + QStringLiteral("\n帧2已载入，但其距离、角度和量程无法读取，没有积泥数值: 帧参数已损坏或不完整"
                                "\n帧2已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: "
                                "正常标记为“maybe”，应为true或false");
    QTest::newRow("a judgement cut short")
        << 3 << QStringList{QStringLiteral("update SonarVideo set bNormal = 'false', strDefectInfo = "
                                           "substr(strDefectInfo, 1, 80) where nFrameIndex = 3")}
        << QStringLiteral("帧3已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: 缺陷信息已损坏或不完整");
    QTest::newRow("twelve frames left out")
        << 14
        << QStringList{QStringLiteral("update SonarVideo set FrameData = '[{\"nDataLen\":1,\"Data\":[' || "
                                      "replace(hex(zeroblob(%1)), '00', '0,') || '0]}]' where nFrameIndex between 2 "
                                      "and 13")
                           .arg(CSonarFrame::kMaxSamplesPerBeam)}
        << QStringLiteral("以下帧已损坏，未载入:\n帧2–13: 有波束的采样多于%1个")
               .arg(CSonarFrame::kMaxSamplesPerBeam);
}

void TestSnrFile::incompleteFramesNamedInRanges()
{
    QFETCH(int, frames);
    QFETCH(QStringList, damage);
    QFETCH(QString, notice);
    const QString path = Path("ranges.snr");
    QVector<float> distances;
    for (int n = 1; n <= frames; ++n)
        distances << float(n);
    QVERIFY(WriteRecording(path, distances));
    for (const QString &statement : damage)
        Shell(path, statement);
    const QByteArray before = FileHash(path);

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(file.GetDamagedFramesNotice(), notice);
    QCOMPARE(FileHash(path), before);
}

// A SonarVideo that is a view gives its rows no key: its frames could be
// shown, but no edit could reach their rows. The load is refused with the
// reason, and the list keeps what it held.
void TestSnrFile::viewOfFramesRefused()
{
    const QString path = Path("view.snr");
    QVERIFY(WriteRecording(path, {1.0f, 2.0f, 3.0f}));
    Shell(path, "alter table SonarVideo rename to Recorded; create view SonarVideo as select * from Recorded;");
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QStringLiteral("3"));

    CSonarVideo video;
    video.InsertFrame(MakeFrame(9.0f).get(), true);
    CFileSNR file;
    QVERIFY(!Load(path, video, file));
    QCOMPARE(file.GetLastErrorInfo(), QStringLiteral("Load SonarVideo failed! : SonarVideo is a view, not a table: "
                                                     "its frames have no rows to write edits back to"));
    QCOMPARE(video.SonarFrameCount(), 1);
}

// What a frame could not read goes into another recording as its row
// held it, whatever SQLite type it had, a text that is no UTF-8 included;
// beside it, the columns the frame did read are written as it holds them.
void TestSnrFile::unreadValuesCarriedOverByteForByte()
{
    const QString source = Path("source.snr");
    const QString merged = Path("merged.snr");
    QVERIFY(WriteRecording(source, {1.0f, 2.0f, 3.0f, 4.0f}));
    QVERIFY(WriteRecording(merged, {10.0f, 11.0f}));
    Shell(source, "update SonarVideo set strFrameParam = cast(x'3c3fff' as text), bNormal = 7 where nFrameIndex = 2;"
                  "update SonarVideo set FrameData = 2.5, strFrameParam = x'00ff', bNormal = cast(x'ff' as text), "
                  "strWallContour = cast(x'c3' as text) where nFrameIndex = 3;"
                  "update SonarVideo set FrameData = null, strWallContour = null, bNormal = 'false', "
                  "strDefectInfo = 12 where nFrameIndex = 4;");
    QCOMPARE(Shell(source, "select group_concat(typeof(strFrameParam) || typeof(bNormal) || typeof(FrameData), ' ') "
                           "from SonarVideo where nFrameIndex > 1"),
             QStringLiteral("texttextblob blobtextreal texttextnull"));

    QVERIFY(MergeFrames(source, merged, 3));

    // Per source row, the columns kept as stored.
    const QList<QList<int>> kept = {{}, {1, 2, 3}, {1, 2, 3, 4, 5}, {2, 3, 4, 5}};
    const QStringList from = RecordingFixture::StoredRows(source);
    const QStringList to = RecordingFixture::StoredRows(merged);
    QCOMPARE(to.size(), 6);
    for (int row = 0; row < 4; ++row) {
        for (int column : kept[row])
            QCOMPARE(to[2 + row].section('|', column, column), from[row].section('|', column, column));
    }
    // The columns read are the frame's own again.
    QCOMPARE(to[3].section('|', 4, 4), from[1].section('|', 4, 4));
    QCOMPARE(to[5].section('|', 1, 1), from[3].section('|', 1, 1));
}

// An unread value that is empty is still a value: a beam blob of no
// bytes, or a flag stored as an empty blob, goes into another recording as
// that, not as NULL.
void TestSnrFile::emptyUnreadValuesCarriedOverAsEmpty()
{
    const QString source = Path("source.snr");
    const QString merged = Path("merged.snr");
    QVERIFY(WriteRecording(source, {1.0f, 2.0f}));
    QVERIFY(WriteRecording(merged, {10.0f}));
    Shell(source, "update SonarVideo set FrameData = x'', bNormal = x'', strDefectInfo = '' where nFrameIndex = 2;");
    const char *const emptiness = "select typeof(FrameData) || ifnull(length(FrameData), '') || typeof(bNormal) "
                                  "|| ifnull(length(bNormal), '') || typeof(strDefectInfo) "
                                  "|| ifnull(length(strDefectInfo), '') from SonarVideo where nFrameIndex = %1";
    QCOMPARE(Shell(source, QString::fromLatin1(emptiness).arg(2)), QStringLiteral("blob0blob0text0"));

    QVERIFY(MergeFrames(source, merged, 2));

    QCOMPARE(Shell(merged, QString::fromLatin1(emptiness).arg(3)), QStringLiteral("blob0blob0text0"));
}

// A frame loaded without its beams takes an applied custom centre into
// its stored contour text, and changes nothing else of it. A contour text
// that is cut short as well cannot take one without the rest being made
// up (the values past the cut, the last value cut in two): it stays as it
// stands.
void TestSnrFile::cutContourOfFrameWithoutBeamsStaysAsStored()
{
    const QString path = Path("cut.snr");
    QVERIFY(WriteRecording(path, {1.0f, 2.0f, 3.0f}));
    Shell(path, "update SonarVideo set FrameData = substr(FrameData, 1, length(FrameData) / 2) "
                "where nFrameIndex in (2, 3);"
                "update SonarVideo set strWallContour = substr(strWallContour, 1, length(strWallContour) * 2 / 3) "
                "where nFrameIndex = 3;");
    const QString contours = "select group_concat(hex(strWallContour), '|') from SonarVideo order by nFrameIndex";
    const QStringList before = Shell(path, contours).split('|');
    QCOMPARE(before.size(), 3);

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(video.SonarFrameCount(), 3);
    const QPoint centre(7, 21);
    QVERIFY(file.OpenFile(path));
    for (int i = 0; i < 3; ++i) {
        CSonarFrame *frame = video.SonarFrame(i);
        QVERIFY(frame->m_wallContourParam.ptCenterCustom != centre);
        frame->m_wallContourParam.ptCenterCustom = centre;
        QVERIFY(file.UpdateSonarFrame(frame->nFrameIndex, frame));
    }
    file.CloseFile();

    const QStringList after = Shell(path, contours).split('|');
    QCOMPARE(after.size(), 3);
    WallContourParam taken;
    QString text = QString::fromUtf8(QByteArray::fromHex(after[1].toLatin1()));
    QVERIFY(taken.fromXMLString(text));
    QCOMPARE(taken.ptCenterCustom, centre);
    QCOMPARE(after[2], before[2]);
}

// Each damage a field file meets in a frame's row, done to frame 2 of a
// recording: it is named at load, and what could not be read stays as
// stored, byte for byte, through judging, applying a custom centre to
// every frame, and merging into another recording, which names it again.
// No frame or beam is emptied without a word.
void TestSnrFile::frameDamageNamedAndKeptAsStored_data()
{
    AddFrameDamageRows();
}

void TestSnrFile::frameDamageNamedAndKeptAsStored()
{
    QFETCH(int, damage);
    const DamagedRecording::FrameDamage &d = DamagedRecording::FrameDamages()[damage];
    const int column = d.column;
    const QString notice = d.notice.arg(2);
    const QString path = Path("damaged.snr");
    QVERIFY(WriteRecording(path, {1.0f, 2.0f, 3.0f, 4.0f}));
    // The bore the frames show, so that a frame read whole has a figure.
    QVERIFY(DamagedRecording::Execute(path, {"update PipelineParam set strParam = replace(strParam, "
                                             "'<nPipeDiameter>600<', '<nPipeDiameter>750<')"}));
    const QString whole = RecordingFixture::StoredRows(path)[1].section('|', column, column);
    QVERIFY(DamagedRecording::DamageFrame(path, 2, d));
    const QString storedRow = RecordingFixture::StoredRows(path)[1];
    QVERIFY(storedRow.section('|', column, column) != whole);
    SonarDefectParam judged;
    judged.SetDefectName(10);
    // Frame 2's range unread, its beams were read at a guessed scale:
    // they go into another recording as stored too.
    QList<int> kept{column};
    if (column == DamagedRecording::FrameParamColumn)
        kept << DamagedRecording::FrameDataColumn;
    const auto keptAsStored = [&](const QString &file, int row, const char *after) {
        const QStringList rows = RecordingFixture::StoredRows(file);
        for (int c : kept) {
            if (rows.value(row).section('|', c, c) != storedRow.section('|', c, c))
                return QString("%1 of frame row %2 changed %3").arg(DamagedRecording::ColumnName(c)).arg(row + 1).arg(after);
        }
        return QString();
    };

    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QCOMPARE(file.GetDamagedFramesNotice(), notice);
    QCOMPARE(video.SonarFrameCount(), 4);
    CSonarFrame *frame = video.SonarFrame(1);
    QVERIFY(video.SonarFrame(0)->m_wallContourParam.bMudFigure);
    QCOMPARE(frame->m_wallContourParam.bMudFigure, d.mudFigure);
    // A judgement that cannot be read shows no defect.
    const bool judgement = column == DamagedRecording::DefectInfoColumn || column == DamagedRecording::NormalColumn;
    if (judgement)
        QCOMPARE(frame->m_defectParam.DefectName, -1);
    // A contour that cannot be read is found again from the beams.
    if (column == DamagedRecording::WallContourColumn) {
        CSonarFrame again;
        again.Copy(frame);
        again.m_unreadRowValues.Clear();
        again.CalcWallContour();
        QCOMPARE(frame->m_wallContourParam.vecWallContour, again.m_wallContourParam.vecWallContour);
        QCOMPARE(frame->m_wallContourParam.vecWallContour.size(), frame->WaveBeamCount());
    }
    // No frame or beam emptied without a word.
    for (int i = 0; i < video.SonarFrameCount(); ++i) {
        const CSonarFrame *f = video.SonarFrame(i);
        bool emptied = f->WaveBeamCount() < CSonarFrame::kMinBeams;
        for (int b = 0; b < f->WaveBeamCount(); ++b)
            emptied = emptied || f->WaveBeam(b)->SampleCount() == 0;
        QVERIFY2(!emptied || notice.contains(QString("帧%1").arg(f->nFrameIndex)), qPrintable(QString::number(i)));
    }

    // Judging another frame, then this one.
    QVERIFY(file.OpenFile(path));
    for (int i : {0, 1}) {
        if (i == 1 && judgement)
            continue;  // a judgement of this frame replaces the one it could not read
        video.SonarFrame(i)->TakeJudgement(judged);
        QVERIFY(file.UpdateSonarFrame(video.SonarFrame(i)->nFrameIndex, video.SonarFrame(i)));
        const QString changed = keptAsStored(path, 1, "by a judgement");
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }
    // A custom centre applied to every frame, each written back.
    CSonarFrame centred;
    centred.m_wallContourParam.ptCenterCustom = QPoint(9, 33);
    QVERIFY(video.SaveWallContourToAllFrame(&centred));
    for (int i = 0; i < video.SonarFrameCount(); ++i)
        QVERIFY(file.UpdateSonarFrame(video.SonarFrame(i)->nFrameIndex, video.SonarFrame(i)));
    file.CloseFile();
    QString changed = keptAsStored(path, 1, "by applying a centre to all");
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    // Merged into another recording as frames 3 to 6.
    const QString merged = Path("merged.snr");
    QVERIFY(WriteRecording(merged, {10.0f, 11.0f}));
    QVERIFY(MergeFrames(path, merged, 3));
    changed = keptAsStored(merged, 3, "by a merge");
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    CSonarVideo reloaded;
    QVERIFY(Load(merged, reloaded, file));
    QCOMPARE(file.GetDamagedFramesNotice(), QString(notice).replace("帧2", "帧4"));
}

// The operator's contour of a frame whose stored contour could not be
// read replaces that text: the frame then opens whole.
void TestSnrFile::savedContourReplacesUnreadOne()
{
    const QString path = Path("contour.snr");
    QVERIFY(WriteRecording(path, {1.0f, 2.0f, 3.0f}));
    Shell(path, "update SonarVideo set strWallContour = substr(strWallContour, 1, length(strWallContour) / 2) "
                "where nFrameIndex = 2;");
    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QVERIFY(file.GetDamagedFramesNotice().startsWith("帧2已载入，但其管壁轮廓无法读取"));
    CSonarFrame *frame = video.SonarFrame(1);
    CSonarFrame edited;
    edited.Copy(frame);
    QVERIFY(edited.EditWallContour(4, 77, true, true));
    QVERIFY(frame->SetWallContourParam(&edited));
    QVERIFY(file.OpenFile(path));
    QVERIFY(file.UpdateSonarFrame(2, frame));
    file.CloseFile();
    QCOMPARE(Shell(path, "select strWallContour from SonarVideo where nFrameIndex = 2"),
             frame->m_wallContourParam.toXMLString().trimmed());

    CSonarVideo reloaded;
    QVERIFY(Load(path, reloaded, file));
    QCOMPARE(file.GetDamagedFramesNotice(), QString());
    QCOMPARE(reloaded.SonarFrame(1)->m_wallContourParam.vecWallContour.value(4), 77);
}

// A row text nested some ten thousand levels deep once killed the loader
// thread inside the DOM parser. It is refused unparsed and the recording
// loads as it does with that text unreadable.
void TestSnrFile::deepRowTextLoadsAsUnreadable_data()
{
    QTest::addColumn<QString>("update");  // puts the bound text into the row
    QTest::addColumn<DeepXml::RecordText>("text");
    const QHash<QString, QString> updates{
        {"pipeline", "update PipelineParam set strParam = ?"},
        {"defect", "update SonarVideo set bNormal = 'false', strDefectInfo = ? where nFrameIndex = 2"},
        {"frame", "update SonarVideo set strFrameParam = ? where nFrameIndex = 2"},
        {"contour", "update SonarVideo set strWallContour = ? where nFrameIndex = 2"}};
    for (const DeepXml::RecordText &text : DeepXml::RecordTexts())
        QTest::addRow("%s, %d deep", text.name, text.depth) << updates.value(text.record) << text;
}

void TestSnrFile::deepRowTextLoadsAsUnreadable()
{
    QFETCH(QString, update);
    QFETCH(DeepXml::RecordText, text);
    const QString deep = Path("deep.snr");
    const QString unreadable = Path("unreadable.snr");
    QVERIFY(WriteRecording(deep, {1.0f, 2.0f, 3.0f}));
    QVERIFY(QFile::copy(deep, unreadable));
    QVERIFY(DamagedRecording::Execute(deep, {update}, {text.NestedText(text.depth)}));
    QVERIFY(DamagedRecording::Execute(unreadable, {update}, {QString("<")}));

    CFileSNR deepFile, unreadableFile;
    CSonarVideo deepVideo, unreadableVideo;
    QVERIFY(Load(deep, deepVideo, deepFile));
    QVERIFY(Load(unreadable, unreadableVideo, unreadableFile));
    QCOMPARE(deepFile.m_PipelineParam.toXMLString(), unreadableFile.m_PipelineParam.toXMLString());
    QCOMPARE(deepVideo.SonarFrameCount(), 3);
    QCOMPARE(unreadableVideo.SonarFrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CSonarFrame *a = deepVideo.SonarFrame(i);
        const CSonarFrame *b = unreadableVideo.SonarFrame(i);
        QCOMPARE(a->toXMLString(), b->toXMLString());
        QCOMPARE(a->m_defectParam.toXMLString(), b->m_defectParam.toXMLString());
        QCOMPARE(a->m_wallContourParam.toXMLString(), b->m_wallContourParam.toXMLString());
    }
}

// The project and pipeline rows are read by position: columns that are not
// the format's would shift every text into another field, so such a file
// is refused, naming the table and the column.
void TestSnrFile::foreignParamColumnsRefused_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<QString>("projectError");
    QTest::addColumn<QString>("pipelineError");
    const QString project = "id INTEGER UNIQUE PRIMARY KEY, strTester VARCHAR, strTestUnit VARCHAR, "
                            "strTestDevice VARCHAR, strTestSite VARCHAR, strTestDate VARCHAR, strProjectName VARCHAR";
    const QString projectColumns = "id, strTester, strTestUnit, strTestDevice, strTestSite, strTestDate, strProjectName";
    const auto rebuilt = [](const QString &table, const QString &columns, const QString &selected) {
        return QStringList{QString("CREATE TABLE rebuilt (%1)").arg(columns),
                           QString("INSERT INTO rebuilt SELECT %1 FROM %2").arg(selected, table),
                           QString("DROP TABLE %1").arg(table), QString("ALTER TABLE rebuilt RENAME TO %1").arg(table)};
    };
    QTest::newRow("format kept") << rebuilt("ProjectParam", project, projectColumns) << "" << "";
    QTest::newRow("extra first project column")
        << rebuilt("ProjectParam", "nSerial INTEGER, " + project, "1, " + projectColumns)
        << "LoadProjectParam failed! : ProjectParam has a column nSerial the format lacks" << "";
    QTest::newRow("strTester dropped")
        << QStringList{"ALTER TABLE ProjectParam DROP COLUMN strTester"}
        << "LoadProjectParam failed! : ProjectParam has no column strTester" << "";
    QTest::newRow("project column at the end")
        << rebuilt("ProjectParam", project + ", strRemark VARCHAR", projectColumns + ", 'x'")
        << "LoadProjectParam failed! : ProjectParam has a column strRemark the format lacks" << "";
    QTest::newRow("pipeline columns reordered")
        << rebuilt("PipelineParam", "strParam VARCHAR, strStartWellID VARCHAR, strEndWellID VARCHAR",
                   "strParam, strStartWellID, strEndWellID")
        << "" << "LoadPipelineParam failed! : PipelineParam has column strParam where strStartWellID belongs";
    QTest::newRow("pipeline names in another case")
        << rebuilt("PipelineParam", "STRSTARTWELLID VARCHAR, strendwellid VARCHAR, StrParam VARCHAR",
                   "strStartWellID, strEndWellID, strParam")
        << "" << "";
}

void TestSnrFile::foreignParamColumnsRefused()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, projectError);
    QFETCH(QString, pipelineError);
    const QString path = Path("columns.snr");
    {
        CFileSNR file;
        QVERIFY(file.CreateNewFile(path) && file.CreateTable());
        file.m_ProjectParam.strTester = "Tester";
        file.m_ProjectParam.strTestUnit = "Brandlow";
        file.m_ProjectParam.strTestDate = "2020-04-15";
        file.m_ProjectParam.strProjectName = "P1";
        file.m_PipelineParam.startWell.strID = "W1";
        file.m_PipelineParam.endWell.strID = "W2";
        file.m_PipelineParam.nPipeDiameter = 800;
        QVERIFY(file.UpdateProjectParam() && file.UpdatePipelineParam());
    }
    QVERIFY(DamagedRecording::Execute(path, damage));
    const QByteArray before = FileHash(path);

    CFileSNR file;
    QVERIFY(file.OpenFile(path));
    QCOMPARE(file.LoadProjectParam(), projectError.isEmpty());
    QCOMPARE(file.GetLastErrorInfo(), projectError);
    if (projectError.isEmpty()) {
        QCOMPARE(file.m_ProjectParam.strTester, QString("Tester"));
        QCOMPARE(file.m_ProjectParam.strTestUnit, QString("Brandlow"));
        QCOMPARE(file.m_ProjectParam.strTestDate, QString("2020-04-15"));
        QCOMPARE(file.m_ProjectParam.strProjectName, QString("P1"));
    }
    QCOMPARE(file.LoadPipelineParam(), pipelineError.isEmpty());
    QCOMPARE(file.GetLastErrorInfo(), pipelineError.isEmpty() ? projectError : pipelineError);
    if (pipelineError.isEmpty()) {
        QCOMPARE(file.m_PipelineParam.startWell.strID, QString("W1"));
        QCOMPARE(file.m_PipelineParam.endWell.strID, QString("W2"));
        QCOMPARE(file.m_PipelineParam.nPipeDiameter, 800);
    }
    file.CloseFile();
    QCOMPARE(FileHash(path), before);
}

void TestSnrFile::closedObjectFails()
{
    CFileSNR file;
    QVERIFY(file.CloseFile());
    auto frame = MakeFrame(1.0f);
    CSonarVideo video;
    QVERIFY(!file.CreateTable());
    QCOMPARE(file.GetLastErrorInfo(), QString("CreateTable failed! : The recording is not open"));
    QVERIFY(!file.InsertSonarFrame(1, frame.get()));
    QCOMPARE(file.GetLastErrorInfo(), QString("InsertSonarFrame failed!"));
    QVERIFY(!file.LoadSonarVideoData(&video));
    QVERIFY(!file.LoadPipelineParam());
    QCOMPARE(file.GetLastErrorInfo(), QString("LoadPipelineParam failed! : The recording is not open"));
    QVERIFY(file.CloseFile());

    // Closing after a recording stops further rows from reaching the file.
    const QString path = Path("closed.snr");
    QVERIFY(StartRecording(file, path));
    QVERIFY(file.InsertSonarFrame(1, frame.get()));
    QVERIFY(file.CloseFile());
    QVERIFY(!file.InsertSonarFrame(2, frame.get()));
    QCOMPARE(file.GetFailedFrameError(), QString("Frame 2: The recording is not open"));
    QCOMPARE(file.GetFilePath(), path);
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("1"));
}

void TestSnrFile::workerThreadFramesAllLand()
{
    // The file is made on this (the GUI) thread and the frames arrive from
    // the sonar link's thread; meanwhile another recording is opened,
    // checked and closed, as the merge dialog does.
    const QString path = Path("live.snr");
    const QString other = Path("other.snr");
    QVERIFY(WriteRecording(other, {1.0f, 2.0f}));

    CFileSNR recording;
    QVERIFY(StartRecording(recording, path));
    QSemaphore halfway, resume;
    int inserted = 0;
    const auto frame = MakeFrame(0.0f);
    // A plain thread stands in for the link's: what matters is that it is
    // not the thread that made the file.
    std::thread link([&] {
        for (int n = 1; n <= 40; ++n) {
            if (n == 21) {
                halfway.release();
                resume.acquire();
            }
            frame->fDistance = n * 0.1f;
            inserted += recording.InsertSonarFrame(n, frame.get()) ? 1 : 0;
        }
    });
    if (!halfway.tryAcquire(1, 60000)) {
        resume.release();
        link.join();
        QFAIL("the link thread did not reach frame 21");
    }
    bool otherLoaded = false;
    int otherFrames = 0;
    {
        CFileSNR merge;
        CSonarVideo video;
        otherLoaded = Load(other, video, merge);
        otherFrames = video.SonarFrameCount();
    }
    resume.release();
    link.join();
    QVERIFY(otherLoaded);
    QCOMPARE(otherFrames, 2);
    QCOMPARE(inserted, 40);
    QCOMPARE(recording.GetFailedFrameCount(), 0);
    // Every row is committed while the recording is still open.
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("40"));

    // The GUI thread writes back an edit while the file is still open.
    frame->m_defectParam.SetDefectName(11);
    QVERIFY(recording.UpdateSonarFrame(40, frame.get()));
    QVERIFY(recording.CloseFile());
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("40"));
    QCOMPARE(Shell(path, "select bNormal from SonarVideo where nFrameIndex = 40"), QString("false"));
    QCOMPARE(Shell(other, "select count(*) from SonarVideo"), QString("2"));
}

void TestSnrFile::failedFrameRowsCounted()
{
    const QString path = Path("failing.snr");
    CFileSNR file;
    QVERIFY(StartRecording(file, path));
    auto frame = MakeFrame(1.0f);
    QVERIFY(file.InsertSonarFrame(1, frame.get()));
    QCOMPARE(file.GetFailedFrameCount(), 0);

    QVERIFY(!file.InsertSonarFrame(1, frame.get()));
    QCOMPARE(file.GetFailedFrameCount(), 1);
    QVERIFY(file.GetFailedFrameError().startsWith("Frame 1:"));
    QVERIFY(file.GetFailedFrameError().contains("UNIQUE"));
    QCOMPARE(file.GetLastErrorInfo(), QString("InsertSonarFrame failed!"));

    // The file taken away under the recording: rows must not vanish unseen.
    QVERIFY(QFile::remove(path));
    QVERIFY(!file.InsertSonarFrame(2, frame.get()));
    QCOMPARE(file.GetFailedFrameCount(), 2);
    QVERIFY(file.GetFailedFrameError().startsWith("Frame 2:"));
    // A thread that has not written yet cannot reach it either, and does
    // not make a new empty file in its place.
    bool inserted = true;
    std::thread([&] { inserted = file.InsertSonarFrame(3, frame.get()); }).join();
    QVERIFY(!inserted);
    QCOMPARE(file.GetFailedFrameCount(), 3);
    QVERIFY(file.GetFailedFrameError().startsWith("Frame 3:"));
    QVERIFY(!QFile::exists(path));

    // A new recording starts with a clean count.
    QVERIFY(StartRecording(file, Path("next.snr")));
    QCOMPARE(file.GetFailedFrameCount(), 0);
    QVERIFY(file.GetFailedFrameError().isEmpty());
}

void TestSnrFile::killedRecordingKeepsCommittedFrames()
{
    const QString path = Path("killed.snr");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kRecordUntilKilled, path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(30000));

    int committed = 0;
    while (committed < 12 && child.waitForReadyRead(60000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("committed "))
                committed = line.mid(10).toInt();
        }
    }
    QVERIFY(committed >= 12);
    child.kill();  // SIGKILL, in the middle of writing the next frame
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(Shell(path, "pragma integrity_check"), QString("ok"));
    CSonarVideo video;
    CFileSNR file;
    QVERIFY(Load(path, video, file));
    QVERIFY(video.SonarFrameCount() >= committed);
    for (int i = 0; i < video.SonarFrameCount(); ++i) {
        QCOMPARE(video.SonarFrame(i)->nFrameIndex, i + 1);
        QCOMPARE(video.SonarFrame(i)->fDistance, (i + 1) * 0.05f);
    }
}

void TestSnrFile::programEndsWithRecordingOpen()
{
    const QString path = Path("open-at-exit.snr");
    QCOMPARE(RunChild(kExitWhileOpen, path), 0);
    QCOMPARE(Shell(path, "select count(*) from SonarVideo"), QString("1"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kRecordUntilKilled))
        return RecordUntilKilled(qEnvironmentVariable(kRecordUntilKilled));
    if (qEnvironmentVariableIsSet(kExitWhileOpen))
        return ExitWhileOpen(qEnvironmentVariable(kExitWhileOpen));
    TestSnrFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_snrfile.moc"
