/*
 * Exercises the video export dialog from end to end against the shared document g_SonarDoc. Each
 * test writes a synthetic recording with WriteRecording, loads it with OpenRecording, builds the
 * dialog and drives it through widgets found by object name. ModalAnswerer records every modal
 * window the dialog raises as an entry such as kOpen or a "tip:" or "file:" line, answers queued
 * questions, and its Seen list is what the tests compare. The player variable points at a script
 * that writes its arguments to "<script>.args", so PlayerArguments shows whether and how a video
 * was opened. init clears that file before each test, cleanup resets the document, and FfmpegTools
 * reads the finished videos back.
 */
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "FfmpegTools.h"
#include "GenerateVideoDlg.h"
#include "MediaPlayer.h"
#include "ModalAnswerer.h"
#include "ScreenShot.h"
#include "SyntheticFrame.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {
// Size of the video pictures: MeanDifference rejects a decoded picture of any other size, and
// ffprobe must report 1024x768.
const int kWidth = 1024;
const int kHeight = 768;
// The entries ModalAnswerer reports for the overwrite question and for the question asked after a
// finished export; tests compare Seen() against them.
const QString kOverwrite = "question:视频文件已存在是否覆盖?";
const QString kOpen = "question:视频生成完成是否打开?";

// Frame i of a test recording: a round pipe with sediment, turned a little
// further each frame, over a background that changes from frame to frame,
// so neighbouring pictures differ visibly.
CSonarFrame *BuildFrame(int i)
{
    SyntheticPipe pipe;
    pipe.beamCount = 180;
    pipe.sampleCount = 250;
    pipe.centre = QPointF(-10.0, 15.0);
    pipe.radius = 90.0;
    pipe.roll = static_cast<float>(i * 9 % 360);
    // (i*3)%130 is taken before adding 120, so the echo stays within 120..249.
    pipe.echo = static_cast<short>(120 + i * 3 % 130);
    // * and % bind before +, so the level cycles 8, 38, 68, 98 with period four; frames 7 and 8,
    // compared in exportOfRecording, get 98 and 8.
    pipe.background = static_cast<short>(8 + i % 4 * 30);
    SyntheticFrame::SetSedimentDepth(pipe, 40.0);
    CSonarFrame *frame = SyntheticFrame::Build(pipe);
    frame->nFrameIndex = i;
    // Half a distance unit per frame, so frame 40 sits at 20.0.
    frame->fDistance = 0.5f * static_cast<float>(i);
    return frame;
}

// Steps run in order (create, table, project and pipeline parameters, frames), and the first
// failure returns false. Each frame is freed after its insert, so InsertSonarFrame must not keep
// the pointer.
bool WriteRecording(const QString &path, int frames)
{
    CFileSNR file;
    file.m_ProjectParam.strProjectName = QStringLiteral("城东干管");
    file.m_PipelineParam.startWell.strID = "Y01";
    file.m_PipelineParam.endWell.strID = "Y02";
    // The pipe of BuildFrame: 90 samples of 4 mm.
    file.m_PipelineParam.nPipeDiameter = 720;
    if (!file.CreateNewFile(path) || !file.CreateTable() || !file.UpdateProjectParam()
        || !file.UpdatePipelineParam())
        return false;
    for (int i = 0; i < frames; ++i) {
        std::unique_ptr<CSonarFrame> frame(BuildFrame(i));
        // Rows are numbered from 1 while BuildFrame indices start at 0.
        if (!file.InsertSonarFrame(i + 1, frame.get()))
            return false;
    }
    return file.CloseFile();
}

// Loads the recording into the document as the player does, paused.
bool OpenRecording(const QString &path)
{
    if (!g_SonarDoc.LoadSNRFile(path))
        return false;
    g_SonarDoc.m_VideoParam.nCurVideoState = 2;
    return true;
}

// Frames are released under the document's video lock, scoped so the lock is dropped before the
// parameter resets. The resets also undo the video folder and well ids that single tests set, so
// the next test starts from defaults.
void CloseRecording()
{
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_VideoParam.SetDefault();
    g_SonarDoc.m_ProjectParam.SetDefault();
    g_SonarDoc.m_PipelineParam.SetDefault();
    g_SonarDoc.m_SysConfigParam.SetDefault();
}

// Returns null when no child has that name and type; the helpers below use the result directly.
template <class T>
T *Child(const QWidget &dlg, const char *name)
{
    return dlg.findChild<T *>(name);
}

