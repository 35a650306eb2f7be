#include "CFileSNR.h"
#include "CRecordingFiles.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarVideo.h"
#include "DamagedRecording.h"
#include "LoadFileThread.h"
#include "RecordingFixture.h"
#include "SonarControlParam.h"
#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarSysConfigParam.h"
#include "SonarVideoParam.h"
#include "SyntheticFrame.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <memory>
#include <mutex>

#include <sys/resource.h>

namespace {
// The child mode of this executable: opens the first recording named here,
// lowers its address space to what it then uses and a little more, and
// opens the second, far larger; then it writes back to the one still open
// and opens that again. It prints what came of each step.
const char *const kLoadUnderMemoryLimit = "ARDVANE_HANDOVER_LOAD_UNDER_MEMORY_LIMIT";
const qint64 kHeadroomBytes = qint64(32) << 20;
// Frames of 400 beams of 1000 samples, 0.8 MB each in memory: twice the
// headroom in all.
const int kLargeRows = 80;

// The document's members that the hand-over works on, as the document
// holds them.
struct Document
{
    SonarProjectParam project;
    SonarPipelineParam pipeline;
    SonarSysConfigParam system;
    SonarControlParam control;
    SonarVideoParam display;
    CSonarVideo frames;
    CFileSNR file;
    QString workSpace;
    QString videoPathName;
    CRecordingFiles files{{project, pipeline, system, control, display, frames, file, workSpace,
                           videoPathName, {}}};

    explicit Document(const QString &videoFolder)
    {
        system.strVideoPath = videoFolder;
        project.strProjectName = QStringLiteral("P1");
        project.strTestSite = QStringLiteral("S");
        pipeline.startWell.strID = QStringLiteral("W1");
        pipeline.endWell.strID = QStringLiteral("W2");
        pipeline.nPipeDiameter = 600;
    }
};

std::unique_ptr<CSonarFrame> SmallFrame(float distance)
{
    SyntheticPipe pipe;
    pipe.beamCount = 36;
    pipe.sampleCount = 120;
    pipe.centre = QPointF(-5.0, 8.0);
    pipe.radius = 40.0;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->fDistance = distance;
    return frame;
}

// Starts a recording the way the player does, stores `count` frames in it
// and closes it. Returns the recording file's path.
QString Record(Document &doc, int count)
{
    doc.files.SetVideoPathName();
    if (!doc.files.CreateSNRFile())
        return QString();
    for (int i = 0; i < count; ++i) {
        auto frame = SmallFrame(1.0f + i * 0.25f);
        doc.file.InsertSonarFrame(i + 1, frame.get());
    }
    doc.file.CloseFile();
    return CRecordingFiles::SnrPathFor(doc.videoPathName);
}

// Every row of SonarVideo, column by column, read apart from the program.
QList<QVariantList> FrameRows(const QString &path)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select * from SonarVideo order by nFrameIndex"), db);
            while (query.next()) {
                QVariantList row;
                for (int c = 0; c < query.record().count(); ++c)
                    row.append(query.value(c));
                rows.append(row);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return rows;
}

// The sqlite3 shell's dump of the file, line by line, with the line that
// holds frame `frameNo`'s row taken out into `row` (empty when none does).
QStringList DumpWithoutRow(const QString &path, qint64 frameNo, QString &row)
{
    const QString prefix = QStringLiteral("INSERT INTO SonarVideo VALUES(%1,").arg(frameNo);
    QStringList lines = RecordingFixture::Dump(path).split(QLatin1Char('\n'));
    row.clear();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix)) {
            row = lines.takeAt(i);
            break;
        }
    }
    return lines;
}

// A folder whose absolute path is `bytes` long, nested under `base`.
QString DeepFolder(const QString &base, int bytes)
{
    QString path = QDir(base).absolutePath();
    while (path.size() < bytes) {
        const int remaining = bytes - path.size();
        int step = remaining - 1;
        if (step > 200)
            step = remaining - 201 >= 2 ? 200 : 150;
        path += QLatin1Char('/') + QString(step, QLatin1Char('d'));
    }
    return QDir().mkpath(path) ? path : QString();
}

QStringList EntriesUnder(const QString &folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    all.sort();
    return all;
}

// Runs a loader and waits for it as the player does. QThread::wait orders
// the loader's writes before the reads that follow through Qt's own lock,
// which ThreadSanitizer cannot see; the end of run() is handed over through
// a lock it does see.
bool RunLoader(LoadFileThread &loader)
{
    std::mutex ended;
    bool finished = false;
    QObject::connect(
        &loader, &QThread::finished, &loader,
        [&] {
            std::lock_guard<std::mutex> lock(ended);
            finished = true;
        },
        Qt::DirectConnection);
    loader.start();
    const bool waited = loader.wait(10000);
    std::lock_guard<std::mutex> lock(ended);
    return waited && finished;
}

// The address space the process holds now, as the kernel counts it against
// RLIMIT_AS; 0 when it cannot be read.
qint64 AddressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

int LoadUnderMemoryLimit(const QStringList &paths)
{
    if (paths.size() != 3)
        return 2;
    Document doc(paths[2]);
    if (!doc.files.LoadSNRFile(paths[0]))
        return 3;
    struct rlimit limit;
    const qint64 inUse = AddressSpaceInUse();
    if (inUse == 0 || getrlimit(RLIMIT_AS, &limit) != 0)
        return 4;
    limit.rlim_cur = rlim_t(inUse + kHeadroomBytes);
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 4;
    const bool large = doc.files.LoadSNRFile(paths[1]);
    std::printf("large: %s\n", large ? "loaded" : "refused");
    std::printf("error: %s\n", doc.files.LastLoadError().toUtf8().constData());
    std::printf("open: %s, %d frames\n", doc.display.strSNRFilePath.toUtf8().constData(),
                doc.frames.SonarFrameCount());
    std::printf("write-back: %s\n", doc.files.UpdateCurFrameToSNRFile() ? "ok" : "failed");
    std::printf("reopened: %s\n", doc.files.LoadSNRFile(paths[0]) ? "ok" : "failed");
    return 0;
}

// Answers every question box that comes up, keeping its text.
class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::Poll);
        m_timer.start(20);
    }
    QStringList texts;