// The tests read results right after this returns, so the dialog's work for the click, a whole
// export for OKBtn, finishes within this call.
void Click(const QWidget &dlg, const char *button)
{
    QTest::mouseClick(Child<QPushButton>(dlg, button), Qt::LeftButton);
}

QString PathText(const QWidget &dlg)
{
    return Child<QLineEdit>(dlg, "strVideoPathName")->text();
}

void SetPathText(const QWidget &dlg, const QString &path)
{
    Child<QLineEdit>(dlg, "strVideoPathName")->setText(path);
}

// All three are enabled only while the dialog is idle; the tests use this to check that an export
// or refusal gave the dialog back.
bool ButtonsEnabled(const QWidget &dlg)
{
    return Child<QPushButton>(dlg, "OKBtn")->isEnabled()
           && Child<QPushButton>(dlg, "CANCELBtn")->isEnabled()
           && Child<QPushButton>(dlg, "VideoPathNameBtn")->isEnabled();
}

// The progress bar's values from now on, the current one first.
class ProgressLog
{
public:
    // The lambda captures this, so the log must stay alive while the bar can still change;
    // declaring it after the dialog keeps that order.
    explicit ProgressLog(const QWidget &dlg) : m_Bar(Child<QProgressBar>(dlg, "progressBar"))
    {
        m_Values << m_Bar->value();
        QObject::connect(m_Bar, &QProgressBar::valueChanged, m_Bar,
                         [this](int value) { m_Values << value; });
    }
    QList<int> Values() const { return m_Values; }

private:
    QProgressBar *m_Bar;
    QList<int> m_Values;
};

// An unreadable file hashes to an empty array instead of failing the test.
QByteArray FileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Mean absolute difference per channel between a decoded RGB24 picture and
// a drawn one.
double MeanDifference(const QByteArray &decoded, const QImage &drawn)
{
    const QImage rgb = drawn.convertToFormat(QImage::Format_RGB888);
    if (decoded.size() != kWidth * kHeight * 3 || rgb.size() != QSize(kWidth, kHeight))
        return 255.0;
    // At most 1024*768*3*255, about 601 million, so the sum cannot overflow.
    qint64 sum = 0;
    for (int y = 0; y < kHeight; ++y) {
        const uchar *line = rgb.constScanLine(y);
        const auto *other = reinterpret_cast<const uchar *>(decoded.constData()) + y * kWidth * 3;
        for (int x = 0; x < kWidth * 3; ++x)
            sum += std::abs(int(line[x]) - int(other[x]));
    }
    return double(sum) / (kWidth * kHeight * 3.0);
}

// The picture the test expects the export to have encoded for frame i: the document's frame drawn
// with the document's current video parameters at video size.
QImage DrawnFrame(int i)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    g_SonarDoc.m_SonarVideo.SonarFrame(i)->toImage(image, g_SonarDoc.m_VideoParam);
    return image;
}

// The document's frames with some list positions empty, as a frame list
// holds them when frames are missing.
class PartialFramesDlg : public GenerateVideoDlg
{
public:
    // Returns null for the listed list positions; progressValues uses it to see how empty
    // positions change the progress steps and the packet count.
    explicit PartialFramesDlg(QSet<int> missing) : m_Missing(std::move(missing)) {}

protected:
    CSonarFrame *ExportFrame(int i) const override
    {
        return m_Missing.contains(i) ? nullptr : GenerateVideoDlg::ExportFrame(i);
    }

private:
    QSet<int> m_Missing;
};

// Writes beyond a size fail as on a full disk, for as long as it lives.
class FileSizeLimit
{
public:
    // Zero leaves everything unchanged. Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with
    // EFBIG instead of ending the process. Only the soft limit is lowered, so the destructor can
    // raise it back. The limit covers every file the process writes.
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (bytes == 0)
            return;
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        m_bSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_bSet)
            setrlimit(RLIMIT_FSIZE, &m_Old);
    }

private:
    rlimit m_Old{};
    bool m_bSet = false;
};

// A stand-in player: writes the arguments it got, one a line, beside itself.
bool WriteStandInPlayer(const QString &path)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                 | QFileDevice::ExeOwner);
}
} // namespace

// m_dir holds every file of the run and is removed with the object; m_Player is the script that
// records player arguments.
class TestExportDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAsLaidOut();
    void proposedPath_data();
    void proposedPath();
    void proposalFromTheDocument();
    void fileDialogChoosesOrKeeps();

    void exportOfRecording();
    void progressValues_data();
    void progressValues();
    void refusals_data();
    void refusals();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void failedExports_data();
    void failedExports();
    void busyExportIgnoresEscapeCloseAndClicks();

    void playerCommand_data();
    void playerCommand();
    void noPlayerForTheVideo_data();
    void noPlayerForTheVideo();

private:
    QStringList PlayerArguments() const;
    QString LoadRecording(int frames);

    QTemporaryDir m_dir;
    QString m_Player;
};

void TestExportDlg::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // FfmpegTools runs ffprobe to describe and count packets of exported videos, so without it
    // every later check fails.
    QVERIFY2(!FfmpegTools::Run("ffprobe", {"-version"}).isEmpty(),
             "ffprobe from Debian's ffmpeg is needed");
    // Nothing real plays during the tests.
    m_Player = m_dir.filePath("player");
    QVERIFY(WriteStandInPlayer(m_Player));
    qputenv("ARDVANE_MEDIA_PLAYER", m_Player.toUtf8());
}

void TestExportDlg::init()
{
    // Only the current test's launch should show up in PlayerArguments; a missing file reads as an
    // empty list.
    QFile::remove(m_Player + ".args");
}

void TestExportDlg::cleanup()
{
    CloseRecording();
}

QStringList TestExportDlg::PlayerArguments() const
{
    QFile args(m_Player + ".args");
    if (!args.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the last newline.
    return QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A recording of the given length, written to a file and opened.
QString TestExportDlg::LoadRecording(int frames)
{
    const QString row = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W"), "_");
    const QString folder =
        m_dir.filePath(QString("survey-%1-%2").arg(QTest::currentTestFunction(), row));
    QDir().mkpath(folder);
    const QString path = folder + "/20240501-093000-人民路-Y01-Y02.snr";
    QFile::remove(path);
    if (!WriteRecording(path, frames) || !OpenRecording(path))
        return QString();
    return path;
}

// The other tests find widgets by these object names, so a renamed widget breaks them all, and
// this test names which one.
void TestExportDlg::formAsLaidOut()
{
    GenerateVideoDlg dlg;
    QCOMPARE(dlg.objectName(), QString("GenerateVideoDlg"));
    QCOMPARE(dlg.windowTitle(), QString("生成视频"));
    QCOMPARE(dlg.size(), QSize(877, 237));
    // No close button in the title bar.
    QVERIFY(dlg.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dlg.isWindow());

    QCOMPARE(Child<QProgressBar>(dlg, "progressBar")->value(), 0);
    QCOMPARE(Child<QProgressBar>(dlg, "progressBar")->maximum(), 100);
    QVERIFY(Child<QLineEdit>(dlg, "strVideoPathName")->isReadOnly());
    QCOMPARE(Child<QPushButton>(dlg, "VideoPathNameBtn")->text(), QString("..."));
    QCOMPARE(Child<QPushButton>(dlg, "OKBtn")->text(), QString("生成视频"));
    QCOMPARE(Child<QPushButton>(dlg, "CANCELBtn")->text(), QString("退出"));
    QCOMPARE(Child<QLabel>(dlg, "label_4")->text(), QString("生成视频文件："));
    QCOMPARE(Child<QLabel>(dlg, "label_5")->text(), QString("生成视频进度："));
    auto *outer = qobject_cast<QVBoxLayout *>(dlg.layout());
    QVERIFY(outer);
    QCOMPARE(outer->objectName(), QString("verticalLayout_7"));
    QCOMPARE(outer->itemAt(0)->widget()->objectName(), QString("frame"));
    QCOMPARE(outer->itemAt(1)->widget()->objectName(), QString("frame_2"));
    QCOMPARE(Child<QFrame>(dlg, "frame_2")->layout()->objectName(), QString("horizontalLayout"));
}

// An open recording wins over the folder and well id; only a final ".snr" in any case is replaced,
// and any other name gets ".mp4" appended so the video never takes the recording's path. Without a
// recording, folder and well id are joined, and slashes in the well id become "_" so the file
// stays in the folder.
void TestExportDlg::proposedPath_data()
{
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("wellId");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("recording") << "/data/城东/20240501-Y01-Y02.snr" << "/videos" << "Y01-Y02"
                               << "/data/城东/20240501-Y01-Y02.mp4";
    QTest::newRow("only the final suffix") << "/data/a.snr.d/x.snrx.snr" << "" << ""
                                           << "/data/a.snr.d/x.snrx.mp4";
    QTest::newRow("upper case suffix") << "/data/REC.SNR" << "" << "" << "/data/REC.mp4";
    QTest::newRow("mixed case suffix") << "/data/rec.Snr" << "" << "" << "/data/rec.mp4";
    QTest::newRow("no suffix: never the recording itself") << "/data/rec" << "" << ""
                                                           << "/data/rec.mp4";
    QTest::newRow("other suffix") << "/data/rec.db" << "" << "" << "/data/rec.db.mp4";
    QTest::newRow("no recording: video folder") << "" << "/home/op/videos" << "Y01-Y02"
                                                << "/home/op/videos/Y01-Y02.mp4";
    QTest::newRow("folder ending in a slash") << "" << "/home/op/" << "Y01-Y02"
                                              << "/home/op/Y01-Y02.mp4";
    QTest::newRow("well id with a slash stays in the folder")
        << "" << "/home/op" << "Y0/1-../Y2" << "/home/op/Y0_1-.._Y2.mp4";
}

void TestExportDlg::proposedPath()
{
    QFETCH(QString, recording);
    QFETCH(QString, folder);
    QFETCH(QString, wellId);
    QFETCH(QString, proposed);
    QCOMPARE(GenerateVideoDlg::ProposedVideoPath(recording, folder, wellId), proposed);
}

// The dialog proposes from the open recording, or from the settings'
// video folder when none is open; the document keeps its recording path.
void TestExportDlg::proposalFromTheDocument()
{
    // recording.left(size - 4) strips ".snr", the proposal for an open recording.
    const QString recording = LoadRecording(2);
    QVERIFY(!recording.isEmpty());
    {
        GenerateVideoDlg dlg;
        QCOMPARE(PathText(dlg), recording.left(recording.size() - 4) + ".mp4");
        dlg.show();
        Click(dlg, "CANCELBtn");
        QVERIFY(!dlg.isVisible());
    }
    QCOMPARE(g_SonarDoc.m_VideoParam.strSNRFilePath, recording);

    CloseRecording();
    // After CloseRecording no recording is open, so the folder and the two well ids joined by "-"
    // make up the proposal; the folder need not exist.
    g_SonarDoc.m_SysConfigParam.strVideoPath = m_dir.filePath("videos");
    g_SonarDoc.m_PipelineParam.startWell.strID = "W3";
    g_SonarDoc.m_PipelineParam.endWell.strID = "W4";
    GenerateVideoDlg dlg;
    QCOMPARE(PathText(dlg), m_dir.filePath("videos/W3-W4.mp4"));
}

// The file dialog starts in the settings' video folder; cancelling keeps
// the name, a chosen file replaces it.
void TestExportDlg::fileDialogChoosesOrKeeps()
{
    const QString recording = LoadRecording(1);
    const QString folder = m_dir.filePath("videos");
    QVERIFY(QDir().mkpath(folder));
    g_SonarDoc.m_SysConfigParam.strVideoPath = folder;

    GenerateVideoDlg dlg;
    dlg.show();
    const QString proposed = PathText(dlg);
    // Two file dialogs are queued: the empty string cancels the first, the second picks a file.
    // Seen records "file:" plus the folder each dialog started in.
    ModalAnswerer answerer;
    answerer.ChooseFiles({QString(), folder + "/chosen.mp4"});
    Click(dlg, "VideoPathNameBtn");
    QCOMPARE(PathText(dlg), proposed);
    Click(dlg, "VideoPathNameBtn");
    QCOMPARE(PathText(dlg), folder + "/chosen.mp4");
    QCOMPARE(answerer.Seen(), QStringList({"file:" + folder, "file:" + folder}));
}

// The whole road: a recording file of 40 frames into a video that ffprobe
// and ffmpeg read back, then into the player.
void TestExportDlg::exportOfRecording()
{
    const int frames = 40;
    const QString recording = LoadRecording(frames);
    QVERIFY(!recording.isEmpty());
    const QString video = recording.left(recording.size() - 4) + ".mp4";

    GenerateVideoDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(PathText(dlg), video);
    // Logged from the current value on, so the click's whole sequence is captured.
    ProgressLog progress(dlg);
    // Mid-export, what the screen shows: the window paints while it works.
    connect(Child<QProgressBar>(dlg, "progressBar"), &QProgressBar::valueChanged, &dlg,
            [&dlg](int value) {
                // With 40 frames, 45 is reached after frame 20, since 20*90/40 = 45. The zero
                // timer takes the picture from the event loop after the slot returns, which
                // happens only if the export lets events run.
                if (value == 45)
                    QTimer::singleShot(0, &dlg, [&dlg] { ScreenShot::Window(dlg, "export-running"); });
            });
    ModalAnswerer answerer;
    // The open question is answered yes, so the player script receives the video path.
    answerer.AnswerQuestions({true});
    answerer.OnSeen([](const QString &) { ScreenShot::Screen("export-done-question"); });
    Click(dlg, "OKBtn");

    QCOMPARE(answerer.Seen(), QStringList{kOpen});
    QCOMPARE(PlayerArguments(), QStringList{video});
    QVERIFY(ButtonsEnabled(dlg));
    ScreenShot::Window(dlg, "export-finished");
    // 0 before the click, 5 when the export starts, (i+1)*90/frames after each frame, 100 at the
    // end. With 40 frames the first frame gives 90/40 = 2, so the value drops from 5 to 2 before
    // climbing to 90.
    QList<int> expected{0, 5};
    for (int i = 0; i < frames; ++i)
        expected << (i + 1) * 90 / frames;
    expected << 100;
    QCOMPARE(progress.Values(), expected);
    QCOMPARE(g_SonarDoc.m_VideoParam.strSNRFilePath, recording);

    // One packet per frame at 2 frames per second: 40 frames give 40 packets.
    QCOMPARE(FfmpegTools::Describe(video),
             QString("avi: h264 1024x768 yuv420p, time base 1/2, 2/1 fps, %1 packets").arg(frames));

    // Picture 7 is frame 7 as drawn, and not its neighbour, whose
    // background level differs.
    const QByteArray decoded = FfmpegTools::DecodedPicture(video, 7);
    // This QImage borrows the bytes of decoded without copying, so decoded must outlive the call.
    ScreenShot::Picture(QImage(reinterpret_cast<const uchar *>(decoded.constData()), kWidth,
                               kHeight, kWidth * 3, QImage::Format_RGB888),
                        "export-video-picture-7");
    const double same = MeanDifference(decoded, DrawnFrame(7));
    const double neighbour = MeanDifference(decoded, DrawnFrame(8));
    qDebug() << "mean absolute difference" << same << "against frame 8:" << neighbour;
    // Below 3 allows for encoding loss; the neighbour, whose background is 8 instead of 98, must
    // differ more than four times as much.
    QVERIFY2(same < 3.0, qPrintable(QString::number(same)));
    QVERIFY2(neighbour > 4 * same, qPrintable(QString("%1 / %2").arg(neighbour).arg(same)));
}

void TestExportDlg::progressValues_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("packets");

    // Three frames step by 90/3: 30, 60, 90. With four frames and position 1 empty, frames 0, 2
    // and 3 give 22, 67 and 90 (90/4 = 22.5 and 270/4 = 67.5 round down), 45 never appears, and
    // only three packets are written.
    QTest::newRow("three frames") << 3 << QList<int>{} << QList<int>{0, 5, 30, 60, 90, 100} << 3;
    QTest::newRow("four frames, the second missing")
        << 4 << QList<int>{1} << QList<int>{0, 5, 22, 67, 90, 100} << 3;
}

void TestExportDlg::progressValues()
{
    QFETCH(int, frames);
    QFETCH(QList<int>, missing);
    QFETCH(QList<int>, values);
    QFETCH(int, packets);

    QVERIFY(!LoadRecording(frames).isEmpty());
    PartialFramesDlg dlg(QSet<int>(missing.begin(), missing.end()));
    dlg.show();
    ProgressLog progress(dlg);
    // No answers are queued, so the open question counts as declined and the player is never
    // started.
    ModalAnswerer answerer;
    Click(dlg, "OKBtn");
    QCOMPARE(progress.Values(), values);
    QCOMPARE(FfmpegTools::PacketCount(PathText(dlg)), packets);
    QCOMPARE(answerer.Seen(), QStringList{kOpen});
    QVERIFY(PlayerArguments().isEmpty());
}

void TestExportDlg::refusals_data()
{
    QTest::addColumn<QString>("path");  // "recording" stands for the recording's own path
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("tip");

    // The "recording/../" row reaches the same file through parent/../folder/./name, so the dialog
    // has to compare resolved paths. The "proposed" row keeps the dialog's own proposal.
    QTest::newRow("no path") << "" << 2 << "tip:请选择有效的视频文件";
    QTest::newRow("the recording itself") << "recording" << 2 << "tip:视频文件不能覆盖声纳数据文件";
    QTest::newRow("the recording by another spelling")
        << "recording/../" << 2 << "tip:视频文件不能覆盖声纳数据文件";
    QTest::newRow("no frames") << "proposed" << 0 << "tip:当前文件没有视频帧数据";
}

void TestExportDlg::refusals()
{
    QFETCH(QString, path);
    QFETCH(int, frames);
    QFETCH(QString, tip);

    // The file always holds at least one frame; for the no-frames row the frames are released from
    // the document afterwards, under its lock as CloseRecording does.
    const QString recording = LoadRecording(qMax(frames, 1));
    QVERIFY(!recording.isEmpty());
    if (frames == 0) {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    const QByteArray before = FileHash(recording);
    GenerateVideoDlg dlg;
    dlg.show();
    const QString proposed = PathText(dlg);
    if (path == "recording")
        SetPathText(dlg, recording);
    else if (path == "recording/../")
        SetPathText(dlg, QFileInfo(recording).path() + "/../" + QFileInfo(recording).dir().dirName()
                             + "/./" + QFileInfo(recording).fileName());
    else if (path.isEmpty())
        SetPathText(dlg, QString());

    ModalAnswerer answerer;
    ProgressLog progress(dlg);
    // A refusal shows exactly one tip, never moves the bar off 0, leaves the recording byte for
    // byte as it was, creates no video and gives the buttons back.
    Click(dlg, "OKBtn");
    QCOMPARE(answerer.Seen(), QStringList{tip});
    QCOMPARE(progress.Values(), QList<int>{0});
    QCOMPARE(FileHash(recording), before);
    QVERIFY(!QFileInfo::exists(proposed));
    QVERIFY(ButtonsEnabled(dlg));
}

void TestExportDlg::overwriteQuestion_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("declined") << false;
    QTest::newRow("accepted") << true;
}

void TestExportDlg::overwriteQuestion()
{
    QFETCH(bool, overwrite);
    QVERIFY(!LoadRecording(3).isEmpty());
    GenerateVideoDlg dlg;
    dlg.show();
    const QString video = PathText(dlg);
    QFile old(video);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older video");
    old.close();

    ModalAnswerer answerer;
    // The first answer goes to the overwrite question and the second declines the open question,
    // so the player never starts.
    answerer.AnswerQuestions({overwrite, false});
    Click(dlg, "OKBtn");
    if (overwrite) {
        QCOMPARE(answerer.Seen(), (QStringList{kOverwrite, kOpen}));
        QCOMPARE(FfmpegTools::PacketCount(video), 3);
    } else {
        QCOMPARE(answerer.Seen(), QStringList{kOverwrite});
        QCOMPARE(FileHash(video), QCryptographicHash::hash("an older video", QCryptographicHash::Sha256));
    }
}

void TestExportDlg::failedExports_data()
{
    QTest::addColumn<QString>("name");        // below the test folder
    QTest::addColumn<QString>("existing");    // "", "file" or "folder"
    QTest::addColumn<int>("frames");
    QTest::addColumn<qint64>("fileLimit");    // bytes any file may grow to; 0: no limit
    QTest::addColumn<QStringList>("seen");    // beginnings of what the operator saw

    // A failure when creating the file, one at a frame, and one when finishing each have their own
    // beginning, and every message ends with the video path.
    const QString header = "info:生成视频失败：无法创建视频文件\n";
    const QString frame = "info:生成视频失败：第";
    const QString trailer = "info:生成视频失败：无法写完视频文件\n";
    QTest::newRow("folder missing") << "missing/x.mp4" << "" << 6 << qint64(0)
                                    << QStringList{header};
    // Something already exists at the path, so the overwrite question comes first and is answered
    // yes; creating the file still fails.
    QTest::newRow("a folder's name") << "taken.mp4" << "folder" << 6 << qint64(0)
                                     << QStringList{kOverwrite, header};
    // Frames of some 20 kB against an output that FFmpeg buffers in 256 kB:
    // twenty fill the buffer while frames are written, one only when the
    // file is finished.
    QTest::newRow("disk full while writing frames")
        << "full.mp4" << "" << 20 << qint64(16 * 1024) << QStringList{frame};
    QTest::newRow("disk full over an older video")
        << "older.mp4" << "file" << 20 << qint64(16 * 1024) << QStringList{kOverwrite, frame};
    QTest::newRow("disk full when finishing")
        << "last.mp4" << "" << 1 << qint64(4 * 1024) << QStringList{trailer};
}

// A failed export says which step failed, offers nothing to open, and
// leaves no unfinished file.
void TestExportDlg::failedExports()
{
    QFETCH(QString, name);
    QFETCH(QString, existing);
    QFETCH(int, frames);
    QFETCH(qint64, fileLimit);
    QFETCH(QStringList, seen);

    // The 64 kB older video is written before the size limit is set. After the failure the test
    // expects it gone, so an accepted overwrite that fails leaves nothing at the path.
    QVERIFY(!LoadRecording(frames).isEmpty());
    const QString path = m_dir.filePath(name);
    if (existing == "folder")
        QVERIFY(QDir().mkpath(path));
    if (existing == "file") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(64 * 1024, 'v'));
    }

    GenerateVideoDlg dlg;
    dlg.show();
    SetPathText(dlg, path);
    ModalAnswerer answerer;
    answerer.AnswerQuestions({true});
    // Pictures are files too: none is taken while the size limit holds.
    answerer.OnSeen([fileLimit](const QString &entry) {
        if (entry.startsWith("info:") && fileLimit == 0)
            ScreenShot::Screen("export-failed");
    });
    {
        // The limit lasts only for the click, so the checks and screenshots after it are not
        // limited.
        FileSizeLimit limit(static_cast<rlim_t>(fileLimit));
        Click(dlg, "OKBtn");
    }

    const QStringList actual = answerer.Seen();
    QCOMPARE(actual.size(), seen.size());
    for (int i = 0; i < seen.size(); ++i)
        QVERIFY2(actual[i].startsWith(seen[i]), qPrintable(actual[i]));
    // Besides matching beginnings, the final message must name the path that failed.
    QVERIFY2(actual.last().endsWith(path), qPrintable(actual.last()));
    QVERIFY(PlayerArguments().isEmpty());
    QVERIFY(ButtonsEnabled(dlg));
    if (existing == "folder")
        QVERIFY(QFileInfo(path).isDir());
    else
        QVERIFY(!QFileInfo::exists(path));
    // The export must not create the missing folder while trying to write into it.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("missing")));
}