private:
    void Poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<frmMessageBox *>(w);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            m_answered.append(box);
            texts.append(box->findChild<QLabel *>(QStringLiteral("labInfo"))->text());
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        }
    }
    QTimer m_timer;
    QList<QPointer<frmMessageBox>> m_answered;
};
} // namespace

class TestHandover : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void cleanNamePart_data();
    void cleanNamePart();
    void snrPathFor_data();
    void snrPathFor();
    void recordingNamePattern_data();
    void recordingNamePattern();
    void namesCannotLeaveVideoFolder();
    void twoRecordingsInOneSecond();
    void longNamesAreShortened_data();
    void longNamesAreShortened();
    void longPathsFitWhatSQLiteOpens_data();
    void longPathsFitWhatSQLiteOpens();
    void failedCreationLeavesNothing();
    void snapshotNames_data();
    void snapshotNames();
    void uploadKeyKeepsNames();

    void loadRecording();
    void writeBackCurrentFrameOnlyTouchesItsText();
    void writeBackFindsEachFramesOwnRow_data();
    void writeBackFindsEachFramesOwnRow();
    void writeBackToRenumberedRow_data();
    void writeBackToRenumberedRow();
    void rowsOfNoSingleNumberRefused_data();
    void rowsOfNoSingleNumberRefused();
    void writeBackParamsAndAllFrames();
    void writeBackWithoutFile();
    void failedLoadKeepsOpenRecording_data();
    void failedLoadKeepsOpenRecording();
    void loaderThreadReportsOnGuiThread();
    void damagedFramesNamedToOperator();
    void framesWithoutBeamsNamedToOperator_data();
    void framesWithoutBeamsNamedToOperator();
    void recordingTooLargeForMemoryRefused();
    void documentRecordsAndLoads();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString VideoFolder() const { return m_dir->path() + QStringLiteral("/video"); }
};

void TestHandover::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(VideoFolder()));
}

void TestHandover::cleanNamePart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clean");
    QTest::newRow("plain") << "P1" << "P1";
    QTest::newRow("Chinese and spaces kept") << "城东 污水-3" << "城东 污水-3";
    QTest::newRow("dots inside kept") << "v1.2..3" << "v1.2..3";
    QTest::newRow("three dots kept") << "..." << "...";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dot") << "." << "_";
    QTest::newRow("dot dot") << ".." << "__";
    QTest::newRow("parent path") << "../x" << ".._x";
    QTest::newRow("absolute") << "/etc" << "_etc";
    QTest::newRow("backslash") << "a\\b" << "a_b";
    QTest::newRow("drive colon") << "C:x" << "C_x";
    QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7f) << "a_b_c_";
}

void TestHandover::cleanNamePart()
{
    QFETCH(QString, name);
    QFETCH(QString, clean);
    QCOMPARE(CRecordingFiles::CleanNamePart(name), clean);
}

void TestHandover::snrPathFor_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("snr");
    QTest::newRow("suffix") << "/v/P1/20260101-101010-S-W1-W2.mp4" << "/v/P1/20260101-101010-S-W1-W2.snr";
    QTest::newRow("only the final suffix") << "/v/a.mp4/b.mp4" << "/v/a.mp4/b.snr";
    QTest::newRow("twice at the end") << "/v/x.mp4.mp4" << "/v/x.mp4.snr";
    QTest::newRow("inside a name") << "/v/S.mp4-W1-W2.mp4" << "/v/S.mp4-W1-W2.snr";
    QTest::newRow("no suffix") << "/v/folder" << "/v/folder";
    QTest::newRow("case sensitive") << "/v/x.MP4" << "/v/x.MP4";
}

void TestHandover::snrPathFor()
{
    QFETCH(QString, video);
    QFETCH(QString, snr);
    QCOMPARE(CRecordingFiles::SnrPathFor(video), snr);
}

void TestHandover::recordingNamePattern_data()
{
    QTest::addColumn<QString>("separator");  // after the video folder as set
    QTest::newRow("video folder") << "";
    QTest::newRow("video folder ending in a separator") << "/";
}

// The names of a new recording; a video folder typed with a trailing
// separator gives none doubled. The recording starts with its tested
// length at 0, whatever the last one left in the record.
void TestHandover::recordingNamePattern()
{
    QFETCH(QString, separator);
    Document doc(VideoFolder() + separator);
    doc.pipeline.fTestLen = 12.22f;
    doc.control.fCableDistance = 3.5f;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString name = doc.files.SetVideoPathName();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QCOMPARE(doc.files.WorkSpacePath(), VideoFolder() + "/P1/");
    QVERIFY(QFileInfo(doc.files.WorkSpacePath()).isDir());
    QCOMPARE(doc.files.GetVideoPathName(), name);
    const QRegularExpression pattern(QRegularExpression::escape(VideoFolder() + "/P1/")
                                     + R"((\d{8}-\d{6})-S-W1-W2\.mp4)");
    const QRegularExpressionMatch match = pattern.match(name);
    QVERIFY2(match.hasMatch() && match.capturedLength() == name.size(), qPrintable(name));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMdd-hhmmss");
    QVERIFY(stamp >= before && stamp <= after);
    QCOMPARE(doc.project.strTestDate, stamp.date().toString("yyyy-MM-dd"));
    QVERIFY(QTime::fromString(doc.project.strTestTime, "hh:mm:ss").isValid());

    QVERIFY(doc.files.CreateSNRFile());
    doc.file.CloseFile();
    const QString snr = VideoFolder() + "/P1/" + match.captured(1) + "-S-W1-W2.snr";
    QVERIFY(QFileInfo(snr).isFile());
    QCOMPARE(doc.control.fZeroDistance, 3.5f);

    // The file is a recording holding the project and pipeline rows.
    CFileSNR check;
    QVERIFY(check.OpenFile(snr));
    QVERIFY(check.LoadProjectParam());
    QVERIFY(check.LoadPipelineParam());
    QCOMPARE(check.m_ProjectParam.strProjectName, QStringLiteral("P1"));
    QCOMPARE(check.m_PipelineParam.GetStrWellID(), QStringLiteral("W1-W2"));
    QCOMPARE(doc.pipeline.fTestLen, 0.0f);
    QCOMPARE(check.m_PipelineParam.fTestLen, 0.0f);
}