// Run modally as the main window runs it. While the export works, Escape,
// a close request and a click on the disabled button change nothing; a
// second export asked for through the slot is refused with the busy tip.
void TestExportDlg::busyExportIgnoresEscapeCloseAndClicks()
{
    // The proposal is made at construction, so the path can be read before the dialog is shown.
    QVERIFY(!LoadRecording(8).isEmpty());
    GenerateVideoDlg dlg;
    const QString video = PathText(dlg);
    auto *ok = Child<QPushButton>(dlg, "OKBtn");
    ModalAnswerer answerer;

    bool tried = false;
    bool stayedOpen = false;
    QTimer duringExport;
    duringExport.setInterval(5);
    // Every 5 ms, acting once and only while the export runs, which is when OK is disabled and the
    // dialog visible. The direct slot call gets past the disabled button; stayedOpen is read at
    // once, while the export still runs.
    connect(&duringExport, &QTimer::timeout, &dlg, [&] {
        if (tried || ok->isEnabled() || !dlg.isVisible())
            return;
        tried = true;
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.close();
        QTest::mouseClick(ok, Qt::LeftButton);
        QMetaObject::invokeMethod(&dlg, "on_OKBtn_clicked");
        stayedOpen = dlg.isVisible() && QApplication::activeModalWidget() == &dlg;
    });
    duringExport.start();
    // Once the export has asked its last question, the operator leaves.
    answerer.OnSeen([&dlg](const QString &entry) {
        if (entry == kOpen)
            QTimer::singleShot(100, &dlg, [&dlg] { Click(dlg, "CANCELBtn"); });
    });
    // exec() blocks, so the first click is queued with a zero timer to run inside its event loop.
    QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));

    QVERIFY(tried);
    QVERIFY(stayedOpen);
    // The busy tip comes from the direct slot call; Escape, close and the disabled click add
    // nothing. All eight packets show the refused second export left the first intact.
    QCOMPARE(answerer.Seen(), (QStringList{"tip:正在生成视频中...", kOpen}));
    QCOMPARE(FfmpegTools::PacketCount(video), 8);
}