void TestHandover::namesCannotLeaveVideoFolder()
{
    Document doc(VideoFolder());
    doc.project.strProjectName = QStringLiteral("../x");
    doc.project.strTestSite = QStringLiteral("../../site");
    doc.pipeline.startWell.strID = QStringLiteral("/etc");
    doc.pipeline.endWell.strID = QStringLiteral("..");
    const QString path = Record(doc, 1);
    QVERIFY(!path.isEmpty());

    // Nothing beside the video folder; everything inside the project's own.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("video")});
    QCOMPARE(doc.files.WorkSpacePath(), VideoFolder() + "/.._x/");
    const QStringList entries = EntriesUnder(VideoFolder());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0), VideoFolder() + "/.._x");
    QVERIFY2(entries.at(1).startsWith(VideoFolder() + "/.._x/")
                 && entries.at(1).endsWith("-.._.._site-_etc-...snr"),
             qPrintable(entries.at(1)));
    QCOMPARE(entries.at(1), path);
}

void TestHandover::twoRecordingsInOneSecond()
{
    Document doc(VideoFolder());
    const QString first = Record(doc, 2);
    const QString second = Record(doc, 1);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(FrameRows(first).size(), 2);
    QCOMPARE(FrameRows(second).size(), 1);

    // Whatever the clock: a recording started under a name already taken
    // moves to the next free one and leaves the earlier file alone.
    doc.videoPathName = CRecordingFiles::SnrPathFor(first).chopped(4) + ".mp4";
    QVERIFY(doc.files.CreateSNRFile());
    doc.file.CloseFile();
    const QString third = CRecordingFiles::SnrPathFor(doc.videoPathName);
    QVERIFY(third != first && third != second);
    QVERIFY2(third.endsWith("-S-W1-W2_2.snr") || third.endsWith("-S-W1-W2_3.snr"), qPrintable(third));
    QCOMPARE(FrameRows(first).size(), 2);
    QCOMPARE(FrameRows(third).size(), 0);
    QCOMPARE(QDir(VideoFolder() + "/P1").entryList(QDir::Files).size(), 3);
}

void TestHandover::longNamesAreShortened_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("startWell");
    QTest::addColumn<QString>("endWell");
    QTest::addColumn<int>("nameBytes");  // of the longer of folder and file name before shortening
    const QString chinese = QString::fromUtf8("城");  // three bytes each
    const QString emoji = QString::fromUtf8("😀");    // four bytes, two UTF-16 units
    QTest::newRow("253 bytes") << "P1" << chinese.repeated(34) << chinese.repeated(22) << chinese.repeated(21)
                               << 253;
    QTest::newRow("300 bytes, cut inside emoji")
        << "P1" << chinese.repeated(49) + "a" << chinese.repeated(10) << (QString("W") + emoji).repeated(20) << 300;
    QTest::newRow("300-byte project") << chinese.repeated(100) << "S" << "W1" << "W2" << 300;
}

// A name too long for the file system must neither stop the recording nor
// lose it: the typed parts are cut by whole characters until the name and
// SQLite's journal beside it fit, and the records keep the full texts.
void TestHandover::longNamesAreShortened()
{
    QFETCH(QString, project);
    QFETCH(QString, site);
    QFETCH(QString, startWell);
    QFETCH(QString, endWell);
    QFETCH(int, nameBytes);
    QCOMPARE(qMax(QFile::encodeName("20260101-101010-" + site + "-" + startWell + "-" + endWell + ".snr").size(),
                  QFile::encodeName(project).size()),
             nameBytes);
    Document doc(VideoFolder());
    doc.project.strProjectName = project;
    doc.project.strTestSite = site;
    doc.pipeline.startWell.strID = startWell;
    doc.pipeline.endWell.strID = endWell;
    const QString path = Record(doc, 2);
    QVERIFY(!path.isEmpty());

    const QFileInfo info(path);
    QVERIFY(info.isFile());
    const QByteArray name = QFile::encodeName(info.fileName());
    QVERIFY2(name.size() + int(strlen("-journal")) <= 255, name.constData());
    QVERIFY(QFile::encodeName(info.dir().dirName()).size() <= 255);
    QVERIFY(project.startsWith(info.dir().dirName()));
    // The time stamp stays whole; the typed parts keep whole characters.
    QVERIFY(QRegularExpression(R"(^\d{8}-\d{6}-)").match(info.fileName()).hasMatch());
    QCOMPARE(QFile::decodeName(name), info.fileName());
    QVERIFY(!info.fileName().contains(QChar(QChar::ReplacementCharacter)));

    Document reader(VideoFolder());
    QVERIFY(reader.files.LoadSNRFile(path));
    QCOMPARE(reader.project.strProjectName, project);
    QCOMPARE(reader.project.strTestSite, site);
    QCOMPARE(reader.pipeline.startWell.strID, startWell);
    QCOMPARE(reader.pipeline.endWell.strID, endWell);
    QCOMPARE(reader.frames.SonarFrameCount(), 2);
}

void TestHandover::longPathsFitWhatSQLiteOpens_data()
{
    QTest::addColumn<int>("folderBytes");  // of the video folder; 0: the test's own
    QTest::addColumn<bool>("throughLink");  // the video folder named by a short link to it
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("245-byte project folder") << 0 << false << QString(245, QLatin1Char('p')) << true;
    QTest::newRow("400-byte video folder") << 400 << false << "P1" << true;
    QTest::newRow("400-byte video folder behind a short link") << 400 << true << "P1" << true;
    QTest::newRow("no room for the time stamp") << 485 << false << "P1" << false;
}

// SQLite opens no file whose path, with "-journal", passes 512 bytes. The
// typed parts of the name are cut until the whole path fits; where not even
// the time stamp fits, the operator is told the path is too long and no
// recording starts.
void TestHandover::longPathsFitWhatSQLiteOpens()
{
    QFETCH(int, folderBytes);
    QFETCH(bool, throughLink);
    QFETCH(QString, project);
    QFETCH(bool, recorded);
    const int kSqliteLimit = 504;
    QString folder = folderBytes ? DeepFolder(m_dir->path() + "/deep", folderBytes) : VideoFolder();
    QVERIFY(!folder.isEmpty());
    if (throughLink) {
        const QString link = m_dir->path() + "/link";
        QVERIFY(QFile::link(folder, link));
        folder = link;
    }
    Document doc(folder);
    doc.project.strProjectName = project;
    doc.project.strTestSite = QString(120, QLatin1Char('s'));
    doc.pipeline.startWell.strID = QString(50, QLatin1Char('a'));
    doc.pipeline.endWell.strID = QString(50, QLatin1Char('b'));
    const QString uncut = QFileInfo(folder).canonicalFilePath() + "/" + project + "/20260101-101010-"
                          + doc.project.strTestSite + "-" + doc.pipeline.GetStrWellID() + ".snr";
    QVERIFY(QFile::encodeName(uncut).size() > kSqliteLimit);

    BoxWatcher boxes;
    const QString path = Record(doc, 2);
    if (!recorded) {
        QVERIFY(path.isEmpty());
        QCOMPARE(boxes.texts.size(), 1);
        const QString refused = CRecordingFiles::SnrPathFor(doc.videoPathName);
        QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("记录文件路径太长")), qPrintable(boxes.texts.first()));
        QVERIFY2(boxes.texts.first().endsWith(refused), qPrintable(boxes.texts.first()));
        QCOMPARE(EntriesUnder(doc.workSpace), QStringList());
        return;
    }
    QVERIFY(!path.isEmpty());
    QCOMPARE(boxes.texts, QStringList());
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QVERIFY2(QFile::encodeName(canonical).size() <= kSqliteLimit, qPrintable(canonical));
    QVERIFY(QRegularExpression(R"(/\d{8}-\d{6}-s+-a*-?b*\.snr$)").match(canonical).hasMatch());
    Document reader(folder);
    QVERIFY(reader.files.LoadSNRFile(path));
    QCOMPARE(reader.project.strTestSite, doc.project.strTestSite);
    QCOMPARE(reader.pipeline.GetStrWellID(), doc.pipeline.GetStrWellID());
    QCOMPARE(reader.frames.SonarFrameCount(), 2);
}

// When the file cannot take its tables, the operator reads why and no
// empty recording is left in the work folder.
void TestHandover::failedCreationLeavesNothing()
{
    Document doc(VideoFolder());
    doc.videoPathName = VideoFolder() + "/refused.mp4";
    const QString path = VideoFolder() + "/refused.snr";
    // SQLite cannot make its journal where a folder of that name stands.
    QVERIFY(QDir().mkpath(path + "-journal"));
    BoxWatcher boxes;
    QVERIFY(!doc.files.CreateSNRFile());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith("CreateTable failed! : "), qPrintable(boxes.texts.first()));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(VideoFolder()).entryList(QDir::Files), QStringList());
    // The file object is closed: no frame can reach a half-made file.
    auto frame = SmallFrame(1.0f);
    QVERIFY(!doc.file.InsertSonarFrame(1, frame.get()));
    QVERIFY(!QFileInfo::exists(path));
}

void TestHandover::snapshotNames_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("folder");
    QTest::newRow("stopped: snapshot folder") << 0 << "/snaps/";
    QTest::newRow("playing: recording's folder") << 1 << "/rec/";
    QTest::newRow("paused: recording's folder") << 2 << "/rec/";
    QTest::newRow("live: work folder") << 3 << "/video/P1/";
}

void TestHandover::snapshotNames()
{
    QFETCH(int, state);
    QFETCH(QString, folder);
    Document doc(QStringLiteral("/video"));
    doc.workSpace = QStringLiteral("/video/P1/");
    doc.system.strCatchPicPath = QStringLiteral("/snaps");
    doc.display.strVideoPath = QStringLiteral("/rec/");
    doc.display.nCurVideoState = state;
    doc.display.nCurFrameIndex = 0;
    QCOMPARE(doc.files.GetCatchPicPathName(), folder + "W1-W2-Frame1.png");
    doc.display.nCurFrameIndex = 41;
    doc.pipeline.endWell.strID = QStringLiteral("W/2");
    QCOMPARE(doc.files.GetCatchPicPathName(), folder + "W1-W_2-Frame42.png");

    // No folder set: the name alone, in the current folder.
    doc.workSpace.clear();
    doc.system.strCatchPicPath.clear();
    doc.display.strVideoPath.clear();
    QCOMPARE(doc.files.GetCatchPicPathName(), QStringLiteral("W1-W_2-Frame42.png"));
}

void TestHandover::uploadKeyKeepsNames()
{
    Document doc(VideoFolder());
    QCOMPARE(doc.files.GetUploadUUID(), QStringLiteral("P1-W1-W2"));
    doc.project.strProjectName = QStringLiteral("../x");
    doc.pipeline.startWell.strID = QStringLiteral("a/b");
    doc.pipeline.endWell.strID = QStringLiteral("c:d");
    QCOMPARE(doc.files.GetUploadUUID(), QStringLiteral("../x-a/b-c:d"));
    QVERIFY(!doc.files.IsDEBUG());
    doc.system.bDEBUG = true;
    QVERIFY(doc.files.IsDEBUG());
}

void TestHandover::loadRecording()
{
    Document recorder(VideoFolder());
    recorder.pipeline.fTestLen = 0.0f;
    const QString path = Record(recorder, 3);

    Document doc(VideoFolder());
    doc.project.strProjectName = QStringLiteral("other");
    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.project.strProjectName, QStringLiteral("P1"));
    QCOMPARE(doc.pipeline.GetStrWellID(), QStringLiteral("W1-W2"));
    QCOMPARE(doc.display.nPipeDiameter, 600);
    QCOMPARE(doc.frames.SonarFrameCount(), 3);
    QCOMPARE(doc.display.nFrameCount, 3);
    QCOMPARE(doc.pipeline.fTestLen, doc.frames.GetTestDistance());
    QVERIFY(doc.pipeline.fTestLen > 0.0f);
    const QFileInfo info(path);
    QCOMPARE(doc.display.strSNRFilePath, path);
    QCOMPARE(doc.display.strSNRFileName, info.fileName());
    QCOMPARE(doc.display.strVideoPath, info.path() + "/");
    QVERIFY(doc.files.LastLoadError().isEmpty());
}