void TestExportDlg::playerCommand_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("program");  // file name of the program chosen; "" for none
    QTest::addColumn<QStringList>("options");

    // Without a configured player, the first of these found on PATH is used, each with its own
    // options; a configured program is used as given.
    const QStringList all{"mpv", "vlc", "ffplay"};
    QTest::newRow("configured player first") << "/opt/viewer/play" << all << "/opt/viewer/play"
                                             << QStringList{};
    QTest::newRow("mpv") << "" << all << "mpv" << QStringList{};
    QTest::newRow("vlc") << "" << QStringList{"vlc", "ffplay"} << "vlc"
                         << QStringList{"--play-and-exit"};
    QTest::newRow("ffplay") << "" << QStringList{"ffplay"} << "ffplay" << QStringList{"-autoexit"};
    QTest::newRow("none") << "" << QStringList{} << "" << QStringList{};
}

void TestExportDlg::playerCommand()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, installed);
    QFETCH(QString, program);
    QFETCH(QStringList, options);

    QTemporaryDir bin;
    for (const QString &name : installed)
        QVERIFY(WriteStandInPlayer(bin.filePath(name)));
    const QByteArray path = qgetenv("PATH");
    const QByteArray player = qgetenv("ARDVANE_MEDIA_PLAYER");
    // PATH holds only the temporary folder, so exactly the scripts listed in the row can be found.
    qputenv("PATH", bin.path().toUtf8());
    qputenv("ARDVANE_MEDIA_PLAYER", configured.toUtf8());
    // A relative name, and one that could pass for an option.
    const MediaPlayer::Command command = MediaPlayer::PlayerFor("-survey.mp4");
    // Restored before any check, since a failing QCOMPARE returns early and would leave the
    // environment changed for later tests.
    qputenv("PATH", path);
    qputenv("ARDVANE_MEDIA_PLAYER", player);

    if (program.isEmpty()) {
        QVERIFY(command.isEmpty());
        return;
    }
    QCOMPARE(command.program, program.startsWith('/') ? program : bin.filePath(program));
    // The file is passed as an absolute path after the options, so "-survey.mp4" becomes
    // "<cwd>/-survey.mp4" and begins with '/'.
    QCOMPARE(command.arguments, options + QStringList{QDir::current().absoluteFilePath("-survey.mp4")});
}