void TestHandover::writeBackCurrentFrameOnlyTouchesItsText()
{
    Document recorder(VideoFolder());
    const QString path = Record(recorder, 3);
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(path));
    const QList<QVariantList> before = FrameRows(path);
    QCOMPARE(before.size(), 3);

    doc.display.nCurFrameIndex = 1;
    CSonarFrame *frame = doc.frames.SonarFrame(1);
    frame->m_defectParam.SetDefectName(3);
    QVERIFY(frame->EditWallContour(5, 30, true, true));
    QVERIFY(doc.files.UpdateCurFrameToSNRFile());

    const QList<QVariantList> after = FrameRows(path);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(2), before.at(2));
    const QVariantList &was = before.at(1);
    const QVariantList &is = after.at(1);
    QCOMPARE(is.at(0).toInt(), 2);
    QCOMPARE(is.at(4).toByteArray(), was.at(4).toByteArray());  // FrameData
    QCOMPARE(is.at(2).toString(), QStringLiteral("false"));     // bNormal
    QVERIFY(is.at(3) != was.at(3));                             // defect
    QVERIFY(is.at(5) != was.at(5));                             // wall contour
    QCOMPARE(is.at(5).toString(), frame->m_wallContourParam.toXMLString());
}

void TestHandover::writeBackFindsEachFramesOwnRow_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("a row missing (an insert failed while recording)") << false;
    QTest::newRow("a damaged row left out at loading") << true;
}

// Frames 1, 2, 4 and 5 loaded: the third in the list is frame 4, and its
// edits belong in row 4, not in row 3.
void TestHandover::writeBackFindsEachFramesOwnRow()
{
    QFETCH(bool, damaged);
    Document recorder(VideoFolder());
    const QString path = Record(recorder, 5);
    QVERIFY(DamagedRecording::LoseRow(path, 3, damaged ? DamagedRecording::Spoiled : DamagedRecording::Removed));
    BoxWatcher boxes;
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.frames.SonarFrameCount(), 4);
    const QList<QVariantList> before = FrameRows(path);

    doc.display.nCurFrameIndex = 2;
    doc.frames.SonarFrame(2)->m_defectParam.SetDefectName(3);
    QVERIFY(doc.files.UpdateCurFrameToSNRFile());
    QList<QVariantList> after = FrameRows(path);
    QCOMPARE(after.size(), before.size());
    for (int r = 0; r < after.size(); ++r) {
        const bool frame4 = after.at(r).at(0).toInt() == 4;
        QCOMPARE(after.at(r).at(2).toString(), frame4 ? QStringLiteral("false") : QStringLiteral("true"));
        QCOMPARE(after.at(r).at(1), frame4 ? QVariant(doc.frames.SonarFrame(2)->toXMLString()) : before.at(r).at(1));
    }

    // Every frame back to its own row: each row keeps its own frame text.
    for (int i = 0; i < doc.frames.SonarFrameCount(); ++i)
        doc.frames.SonarFrame(i)->m_defectParam.SetDefectName(i + 1);
    QVERIFY(doc.files.UpdateAllFrameToSNRFile());
    after = FrameRows(path);
    for (int i = 0; i < doc.frames.SonarFrameCount(); ++i) {
        const CSonarFrame *frame = doc.frames.SonarFrame(i);
        const auto row = std::find_if(after.begin(), after.end(), [frame](const QVariantList &r) {
            return r.at(0).toInt() == frame->nFrameIndex;
        });
        QVERIFY(row != after.end());
        QCOMPARE(row->at(1).toString(), frame->toXMLString());
        QCOMPARE(row->at(3).toString(), frame->m_defectParam.toXMLString());
    }
}

void TestHandover::writeBackToRenumberedRow_data()
{
    QTest::addColumn<qint64>("frameNo");  // frame 3's number once renumbered
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("0") << qint64(0);
    QTest::newRow("2^31") << (qint64(1) << 31);
    QTest::newRow("2^62") << (qint64(1) << 62);
    QTest::newRow("2^32 + 2") << (qint64(1) << 32) + 2;
}

// Another program renumbered frame 3 of five. Its edits (a judgement, a
// contour edit, the contour applied to all) go to its own row whatever the
// number, and leave every other row as it was, byte for byte.
void TestHandover::writeBackToRenumberedRow()
{
    QFETCH(qint64, frameNo);
    Document recorder(VideoFolder());
    const QString path = Record(recorder, 5);
    QVERIFY(DamagedRecording::Execute(
        path, {QStringLiteral("update SonarVideo set nFrameIndex = %1 where nFrameIndex = 3").arg(frameNo)}));
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.frames.SonarFrameCount(), 5);
    // Frame 3 was recorded at 1.5 m.
    int index = -1;
    for (int i = 0; i < doc.frames.SonarFrameCount(); ++i) {
        if (doc.frames.SonarFrame(i)->fDistance == 1.5f)
            index = i;
    }
    QVERIFY(index >= 0);
    CSonarFrame *frame = doc.frames.SonarFrame(index);
    QCOMPARE(frame->nFrameIndex, frameNo);
    doc.display.nCurFrameIndex = index;

    const std::function<void(CSonarFrame &)> edits[] = {
        [](CSonarFrame &f) { f.m_defectParam.SetDefectName(3); },
        [](CSonarFrame &f) { QVERIFY(f.EditWallContour(5, 30, true, true)); },
    };
    for (const auto &edit : edits) {
        QString rowBefore;
        const QStringList othersBefore = DumpWithoutRow(path, frameNo, rowBefore);
        QVERIFY(!rowBefore.isEmpty());
        edit(*frame);
        QVERIFY(doc.files.UpdateCurFrameToSNRFile());
        QString rowAfter;
        QCOMPARE(DumpWithoutRow(path, frameNo, rowAfter), othersBefore);
        QVERIFY(rowAfter != rowBefore);
    }

    // Every frame back to its own row: each row holds the text of the
    // frame that came from it.
    CSonarFrame centred;
    centred.Copy(frame);
    centred.m_wallContourParam.ptCenterCustom = QPoint(7, 21);
    QVERIFY(doc.frames.SaveWallContourToAllFrame(&centred));
    QVERIFY(doc.files.UpdateAllFrameToSNRFile());
    const QList<QVariantList> rows = FrameRows(path);
    QCOMPARE(rows.size(), 5);
    for (const QVariantList &row : rows) {
        const qint64 number = row.at(0).toLongLong();
        const CSonarFrame *from = nullptr;
        for (int i = 0; i < doc.frames.SonarFrameCount(); ++i) {
            if (doc.frames.SonarFrame(i)->nFrameIndex == number)
                from = doc.frames.SonarFrame(i);
        }
        QVERIFY(from);
        QCOMPARE(row.at(1).toString(), from->toXMLString());
        QCOMPARE(row.at(3).toString(), from->m_defectParam.toXMLString());
        QCOMPARE(row.at(5).toString(), from->m_wallContourParam.toXMLString());
    }
}

void TestHandover::rowsOfNoSingleNumberRefused_data()
{
    QTest::addColumn<QString>("number");  // frame 3's number once changed
    QTest::addColumn<QStringList>("refused");  // the numbers of the rows refused, as the dump writes them
    QTest::addColumn<QString>("reason");       // as the operator is told it
    QTest::newRow("frame 2's") << "2" << QStringList{"2", "2"} << QString::fromUtf8("其帧号出现在2行中");
    QTest::newRow("not whole") << "2.4" << QStringList{"2.4"} << QString::fromUtf8("其帧号不是整数");
    QTest::newRow("none") << "null" << QStringList{"NULL"} << QString::fromUtf8("其帧号不是整数");
}

// A table another program made, not keyed by its frame numbers, where
// frame 3's number no longer names one row of its own. An edit goes to
// every row holding its frame's number: such rows are refused at loading,
// the operator is told, and an edit of every frame that loaded leaves them
// as they were, byte for byte.
void TestHandover::rowsOfNoSingleNumberRefused()
{
    QFETCH(QString, number);
    QFETCH(QStringList, refused);
    QFETCH(QString, reason);
    Document recorder(VideoFolder());
    const QString path = Record(recorder, 5);
    QVERIFY(DamagedRecording::Execute(
        path, {QStringLiteral("alter table SonarVideo rename to Recorded"),
               QStringLiteral("create table SonarVideo (nFrameIndex integer, strFrameParam varchar, bNormal varchar, "
                              "strDefectInfo varchar, FrameData blob, strWallContour varchar)"),
               QStringLiteral("insert into SonarVideo select * from Recorded"), QStringLiteral("drop table Recorded"),
               QStringLiteral("update SonarVideo set nFrameIndex = %1 where nFrameIndex = 3").arg(number)}));
    const auto refusedRows = [&path, &refused] {
        QStringList rows;
        const QString insert = QStringLiteral("INSERT INTO SonarVideo VALUES(");
        for (const QString &line : RecordingFixture::Dump(path).split(QLatin1Char('\n'))) {
            if (!line.startsWith(insert))
                continue;
            // The dump writes 2.4 as 2.3999999999999999111.
            const QString stored = line.mid(insert.size(), line.indexOf(QLatin1Char(',')) - insert.size());
            for (const QString &n : refused) {
                if (stored == n || (n.contains(QLatin1Char('.')) && qFuzzyCompare(stored.toDouble(), n.toDouble())))
                    rows << line;
            }
        }
        rows.removeDuplicates();
        return rows;
    };
    const QStringList before = refusedRows();
    QCOMPARE(before.size(), refused.size());

    BoxWatcher boxes;
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.frames.SonarFrameCount(), 5 - refused.size());
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first().count(QRegularExpression(QStringLiteral("帧\\d+: "))), refused.size());
    QCOMPARE(boxes.texts.first().count(reason), refused.size());

    for (int i = 0; i < doc.frames.SonarFrameCount(); ++i) {
        QVERIFY(doc.frames.SonarFrame(i)->EditWallContour(5, 30 + i, true, true));
        doc.frames.SonarFrame(i)->m_defectParam.SetDefectName(i + 1);
    }
    QVERIFY(doc.files.UpdateAllFrameToSNRFile());
    QCOMPARE(refusedRows(), before);
}

void TestHandover::writeBackParamsAndAllFrames()
{
    Document recorder(VideoFolder());
    const QString path = Record(recorder, 2);
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(path));

    doc.project.strTester = QStringLiteral("王工");
    doc.pipeline.nPipeDiameter = 900;
    QVERIFY(doc.files.UpdateParamToSNRFile());
    const QList<QVariantList> before = FrameRows(path);
    for (int i = 0; i < doc.frames.SonarFrameCount(); ++i)
        doc.frames.SonarFrame(i)->m_defectParam.SetDefectName(i + 1);
    QVERIFY(doc.files.UpdateAllFrameToSNRFile());
    const QList<QVariantList> after = FrameRows(path);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(after.at(i).at(2).toString(), QStringLiteral("false"));
        QCOMPARE(after.at(i).at(4).toByteArray(), before.at(i).at(4).toByteArray());
    }

    Document reader(VideoFolder());
    QVERIFY(reader.files.LoadSNRFile(path));
    QCOMPARE(reader.project.strTester, QStringLiteral("王工"));
    QCOMPARE(reader.pipeline.nPipeDiameter, 900);
    QVERIFY(!reader.frames.SonarFrame(1)->m_defectParam.bNormal());

    // An empty frame list writes nothing back and says so.
    doc.frames.Release();
    QVERIFY(!doc.files.UpdateAllFrameToSNRFile());
    doc.display.nCurFrameIndex = 0;
    QVERIFY(!doc.files.UpdateCurFrameToSNRFile());
}

void TestHandover::writeBackWithoutFile()
{
    Document doc(VideoFolder());
    doc.display.strSNRFilePath = VideoFolder() + "/gone.snr";
    QVERIFY(!doc.files.UpdateParamToSNRFile());
    QVERIFY(!doc.files.UpdateCurFrameToSNRFile());
    QVERIFY(!doc.files.UpdateAllFrameToSNRFile());
    QVERIFY(!QFileInfo::exists(doc.display.strSNRFilePath));
}