void TestExportDlg::noPlayerForTheVideo_data()
{
    // told says whether the dialog shows the operator where the video is.
    QTest::addColumn<QString>("player");  // "stand-in", "failing", "missing" or "" for none set
    QTest::addColumn<bool>("told");

    QTest::newRow("the player plays it") << "stand-in" << false;
    QTest::newRow("the player runs and fails") << "failing" << false;
    QTest::newRow("the configured player is not there") << "missing" << true;
    QTest::newRow("no player on the PATH, no desktop handler") << "" << true;
}

// When nothing can play the exported video, the operator is shown where it
// is; a player that ran has said what it had to say itself.
void TestExportDlg::noPlayerForTheVideo()
{
    QFETCH(QString, player);
    QFETCH(bool, told);

    const QString recording = LoadRecording(2);
    QVERIFY(!recording.isEmpty());
    const QString video = recording.left(recording.size() - 4) + ".mp4";
    QTemporaryDir noPrograms;
    // Exits with 3 and writes no argument file, so it runs without playing anything.
    const QString failing = m_dir.filePath("failing-player");
    {
        QFile script(failing);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QString configured = player == "stand-in" ? m_Player
                               : player == "failing" ? failing
                               : player == "missing" ? m_dir.filePath("no-such-player")
                                                     : QString();
    const QByteArray programs = qgetenv("PATH");
    // Put back however the test ends: every later test starts players.
    const auto restore = qScopeGuard([this, programs] {
        qputenv("PATH", programs);
        qputenv("ARDVANE_MEDIA_PLAYER", m_Player.toUtf8());
    });
    qputenv("ARDVANE_MEDIA_PLAYER", configured.toUtf8());
    // With nothing configured, PATH points at an empty folder so no player is found.
    if (configured.isEmpty())
        qputenv("PATH", noPrograms.path().toUtf8());

    GenerateVideoDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ModalAnswerer answerer;
    answerer.AnswerQuestions({true});
    Click(dlg, "OKBtn");

    QStringList seen{kOpen};
    if (told)
        seen << "info:未找到视频播放程序，请手动打开：\n" + QDir::toNativeSeparators(video);
    // Polls while events run, since the notice may follow the click instead of arriving within it.
    QTRY_COMPARE(answerer.Seen(), seen);
    // Only the recording script writes arguments; the failing script, a missing program and no
    // player leave the list empty.
    QCOMPARE(PlayerArguments(), player == "stand-in" ? QStringList{video} : QStringList());
    QVERIFY(ButtonsEnabled(dlg));
}

QTEST_MAIN(TestExportDlg)
#include "tst_exportdlg.moc"