void TestHandover::failedLoadKeepsOpenRecording_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");  // the operator reads the step and SQLite's reason
    QTest::newRow("missing file") << "missing" << "Recording not found: ";
    QTest::newRow("a folder") << "folder" << "Recording not found: ";
    QTest::newRow("not a database") << "garbage" << "LoadProjectParam failed! : file is not a database";
    QTest::newRow("database without tables") << "empty" << "LoadProjectParam failed! : no such table: ProjectParam";
    QTest::newRow("no pipeline row") << "nopipeline" << "LoadPipelineParam failed! : PipelineParam has no row";
    QTest::newRow("project table without its tester")
        << "notester" << "LoadProjectParam failed! : ProjectParam has no column strTester";
    QTest::newRow("damaged frame table") << "noframes" << "Load SonarVideo failed! : no such table: SonarVideo";
}

void TestHandover::failedLoadKeepsOpenRecording()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    Document recorder(VideoFolder());
    const QString good = Record(recorder, 3);
    Document doc(VideoFolder());
    QVERIFY(doc.files.LoadSNRFile(good));
    CSonarFrame *firstFrame = doc.frames.SonarFrame(0);
    const float firstDistance = firstFrame->fDistance;

    const QString bad = m_dir->path() + "/bad.snr";
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind == "garbage") {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else if (kind != "missing") {
        QVERIFY(QFile::copy(good, bad));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(bad);
        QVERIFY(db.open());
        QSqlQuery query(db);
        if (kind == "empty") {
            QVERIFY(query.exec("drop table SonarVideo"));
            QVERIFY(query.exec("drop table PipelineParam"));
            QVERIFY(query.exec("drop table ProjectParam"));
        } else if (kind == "nopipeline") {
            QVERIFY(query.exec("delete from PipelineParam"));
        } else if (kind == "notester") {
            QVERIFY(query.exec("alter table ProjectParam drop column strTester"));
        } else {
            QVERIFY(query.exec("drop table SonarVideo"));
        }
        query.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("damage");
    }

    BoxWatcher boxes;
    QVERIFY(!doc.files.LoadSNRFile(bad));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith(error), qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.texts.first(), doc.files.LastLoadError());

    QCOMPARE(doc.display.strSNRFilePath, good);
    QCOMPARE(doc.display.strSNRFileName, QFileInfo(good).fileName());
    QCOMPARE(doc.display.nFrameCount, 3);
    QCOMPARE(doc.frames.SonarFrameCount(), 3);
    QCOMPARE(doc.frames.SonarFrame(0), firstFrame);
    QCOMPARE(firstFrame->fDistance, firstDistance);
    QCOMPARE(doc.project.strProjectName, QStringLiteral("P1"));
    // The recording that stayed open can still be written back.
    QVERIFY(doc.files.UpdateCurFrameToSNRFile());
}

void TestHandover::loaderThreadReportsOnGuiThread()
{
    Document recorder(VideoFolder());
    const QString good = Record(recorder, 2);
    Document doc(VideoFolder());
    BoxWatcher boxes;

    {
        LoadFileThread loader(doc.files, good, nullptr);
        QSignalSpy closed(&loader, &LoadFileThread::closeScrolDlg);
        QVERIFY(RunLoader(loader));
        QCOMPARE(closed.count(), 1);
        QVERIFY(loader.bResult);
        QVERIFY(loader.strErrorInfo.isEmpty());
    }
    QCOMPARE(doc.frames.SonarFrameCount(), 2);

    const QString missing = m_dir->path() + "/missing.snr";
    {
        LoadFileThread loader(doc.files, missing, nullptr);
        QVERIFY(RunLoader(loader));
        QVERIFY(!loader.bResult);
        QVERIFY(loader.strErrorInfo.contains(missing));
        // No box on the loader's own thread: it comes up once the GUI
        // thread runs its events, after the owner has dropped the thread.
        QVERIFY(boxes.texts.isEmpty());
    }
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(missing));
    QCOMPARE(doc.frames.SonarFrameCount(), 2);
    QCOMPARE(doc.display.strSNRFilePath, good);
}

// A recording with a damaged frame loads without it, and the operator is
// told which frame is missing, from the GUI thread or the loader's.
void TestHandover::damagedFramesNamedToOperator()
{
    const QString path = m_dir->path() + "/damaged.snr";
    DamagedRecording::Sizes sizes;
    sizes.emptyBeams = CSonarFrame::kMaxBeams + 1;
    QVERIFY(DamagedRecording::Write(path, DamagedRecording::ManyEmptyBeams, sizes));
    const QString notice = QString::fromUtf8("以下帧已损坏，未载入:\n帧2: 波束多于1023个");
    Document doc(VideoFolder());
    BoxWatcher boxes;

    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.files.LastLoadNotice(), notice);
    QCOMPARE(boxes.texts, QStringList{notice});
    QCOMPARE(doc.frames.SonarFrameCount(), 3);
    QCOMPARE(doc.frames.SonarFrame(1)->nFrameIndex, 3);

    {
        LoadFileThread loader(doc.files, path, nullptr);
        QVERIFY(RunLoader(loader));
        QVERIFY(loader.bResult);
        QCOMPARE(loader.strNoticeInfo, notice);
    }
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), notice);

    // A whole recording loads without a word.
    const QString good = m_dir->path() + "/good.snr";
    QVERIFY(DamagedRecording::Write(good, DamagedRecording::None));
    QVERIFY(doc.files.LoadSNRFile(good));
    QVERIFY(doc.files.LastLoadNotice().isEmpty());
    QCOMPARE(boxes.texts.size(), 2);
}

// A frame whose beams cannot be read loads without them and is named on a
// line of its own, below the frames left out: only those are "not loaded".
// Opening writes nothing to the file.
void TestHandover::framesWithoutBeamsNamedToOperator_data()
{
    QTest::addColumn<bool>("frameLeftOut");
    QTest::newRow("beams unreadable") << false;
    QTest::newRow("beside a frame left out") << true;
}

void TestHandover::framesWithoutBeamsNamedToOperator()
{
    QFETCH(bool, frameLeftOut);
    const QString path = m_dir->path() + "/beamless.snr";
    QVERIFY(DamagedRecording::Write(path, DamagedRecording::None));
    const QByteArray cutShort = "[{\"Data\":[1,2";
    QVERIFY(DamagedRecording::Execute(path, {"update SonarVideo set FrameData = ? where nFrameIndex = 3"}, {cutShort}));
    if (frameLeftOut)
        QVERIFY(DamagedRecording::LoseRow(path, 2, DamagedRecording::Spoiled));
    const QString stored = RecordingFixture::Dump(path);
    QString notice = QString::fromUtf8("帧3已载入，但其波束数据无法读取，不含波束: 波束数据已损坏或不完整");
    if (frameLeftOut)
        notice = QString::fromUtf8("以下帧已损坏，未载入:\n帧2: 有波束的采样多于2014个\n") + notice;
    Document doc(VideoFolder());
    BoxWatcher boxes;

    // The parser's words, and where it stopped, are for the log.
    QTest::ignoreMessage(QtWarningMsg, "Frame 3: its beam data is no JSON: invalid termination by number at byte 13 of 13");
    QVERIFY(doc.files.LoadSNRFile(path));
    QCOMPARE(doc.files.LastLoadNotice(), notice);
    QCOMPARE(boxes.texts, QStringList{notice});
    QCOMPARE(doc.frames.SonarFrameCount(), frameLeftOut ? 3 : 4);
    const CSonarFrame *beamless = doc.frames.SonarFrame(frameLeftOut ? 1 : 2);
    QCOMPARE(beamless->nFrameIndex, 3);
    QCOMPARE(beamless->WaveBeamCount(), 0);
    QCOMPARE(beamless->fDistance, 3.0f);
    QCOMPARE(RecordingFixture::Dump(path), stored);
}

// A recording larger than the memory to be had fails to load with that
// reason, as any failed load: the program goes on, the recording that was
// open stays open and can be written back, and the memory taken for the
// failed load is given back. Run in a child process whose address space is
// held to what it uses and 32 MB more.
void TestHandover::recordingTooLargeForMemoryRefused()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer reserves terabytes of address space for its shadow memory, so no address-space limit "
          "near what the program uses can be set");
#endif
    const QString open = m_dir->path() + "/open.snr";
    const QString large = m_dir->path() + "/large.snr";
    QVERIFY(DamagedRecording::Write(open, DamagedRecording::None));
    DamagedRecording::Sizes sizes;
    sizes.rows = kLargeRows;
    QVERIFY(DamagedRecording::Write(large, DamagedRecording::ManyRows, sizes));
    QVERIFY(DamagedRecording::Execute(large, {"update SonarVideo set FrameData = ?"},
                                      {DamagedRecording::BeamText(400, 1000)}));
    {
        // Without the limit it is a sound recording.
        Document doc(VideoFolder());
        QVERIFY(doc.files.LoadSNRFile(large));
        QCOMPARE(doc.frames.SonarFrameCount(), kLargeRows);
        QCOMPARE(doc.frames.SonarFrame(kLargeRows - 1)->WaveBeamCount(), 400);
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLoadUnderMemoryLimit, QStringList{open, large, VideoFolder()}.join('|'));
    // Every thread's own malloc arena reserves 64 MB of address space
    // up front: counted as in use before the limit is set, it let the large
    // recording load inside it now and then. One arena takes its address
    // space as the load needs it.
    env.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(120000));
    const QString err = QString::fromUtf8(child.readAllStandardError()).right(2000);
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{"large: refused",
                                 QString::fromUtf8("error: Load SonarVideo failed! : 记录文件太大，可用内存不足以载入"),
                                 QStringLiteral("open: %1, 4 frames").arg(open), "write-back: ok", "reopened: ok"}));
}

// The document's own operations work on its records and frame list.
void TestHandover::documentRecordsAndLoads()
{
    CSonarModelDoc &doc = g_SonarDoc;
    doc.m_SysConfigParam.strVideoPath = VideoFolder();
    doc.m_ProjectParam.strProjectName = QStringLiteral("工程/一");
    doc.m_ProjectParam.strTestSite = QStringLiteral("S");
    doc.m_PipelineParam.startWell.strID = QStringLiteral("Y1");
    doc.m_PipelineParam.endWell.strID = QStringLiteral("Y2");
    const QString name = doc.SetVideoPathName();
    QCOMPARE(doc.WorkSpacePath(), VideoFolder() + QStringLiteral("/工程_一/"));
    QVERIFY(name.startsWith(doc.WorkSpacePath()) && name.endsWith("-S-Y1-Y2.mp4"));
    QCOMPARE(doc.GetVideoPathName(), name);
    QVERIFY(doc.CreateSNRFile());
    auto frame = SmallFrame(2.0f);
    QVERIFY(doc.m_FileSNR.InsertSonarFrame(1, frame.get()));
    doc.m_FileSNR.CloseFile();
    QCOMPARE(doc.GetUploadUUID(), QStringLiteral("工程/一-Y1-Y2"));

    const QString path = CRecordingFiles::SnrPathFor(name);
    LoadFileThread loader(path, nullptr);
    QVERIFY(RunLoader(loader));
    QVERIFY(loader.bResult);
    QCOMPARE(doc.m_VideoParam.strSNRFilePath, path);
    QCOMPARE(doc.SonarFrameCount(), 1);
    QCOMPARE(doc.m_VideoParam.nFrameCount, 1);
    doc.m_VideoParam.nCurVideoState = 2;
    doc.m_VideoParam.nCurFrameIndex = 0;
    QCOMPARE(doc.GetCatchPicPathName(), QFileInfo(path).path() + "/Y1-Y2-Frame1.png");
    QVERIFY(doc.UpdateCurFrameToSNRFile());
    QVERIFY(doc.UpdateAllFrameToSNRFile());
    QVERIFY(doc.UpdateParamToSNRFile());
    {
        auto lock = doc.LockSonarVideo();
        doc.m_SonarVideo.Release();
    }
    doc.m_VideoParam.SetDefault();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kLoadUnderMemoryLimit)) {
        QCoreApplication app(argc, argv);
        return LoadUnderMemoryLimit(qEnvironmentVariable(kLoadUnderMemoryLimit).split('|'));
    }
    QApplication app(argc, argv);
    TestHandover test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_handover.moc"
