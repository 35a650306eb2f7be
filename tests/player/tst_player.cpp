// The player panel as the operator uses it: its buttons clicked, its
// question boxes answered, live acquisition against the fake head and
// winch on loopback, recordings checked in the file with sqlite3, and
// playback of recordings written in code. Also the defect strip under its
// slider.
#include "CDefectsMarkView.h"
#include "CFileSNR.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "FakeSonarHead.h"
#include "FakeWinch.h"
#include "FullFileSystem.h"
#include "ModalAnswerer.h"
#include "PicturePixels.h"
#include "QuickLinkTimings.h"
#include "SonarVideoPlayerDlg.h"
#include "TipView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using Bar = QPair<int, int>;  // x, width in pixels
using Bars = QVector<Bar>;
using Glyphs = QMap<QString, int>;

const QRgb kStripBackground = qRgb(167, 205, 231);
const QRgb kMarkColour = qRgb(223, 0, 0);
const QString kUnlinkedStyle = QStringLiteral("color: rgb(225,0,0);");
const QString kRedStyle = QStringLiteral("color: rgb(255,0,0);");
const int kLiveWait = 20000;  // ms a live condition may take

QString Glyph(int code)
{
    return QString(QChar(code));
}

// The links log every winch answer; their debug lines show only with
// PLAYER_DEBUG set.
void DropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (qEnvironmentVariableIsSet("PLAYER_DEBUG") || (type != QtDebugMsg && type != QtInfoMsg))
        fprintf(stderr, "%s\n", qPrintable(text));
}

// What the sqlite3 shell prints for one statement.
QString Sqlite(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), path, sql});
    if (!shell.waitForFinished(15000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

int StoredFrames(const QString &path)
{
    return Sqlite(path, QStringLiteral("select count(*) from SonarVideo")).toInt();
}

// A recording written in code: `count` frames of 64 beams 0.1 m apart, the
// frames listed in `defects` judged with that defect code.
bool WriteRecording(const QString &path, int count, const QMap<int, int> &defects = {})
{
    QFile::remove(path);
    CFileSNR file;
    file.m_ProjectParam.strProjectName = QStringLiteral("P1");
    file.m_PipelineParam.startWell.strID = QStringLiteral("W1");
    file.m_PipelineParam.endWell.strID = QStringLiteral("W2");
    if (!file.CreateNewFile(path) || !file.CreateTable() || !file.UpdateProjectParam()
        || !file.UpdatePipelineParam())
        return false;
    PicturePixels::Bands bands;
    bands.beams = 64;
    bands.samples = 64;
    bool written = true;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CSonarFrame> frame(PicturePixels::BandFrame(bands));
        frame->fDistance = 0.1f * i;
        if (defects.contains(i))
            frame->m_defectParam.SetDefectName(defects.value(i));
        written = file.InsertSonarFrame(i + 1, frame.get()) && written;
    }
    file.CloseFile();
    return written;
}

// The main dialog's part in the player's life: it embeds the panel, keeps
// the detection parameters and refreshes the image on every live frame.
class StandInMainDlg : public QWidget
{
public:
    SonarVideoPlayerDlg *player;
    bool saveResult = true;
    int saves = 0;
    int updates = 0;
    int openedFiles = 0;
    int frameChanges = 0;

    StandInMainDlg()
    {
        resize(1025, 676);
        auto *layout = new QVBoxLayout(this);
        player = new SonarVideoPlayerDlg(this);
        layout->addWidget(player);
        SonarVideoPlayerDlg::MainDlgCalls calls;
        calls.SaveDetectionParamChanges = [this] {
            ++saves;
            return saveResult;
        };
        calls.UpdateDetectionParam = [this] { ++updates; };
        player->InitSonarMainDlg(this, calls);
        connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, player,
                [this] { player->UpdateSonarVideo(true); });
        connect(player, &SonarVideoPlayerDlg::sOpenNewFile, this, [this] { ++openedFiles; });
        connect(player, &SonarVideoPlayerDlg::sCurFrameChanged, this, [this] { ++frameChanges; });
        show();
    }
};

// The fake head and winch on free loopback ports, the document's links
// pointed at them.
struct Devices
{
    std::unique_ptr<FakeSonarHead> head;
    FakeWinch winch;
    quint16 headPort = 0;

    bool Start()
    {
        if (!StartHead(0) || !winch.Listen())
            return false;
        // A link is pointed elsewhere only once its last run has said it
        // stopped: that report is what hands the run's reads of the
        // address over to this thread.
        if (g_SonarDoc.m_SonarCtrl.ThreadState() != CSonarCtrl::Stopped
            || g_SonarDoc.m_WinchCtrl.ThreadState() != CSonarCtrl::Stopped)
            return false;
        g_SonarDoc.m_SonarCtrl.Init(CSonarCtrl::SonarLink, QStringLiteral("127.0.0.1"), headPort);
        g_SonarDoc.m_WinchCtrl.Init(CSonarCtrl::WinchLink, QStringLiteral("127.0.0.1"), winch.Port());
        return true;
    }

    // Ten turns a second, of few beams a head may send.
    bool StartHead(quint16 port)
    {
        head = std::make_unique<FakeSonarHead>();
        FakeTurn turn;
        turn.nBeamsPerTurn = 180;
        turn.nSamples = 300;  // packets shorter than 257 bytes are no beams
        turn.nBeamsPerSecond = 1800;
        head->SetTurn(turn);
        if (!head->Listen(port))
            return false;
        headPort = head->Port();
        return true;
    }
};

// The bars of the strip as drawn; a pixel of any colour but the two, or a
// bar not over the strip's full height, fails the test.
Bars DrawnBars(CDefectsMarkView &strip)
{
    const QImage picture = strip.grab().toImage();
    Bars drawn;
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb top = picture.pixel(x, 0) | 0xff000000u;
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
            if ((pixel != kMarkColour && pixel != kStripBackground) || pixel != top) {
                qWarning("strip pixel (%d,%d) %s", x, y, qPrintable(PicturePixels::Describe(pixel)));
                return {{-1, -1}};
            }
        }
        if (top != kMarkColour)
            continue;
        if (!drawn.isEmpty() && drawn.last().first + drawn.last().second == x)
            ++drawn.last().second;
        else
            drawn.append({x, 1});
    }
    return drawn;
}

int RecordedCount(const QLabel *frameLabel)
{
    static const QRegularExpression count(QStringLiteral("录制总帧数:(\\d+)"));
    const QRegularExpressionMatch m = count.match(frameLabel->text());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

Q_DECLARE_METATYPE(Bars)
Q_DECLARE_METATYPE(Glyphs)

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stripBars_data();
    void stripBars();

    void stateView_data();
    void stateView();
    void sampleQuestions_data();
    void sampleQuestions();
    void refusedRecordingStart();

    void liveRecording();
    void headDropsMidRecording();
    void refusedFramesToldAtStop();
    void diskFullWhileRecording();
    void leavingAcquisitionEndsRecording();

    void playback();
    void speeds_data();
    void speeds();
    void shortRecordings_data();
    void shortRecordings();
    void failedLoadKeepsPanel();
    void wallContourSaves_data();
    void wallContourSaves();
    void snapshot_data();
    void snapshot();
    void measuringSwitches_data();
    void measuringSwitches();

private:
    template <typename T>
    T *Find(const char *name) const
    {
        T *w = m_main->player->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    void Click(const char *name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    CSonarVideoView *View() const { return Find<CSonarVideoView>("SonarVideoView"); }
    QString Recording() const { return m_dir.filePath(QStringLiteral("recording.snr")); }
    void OpenRecording(const QString &path);
    QStringList RecordingFiles() const;
    void StartAcquisition(Devices &devices, bool preview);
    void StartRecording();
    void StopRecording();
    void WaitForRecordedFrames(int atLeast);
    int SettledRecordedCount();

    QTemporaryDir m_dir;
    std::unique_ptr<StandInMainDlg> m_main;
    // What the operator saw of one kind ("tip", "info", "question", "file").
    QStringList Seen(const QString &kind) const;

    std::unique_ptr<ModalAnswerer> m_operator;
};

void TestPlayer::initTestCase()
{
    qInstallMessageHandler(DropDebugLines);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(m_dir.isValid());
    g_SonarDoc.m_SonarCtrl.SetTimings(QuickLinkTimings(1000, 500));
    g_SonarDoc.m_WinchCtrl.SetTimings(QuickLinkTimings(1000, 500));
    qRegisterMetaType<Bars>();
}

void TestPlayer::init()
{
    SonarVideoParam &state = g_SonarDoc.m_VideoParam;
    g_SonarDoc.SetVideoState(0);
    state.fSpeedFactor = 1.0f;
    state.bShowGridScal = state.bShowMeasureRing = state.bShowMeasureRuler = false;
    state.strVideoPath = m_dir.path();
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_SysConfigParam.strVideoPath = m_dir.path();
    g_SonarDoc.m_SysConfigParam.nStepDistanceToRecord = 10;
    g_SonarDoc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    g_SonarDoc.m_SysConfigParam.fSetStartDistance = 0.0f;
    g_SonarDoc.m_ControlParam.fZeroDistance = 0.0f;
    g_SonarDoc.m_ProjectParam.strProjectName = QStringLiteral("P1");
    g_SonarDoc.m_ProjectParam.strTestSite = QStringLiteral("S");
    g_SonarDoc.m_PipelineParam.startWell.strID = QStringLiteral("W1");
    g_SonarDoc.m_PipelineParam.endWell.strID = QStringLiteral("W2");
    m_operator = std::make_unique<ModalAnswerer>();
    m_main = std::make_unique<StandInMainDlg>();
}

void TestPlayer::cleanup()
{
    m_operator->AnswerQuestions({true, true});
    if (g_SonarDoc.m_VideoParam.nCurSampleState == 2)
        m_main->player->StopRecord();
    m_main->player->ExitSample();
    g_SonarDoc.m_SonarCtrl.wait();
    g_SonarDoc.m_WinchCtrl.wait();
    m_main.reset();
    m_operator.reset();
    QDir(m_dir.filePath(QStringLiteral("P1"))).removeRecursively();
}

QStringList TestPlayer::Seen(const QString &kind) const
{
    QStringList texts;
    const QString prefix = kind + QLatin1Char(':');
    for (const QString &entry : m_operator->Seen()) {
        if (entry.startsWith(prefix))
            texts << entry.mid(prefix.size());
    }
    return texts;
}

QStringList TestPlayer::RecordingFiles() const
{
    QStringList paths;
    const QDir work(m_dir.filePath(QStringLiteral("P1")));
    for (const QString &name : work.entryList({QStringLiteral("*.snr")}, QDir::Files, QDir::Name))
        paths << work.filePath(name);
    return paths;
}

void TestPlayer::OpenRecording(const QString &path)
{
    m_operator->ChooseFiles({path});
    Click("OpenBtn");
}

void TestPlayer::StartAcquisition(Devices &devices, bool preview)
{
    QVERIFY(devices.Start());
    QVERIFY(m_main->player->StartSample(preview));
}

void TestPlayer::StartRecording()
{
    m_operator->AnswerQuestions({true});
    Click("RecordBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, 2);
}

void TestPlayer::StopRecording()
{
    m_operator->AnswerQuestions({true});
    Click("RecordBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, 0);
}

void TestPlayer::WaitForRecordedFrames(int atLeast)
{
    QTRY_VERIFY_WITH_TIMEOUT(RecordedCount(Find<QLabel>("nFrame")) >= atLeast, kLiveWait);
}

// With the winch standing still no frame is more than the record step from
// the last one: the count settles after at most one more turn. A turn
// assembled late (a loaded machine, a sanitizer) must not pass for a
// settled count, so the count must hold for several turns' time.
int TestPlayer::SettledRecordedCount()
{
    const int kSteadyReads = 4;
    int last = -1;
    int steady = 0;
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(400);
        const int now = RecordedCount(Find<QLabel>("nFrame"));
        steady = now == last ? steady + 1 : 0;
        if (steady == kSteadyReads - 1)
            return now;
        last = now;
    }
    return -1;
}

// ---------------------------------------------------------------- strip

void TestPlayer::stripBars_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<int>>("marks");
    QTest::addColumn<Bars>("bars");

    auto marked = [](int count, const QVector<int> &at) {
        QVector<int> marks(count, -1);
        for (int i : at)
            marks[i] = 3;
        return marks;
    };
    QTest::newRow("empty list") << 300 << QVector<int>() << Bars();
    QTest::newRow("one frame") << 300 << QVector<int>{0} << Bars{{292, 8}};
    QTest::newRow("two frames") << 300 << QVector<int>{5, 12} << Bars{{3, 8}, {292, 8}};
    QTest::newRow("normal frames draw nothing") << 300 << QVector<int>{-1, 0, -1, -1} << Bars{{98, 8}};
    // spacing 286 / 9 = 31.78 px
    QTest::newRow("10 frames") << 300 << marked(10, {0, 4, 9}) << Bars{{3, 8}, {130, 8}, {292, 8}};
    // spacing 586 / 499 = 1.17 px: one pixel each
    QTest::newRow("500 frames") << 600 << marked(500, {0, 250, 498, 499})
                                << Bars{{3, 1}, {296, 1}, {587, 1}, {599, 1}};
    QTest::newRow("1000 frames") << 600 << marked(1000, {500}) << Bars{{296, 1}};
    // spacing 586 / 4999 = 0.12 px: neighbours share a pixel
    QTest::newRow("5000 frames") << 600 << marked(5000, {0, 2500, 2501, 4999})
                                 << Bars{{3, 1}, {296, 1}, {599, 1}};
    // negative spacing: one pixel bars at and left of x = 3, the last flush right
    QTest::newRow("narrower than 14 px") << 10 << marked(3, {0, 1, 2}) << Bars{{1, 1}, {3, 1}, {9, 1}};
}

void TestPlayer::stripBars()
{
    QFETCH(int, width);
    QFETCH(QVector<int>, marks);
    QFETCH(Bars, bars);

    CDefectsMarkView strip;
    strip.resize(width, 4);
    strip.UpdateView(marks);
    QCOMPARE(DrawnBars(strip), bars);
}

// ---------------------------------------------------------------- state machine

void TestPlayer::stateView_data()
{
    QTest::addColumn<int>("play");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<Glyphs>("glyphs");
    QTest::addColumn<QStringList>("tips");  // play/pause, preview, record
    QTest::addColumn<QStringList>("styles"); // preview, record

    const QStringList always{"FrameIndexSlider", "DefectsMarkView", "bShowGridScal", "bShowMeasureRing",
                             "bShowMeasureRuler", "CatchPicBtn"};
    const QStringList playback{"OpenBtn", "PlayPauseBtn", "StopBtn", "PreFrameBtn", "NextFrameBtn",
                               "SlowDownBtn", "FastForwardBtn", "nFrame"};
    const QStringList sampling{"SonarConnectStateFlag", "WinchConnectStateFlag", "RecordBtn", "PreviewBtn"};
    const Glyphs idle{{"PlayPauseBtn", 0xEA82}, {"PreviewBtn", 0xE649}, {"RecordBtn", 0xE7A6}};
    Glyphs playing = idle;
    playing["PlayPauseBtn"] = 0xEA81;
    Glyphs previewing = idle;
    previewing["PreviewBtn"] = 0xE714;
    Glyphs recording = previewing;
    recording["RecordBtn"] = 0xE872;

    QTest::newRow("stopped") << 0 << 0 << always + QStringList{"OpenBtn"} << "状态:停止播放" << idle
                             << QStringList{"播放", "开始扫描", "开始录制"} << QStringList{"", ""};
    QTest::newRow("playing") << 1 << 0 << always + playback << "状态:正在播放  播放速度:1.0倍" << playing
                             << QStringList{"暂停", "开始扫描", "开始录制"} << QStringList{"", ""};
    QTest::newRow("paused") << 2 << 0 << always + playback << "状态:暂停播放  播放速度:1.0倍" << idle
                            << QStringList{"播放", "开始扫描", "开始录制"} << QStringList{"", ""};
    QTest::newRow("sampling, head idle") << 3 << 0 << always + sampling << "状态:停止预览" << idle
                                         << QStringList{"播放", "开始扫描", "开始录制"} << QStringList{"", ""};
    QTest::newRow("preview") << 3 << 1 << always + sampling << "状态:扫描预览" << previewing
                             << QStringList{"播放", "停止扫描", "开始录制"} << QStringList{kRedStyle, ""};
    QTest::newRow("recording") << 3 << 2 << always + sampling + QStringList{"nFrame"} << "状态:扫描录制"
                               << recording << QStringList{"播放", "停止扫描", "停止录制"}
                               << QStringList{kRedStyle, kRedStyle};
}

void TestPlayer::stateView()
{
    QFETCH(int, play);
    QFETCH(int, sample);
    QFETCH(QStringList, shown);
    QFETCH(QString, stateText);
    QFETCH(Glyphs, glyphs);
    QFETCH(QStringList, tips);
    QFETCH(QStringList, styles);

    g_SonarDoc.m_VideoParam.nCurVideoState = play;
    g_SonarDoc.m_VideoParam.nCurSampleState = sample;
    m_main->player->UpdateState();
    m_main->player->UpdateVisible();

    const QStringList controls{"OpenBtn", "PlayPauseBtn", "StopBtn", "PreFrameBtn", "NextFrameBtn", "SlowDownBtn",
                               "FastForwardBtn", "PreviewBtn", "RecordBtn", "SonarConnectStateFlag",
                               "WinchConnectStateFlag", "bShowGridScal", "bShowMeasureRing", "bShowMeasureRuler",
                               "CatchPicBtn", "FrameIndexSlider", "DefectsMarkView", "nFrame", "strVideoName"};
    for (const QString &name : controls) {
        QWidget *w = Find<QWidget>(qPrintable(name));
        QVERIFY2(w->isHidden() != shown.contains(name), qPrintable(name));
        QVERIFY2(w->isEnabled(), qPrintable(name));
    }
    QCOMPARE(Find<QLabel>("strCurVideoState")->text(), stateText);
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it)
        QCOMPARE(Find<QAbstractButton>(qPrintable(it.key()))->text(), Glyph(it.value()));
    QCOMPARE(Find<QWidget>("PlayPauseBtn")->toolTip(), tips.at(0));
    QCOMPARE(Find<QWidget>("PreviewBtn")->toolTip(), tips.at(1));
    QCOMPARE(Find<QWidget>("RecordBtn")->toolTip(), tips.at(2));
    QCOMPARE(Find<QWidget>("PreviewBtn")->styleSheet(), styles.at(0));
    QCOMPARE(Find<QWidget>("RecordBtn")->styleSheet(), styles.at(1));
    // Before any link report the flags show links that are down, in the
    // form's own style.
    QCOMPARE(Find<QAbstractButton>("SonarConnectStateFlag")->text(), Glyph(0xE726));
    QCOMPARE(Find<QAbstractButton>("WinchConnectStateFlag")->text(), Glyph(0xE7C6));
    QCOMPARE(Find<QWidget>("SonarConnectStateFlag")->styleSheet(), QString());
    g_SonarDoc.m_VideoParam.nCurVideoState = 0;
    g_SonarDoc.m_VideoParam.nCurSampleState = 0;
}

void TestPlayer::sampleQuestions_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("files");  // recordings made by then

    const QString stopScan = QStringLiteral("正处于【扫描录制】状态，停止扫描将同时终止录制？");
    const QString start = QStringLiteral("确定要应用当前检测信息来进行数据录制吗？");
    const QString stop = QStringLiteral("设备当前正处于【扫描录制】状态，确认要停止录制吗？");
    QTest::newRow("preview on") << 0 << "PreviewBtn" << true << "" << 1 << 0;
    QTest::newRow("preview off") << 1 << "PreviewBtn" << true << "" << 0 << 0;
    QTest::newRow("stop scan while recording: no") << 2 << "PreviewBtn" << false << stopScan << 2 << 1;
    QTest::newRow("stop scan while recording: yes") << 2 << "PreviewBtn" << true << stopScan << 0 << 1;
    QTest::newRow("record from idle: no") << 0 << "RecordBtn" << false << start << 0 << 0;
    QTest::newRow("record from idle: yes") << 0 << "RecordBtn" << true << start << 2 << 1;
    QTest::newRow("record from preview: yes") << 1 << "RecordBtn" << true << start << 2 << 1;
    QTest::newRow("stop recording: no") << 2 << "RecordBtn" << false << stop << 2 << 1;
    QTest::newRow("stop recording: yes") << 2 << "RecordBtn" << true << stop << 0 << 1;
}

void TestPlayer::sampleQuestions()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(int, to);
    QFETCH(int, files);

    Devices devices;
    StartAcquisition(devices, from == 1);
    if (from == 2)
        StartRecording();
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, from);
    const int asked = Seen("question").size();
    m_operator->AnswerQuestions({answer});

    Click(qPrintable(button));

    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, to);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 3);
    QCOMPARE(Seen("question").mid(asked), question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(RecordingFiles().size(), files);
    // The head scans exactly while previewing or recording.
    QTRY_COMPARE(devices.head->ScanOn(), to != 0);
}

// The parameter panel refused the operator's edits (or could not save
// them): no recording starts under the records from before.
void TestPlayer::refusedRecordingStart()
{
    Devices devices;
    StartAcquisition(devices, true);
    m_main->saveResult = false;
    m_operator->AnswerQuestions({true});
    Click("RecordBtn");
    QCOMPARE(m_main->saves, 1);
    QCOMPARE(m_main->updates, 0);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, 1);
    QVERIFY(RecordingFiles().isEmpty());
    QCOMPARE(Find<QWidget>("RecordBtn")->toolTip(), QStringLiteral("开始录制"));

    m_main->saveResult = true;
    StartRecording();
    QCOMPARE(m_main->saves, 2);
    QCOMPARE(m_main->updates, 1);
    QCOMPARE(RecordingFiles().size(), 1);
}

// ---------------------------------------------------------------- live

void TestPlayer::liveRecording()
{
    // Counted here as the link reports turns; connected before the link
    // runs, as the main dialog connects.
    int turns = 0;
    QObject counter;
    connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, &counter, [&turns] { ++turns; });
    Devices devices;
    devices.winch.SetCounter(300000.0f);  // 12 m of cable
    StartAcquisition(devices, false);
    auto *sonarFlag = Find<QPushButton>("SonarConnectStateFlag");
    auto *winchFlag = Find<QPushButton>("WinchConnectStateFlag");
    QTRY_COMPARE_WITH_TIMEOUT(sonarFlag->text(), Glyph(0xE693), kLiveWait);
    QTRY_COMPARE_WITH_TIMEOUT(winchFlag->text(), Glyph(0xE63C), kLiveWait);
    QCOMPARE(sonarFlag->styleSheet(), QString());
    QCOMPARE(winchFlag->styleSheet(), QString());

    // The distance box follows the winch.
    QTRY_COMPARE_WITH_TIMEOUT(View()->GetVideoParam().fDistance, 12.0f, kLiveWait);
    devices.winch.SetCounter(325000.0f);
    QTRY_COMPARE_WITH_TIMEOUT(View()->GetVideoParam().fDistance, 13.0f, kLiveWait);

    // Preview: the head scans and whole turns reach the image. The link
    // reports turns only while the head scans.
    QTest::qWait(300);
    QCOMPARE(turns, 0);
    Click("PreviewBtn");
    QTRY_VERIFY_WITH_TIMEOUT(devices.head->ScanOn(), kLiveWait);
    QTRY_VERIFY_WITH_TIMEOUT(turns >= 3, kLiveWait);
    QTRY_COMPARE_WITH_TIMEOUT(View()->GetSonarFrame()->WaveBeamCount(), 180, kLiveWait);
    QCOMPARE(View()->GetSonarFrame()->WaveBeam(179)->nWaveBeamIndex, 179);
    QVERIFY(Find<QLabel>("nFrame")->isHidden());

    // The distance restarts from zero with the recording, for its very
    // first frame.
    StartRecording();
    QCOMPARE(g_SonarDoc.GetCurDistance(), 0.0f);
    // Recorded while the winch pays out 20 mm a poll, more than the 10 mm step.
    devices.winch.SetCounterStep(500.0f);
    QVERIFY(!Find<QLabel>("nFrame")->isHidden());
    WaitForRecordedFrames(15);
    devices.winch.SetCounterStep(0.0f);
    const int shown = SettledRecordedCount();
    QVERIFY(shown >= 15);
    const QStringList files = RecordingFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith("-S-W1-W2.snr"), qPrintable(files.first()));
    QCOMPARE(StoredFrames(files.first()), shown);
    CSonarFrame first;
    QVERIFY(g_SonarDoc.CopySonarFrame(0, first));
    QVERIFY2(first.fDistance < 1.0f, qPrintable(QString::number(first.fDistance)));

    StopRecording();
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 0);
    QCOMPARE(Sqlite(files.first(), "select min(nFrameIndex) || ' ' || max(nFrameIndex)"
                                   " from SonarVideo"),
             QString("1 %1").arg(shown));
    devices.winch.SetCounterStep(500.0f);
    QTest::qWait(500);
    QCOMPARE(StoredFrames(files.first()), shown);  // closed: nothing more goes in

    // The next recording is a file of its own, counted from frame 1.
    StartRecording();
    WaitForRecordedFrames(3);
    devices.winch.SetCounterStep(0.0f);
    const int second = SettledRecordedCount();
    StopRecording();
    const QStringList both = RecordingFiles();
    QCOMPARE(both.size(), 2);
    const QString next = both.at(both.indexOf(files.first()) == 0 ? 1 : 0);
    QCOMPARE(Sqlite(next, "select count(*) || ' ' || min(nFrameIndex) || ' ' || max(nFrameIndex)"
                          " from SonarVideo"),
             QString("%1 1 %1").arg(second));

    // Stopping the recording stops the head scanning too.
    QTRY_VERIFY(!devices.head->ScanOn());
    QVERIFY(m_main->player->ExitSample());
    QVERIFY(g_SonarDoc.m_SonarCtrl.isFinished());
    QVERIFY(g_SonarDoc.m_WinchCtrl.isFinished());
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 0);
    QVERIFY(Find<QWidget>("SonarConnectStateFlag")->isHidden());
}

void TestPlayer::headDropsMidRecording()
{
    Devices devices;
    StartAcquisition(devices, true);
    devices.winch.SetCounterStep(500.0f);
    StartRecording();
    WaitForRecordedFrames(5);
    auto *sonarFlag = Find<QPushButton>("SonarConnectStateFlag");
    QTRY_COMPARE_WITH_TIMEOUT(sonarFlag->text(), Glyph(0xE693), kLiveWait);

    devices.head.reset();
    QTRY_COMPARE_WITH_TIMEOUT(sonarFlag->styleSheet(), kUnlinkedStyle, kLiveWait);
    QCOMPARE(sonarFlag->text(), Glyph(0xE726));
    QCOMPARE(Find<QPushButton>("WinchConnectStateFlag")->text(), Glyph(0xE63C));
    const int shown = SettledRecordedCount();
    QCOMPARE(StoredFrames(RecordingFiles().value(0)), shown);

    // The link comes back with the head, and the recording goes on.
    QVERIFY(devices.StartHead(devices.headPort));
    QTRY_COMPARE_WITH_TIMEOUT(sonarFlag->text(), Glyph(0xE693), kLiveWait);
    QCOMPARE(sonarFlag->styleSheet(), QString());
    WaitForRecordedFrames(shown + 3);

    devices.winch.SetCounterStep(0.0f);
    const int total = SettledRecordedCount();
    StopRecording();
    QCOMPARE(StoredFrames(RecordingFiles().value(0)), total);
    QVERIFY(m_main->player->ExitSample());
    QVERIFY(g_SonarDoc.m_SonarCtrl.isFinished());
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 0);
}

// Rows the file refused while the counter went on counting: the operator
// hears of them when the recording stops.
void TestPlayer::refusedFramesToldAtStop()
{
    Devices devices;
    StartAcquisition(devices, true);
    devices.winch.SetCounterStep(500.0f);
    StartRecording();
    WaitForRecordedFrames(2);
    const QString file = RecordingFiles().value(0);
    const int taken = RecordedCount(Find<QLabel>("nFrame")) + 8;
    QCOMPARE(Sqlite(file, QString("insert into SonarVideo (nFrameIndex) values (%1), (%2), (%3)")
                              .arg(taken).arg(taken + 1).arg(taken + 2)),
             QString());
    WaitForRecordedFrames(taken + 4);
    devices.winch.SetCounterStep(0.0f);
    const int shown = SettledRecordedCount();
    QVERIFY(Seen("info").isEmpty());

    StopRecording();
    QCOMPARE(Seen("info").size(), 1);
    const QString told = Seen("info").first();
    QVERIFY2(told.startsWith(QStringLiteral("录制中有3帧未能写入记录文件")), qPrintable(told));
    QVERIFY2(told.contains(QString("Frame %1:").arg(taken + 2)) && told.contains("UNIQUE"), qPrintable(told));
    QCOMPARE(StoredFrames(file), shown);
}

// The recording's file system fills up. The operator is told at the very
// turn whose frame found no room, by a tip with the file's reason, and the
// state line says frames are not being written; the recording goes on
// trying, the stop counts what was lost as ever, and every frame the file
// took loads.
void TestPlayer::diskFullWhileRecording()
{
    const QString folder = m_dir.filePath(QStringLiteral("full"));
    FullFileSystem disk(folder);
    QVERIFY(disk.IsValid());
    qInfo("the recording's file system filled by %s", disk.Mechanism());
    g_SonarDoc.m_SysConfigParam.strVideoPath = folder;
    auto *state = Find<QLabel>("strCurVideoState");
    const QString notWritten = QStringLiteral("帧未能写入记录文件");

    // Each turn is numbered on the link's thread right after its frame was
    // stored or refused, and looked at on the GUI thread right after the
    // panel handled it. Shared, so that a turn still on its way when the
    // test ends finds it alive.
    struct Watch
    {
        QElapsedTimer clock;
        std::atomic<int> turns{0};
        std::atomic<int> firstRefusedTurn{0};
        std::atomic<qint64> refusedAtMs{-1};
        QPointer<QLabel> state;  // the rest on the GUI thread only
        qint64 toldAtMs = -1;
        int toldAtTurn = 0;
    };
    const auto watch = std::make_shared<Watch>();
    watch->clock.start();
    watch->state = state;
    const auto lookAt = [watch, notWritten](int turn) {
        const bool tip = qobject_cast<TipView *>(QApplication::activeModalWidget()) || watch->toldAtMs >= 0;
        if (watch->toldAtTurn == 0 && tip && watch->state && watch->state->text().contains(notWritten))
            watch->toldAtTurn = turn;
    };
    m_operator->OnSeen([watch](const QString &seen) {
        if (seen.startsWith(QStringLiteral("tip:")) && watch->toldAtMs < 0)
            watch->toldAtMs = watch->clock.elapsed();
    });

    Devices devices;
    StartAcquisition(devices, true);
    devices.winch.SetCounterStep(500.0f);
    StartRecording();
    // Counted from here: the file's refusals count from the recording's start.
    const QMetaObject::Connection turnWatch
        = connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, [watch, lookAt] {
              const int turn = ++watch->turns;
              if (watch->firstRefusedTurn == 0 && g_SonarDoc.m_FileSNR.GetFailedFrameCount() > 0) {
                  watch->refusedAtMs = watch->clock.elapsed();
                  watch->firstRefusedTurn = turn;
              }
              // Queued behind the panel's own handling of this turn.
              QMetaObject::invokeMethod(qApp, [lookAt, turn] { lookAt(turn); }, Qt::QueuedConnection);
          });
    const auto endWatch = qScopeGuard([turnWatch] { QObject::disconnect(turnWatch); });
    const QString file = g_SonarDoc.m_FileSNR.GetFilePath();
    WaitForRecordedFrames(3);
    QVERIFY(!state->text().contains(notWritten));
    QVERIFY(disk.Fill());
    const int storedWhenFull = StoredFrames(file);
    QVERIFY(storedWhenFull >= 3);

    QTRY_VERIFY_WITH_TIMEOUT(!Seen("tip").isEmpty(), kLiveWait);
    QCOMPARE(Seen("tip").size(), 1);
    // Told no later than the panel's handling of the turn that met the
    // first refusal (a turn on its way may already see it).
    QTRY_VERIFY(watch->toldAtTurn > 0);
    QVERIFY2(watch->toldAtTurn <= watch->firstRefusedTurn,
             qPrintable(QString("told at turn %1, first refusal at turn %2")
                            .arg(watch->toldAtTurn)
                            .arg(watch->firstRefusedTurn)));
    QVERIFY(!state->styleSheet().isEmpty());
    const QString tip = Seen("tip").first();
    static const QRegularExpression told(QStringLiteral("^记录文件写入失败，帧未被保存:\n(Frame \\d+: (.+))$"));
    const QRegularExpressionMatch toldParts = told.match(tip);
    QVERIFY2(toldParts.hasMatch(), qPrintable(tip));
    const QString reason = toldParts.captured(2);
    qInfo("told %lld ms after the turn that met the first refusal, at %d frames shown, %d in the file: \"%s\"",
          watch->toldAtMs - watch->refusedAtMs, RecordedCount(Find<QLabel>("nFrame")), StoredFrames(file),
          qPrintable(reason));

    // Every turn is tried again and counted on the state line.
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.m_FileSNR.GetFailedFrameCount() >= 3, kLiveWait);
    const QRegularExpression threeOrMore(QStringLiteral("  ([3-9]|\\d\\d+)") + notWritten);
    QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(threeOrMore), kLiveWait);
    qInfo("state line: %s", qPrintable(state->text()));
    QCOMPARE(StoredFrames(file), storedWhenFull);
    disk.Free();
    QTRY_VERIFY_WITH_TIMEOUT(StoredFrames(file) > storedWhenFull, kLiveWait);
    QCOMPARE(Seen("tip").size(), 1);

    devices.winch.SetCounterStep(0.0f);
    const int shown = SettledRecordedCount();
    const int failed = g_SonarDoc.m_FileSNR.GetFailedFrameCount();
    StopRecording();
    QCOMPARE(state->styleSheet(), QString());
    QVERIFY(!state->text().contains(notWritten));
    QCOMPARE(Seen("info").size(), 1);
    const QString atStop = Seen("info").first();
    QVERIFY2(atStop.startsWith(QStringLiteral("录制中有%1帧未能写入记录文件").arg(failed)), qPrintable(atStop));
    QVERIFY2(atStop.contains(reason), qPrintable(atStop));
    const int stored = StoredFrames(file);
    QCOMPARE(stored + failed, shown);
    qInfo("at the stop: %d frames shown, %d in the file, %d told as not written", shown, stored, failed);

    // The file holds every frame it took, those before the disk filled first.
    QVERIFY(m_main->player->ExitSample());
    OpenRecording(file);
    QCOMPARE(g_SonarDoc.m_VideoParam.nFrameCount, stored);
    for (int i = 0; i < storedWhenFull; ++i)
        QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(i)->nFrameIndex, qint64(i + 1));
}

// Acquisition left while still recording: the file is closed behind it,
// with every frame the counter showed.
void TestPlayer::leavingAcquisitionEndsRecording()
{
    Devices devices;
    StartAcquisition(devices, true);
    StartRecording();
    devices.winch.SetCounterStep(500.0f);
    WaitForRecordedFrames(3);
    devices.winch.SetCounterStep(0.0f);
    const int shown = SettledRecordedCount();
    QVERIFY(m_main->player->ExitSample());
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurSampleState, 0);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 0);
    QVERIFY(g_SonarDoc.m_SonarCtrl.isFinished());
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 0);
    QCOMPARE(StoredFrames(RecordingFiles().value(0)), shown);
}

// ---------------------------------------------------------------- playback

void TestPlayer::playback()
{
    QVERIFY(WriteRecording(Recording(), 200, {{10, 2}, {50, 11}, {199, 0}}));
    OpenRecording(Recording());
    QCOMPARE(m_main->openedFiles, 1);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 1);
    auto *slider = Find<QSlider>("FrameIndexSlider");
    QCOMPARE(slider->maximum(), 199);
    QCOMPARE(Find<QLabel>("nFrame")->text(), QStringLiteral("1/200帧"));
    QCOMPARE(View()->GetSonarFrame()->WaveBeamCount(), 64);
    auto *timer = m_main->player->findChild<QTimer *>("PlayTimer");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 600);

    // The strip marks the judged frames.
    QVector<int> marks(200, -1);
    marks[10] = 2;
    marks[50] = 11;
    marks[199] = 0;
    auto *strip = Find<CDefectsMarkView>("DefectsMarkView");
    QCOMPARE(strip->Marks(), marks);
    const double spacing = (strip->width() - 14.0) / 199.0;
    const Bars drawn = DrawnBars(*strip);
    QCOMPARE(drawn.size(), 3);
    QCOMPARE(drawn.at(0).first, int(10 * spacing + 3));
    QCOMPARE(drawn.at(1).first, int(50 * spacing + 3));
    QCOMPARE(drawn.at(2).first + drawn.at(2).second, strip->width());

    // Stepping and the slider agree, with the image and the label.
    Click("StopBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 2);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 0);
    const int changesBefore = m_main->frameChanges;
    for (int i = 0; i < 3; ++i)
        Click("NextFrameBtn");
    Click("PreFrameBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 2);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(Find<QLabel>("nFrame")->text(), QStringLiteral("3/200帧"));
    QCOMPARE(View()->GetSonarFrame()->fDistance, 0.2f);
    QVERIFY(m_main->frameChanges > changesBefore);
    slider->setValue(150);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 150);
    QCOMPARE(Find<QLabel>("nFrame")->text(), QStringLiteral("151/200帧"));
    QCOMPARE(View()->GetSonarFrame()->fDistance, 15.0f);
    QCOMPARE(View()->GetVideoParam().fDistance, 15.0f);
    Click("StopBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 2);

    // Played at the fastest speed from near the end: it wraps to frame 0
    // and pauses there.
    for (int i = 0; i < 4; ++i)
        Click("FastForwardBtn");
    QCOMPARE(timer->interval(), 120);
    slider->setValue(195);
    QList<int> shownFrames;
    connect(m_main->player, &SonarVideoPlayerDlg::sCurFrameChanged, m_main.get(),
            [&shownFrames] {
                // A step refreshes through the slider too: each frame once here.
                const int index = g_SonarDoc.m_VideoParam.nCurFrameIndex;
                if (shownFrames.isEmpty() || shownFrames.last() != index)
                    shownFrames << index;
            });
    Click("PlayPauseBtn");
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 1);
    QTRY_COMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 2);
    QCOMPARE(shownFrames, (QList<int>{196, 197, 198, 199, 0}));
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(View()->GetSonarFrame()->fDistance, 0.0f);
    QCOMPARE(Find<QWidget>("PlayPauseBtn")->toolTip(), QStringLiteral("播放"));
    QTest::qWait(400);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 0);
}

void TestPlayer::speeds_data()
{
    QTest::addColumn<int>("faster");  // negative: slower
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("speed");

    QTest::newRow("as recorded") << 0 << 600 << "1.0";
    QTest::newRow("faster 1") << 1 << 480 << "1.2";
    QTest::newRow("faster 2") << 2 << 360 << "1.4";
    QTest::newRow("faster 3") << 3 << 240 << "1.6";
    QTest::newRow("faster 4") << 4 << 120 << "1.8";
    QTest::newRow("faster beyond the limit") << 6 << 120 << "1.8";
    QTest::newRow("slower 1") << -1 << 720 << "0.8";
    QTest::newRow("slower 2") << -2 << 840 << "0.6";
    QTest::newRow("slower 3") << -3 << 960 << "0.4";
    QTest::newRow("slower 4") << -4 << 1080 << "0.2";
    QTest::newRow("slower beyond the limit") << -6 << 1080 << "0.2";
}

void TestPlayer::speeds()
{
    QFETCH(int, faster);
    QFETCH(int, interval);
    QFETCH(QString, speed);

    QVERIFY(WriteRecording(Recording(), 3));
    OpenRecording(Recording());
    for (int i = 0; i < qAbs(faster); ++i)
        Click(faster > 0 ? "FastForwardBtn" : "SlowDownBtn");
    QCOMPARE(m_main->player->findChild<QTimer *>("PlayTimer")->interval(), interval);
    QCOMPARE(Find<QLabel>("strCurVideoState")->text(), QStringLiteral("状态:正在播放  播放速度:%1倍").arg(speed));
}

void TestPlayer::shortRecordings_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("sliderMax");
    QTest::newRow("one frame") << 1 << 0;
    QTest::newRow("no frames") << 0 << 0;
}

// The first tick finds the last frame shown: playback pauses on frame 0.
void TestPlayer::shortRecordings()
{
    QFETCH(int, frames);
    QFETCH(int, sliderMax);
    QVERIFY(WriteRecording(Recording(), frames));
    OpenRecording(Recording());
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 1);
    QCOMPARE(Find<QSlider>("FrameIndexSlider")->maximum(), sliderMax);
    QTRY_COMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 2);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurFrameIndex, 0);
}

void TestPlayer::failedLoadKeepsPanel()
{
    QVERIFY(WriteRecording(Recording(), 20));
    OpenRecording(Recording());
    Find<QSlider>("FrameIndexSlider")->setValue(5);
    auto *timer = m_main->player->findChild<QTimer *>("PlayTimer");
    const int index = g_SonarDoc.m_VideoParam.nCurFrameIndex;

    const QString damaged = m_dir.filePath(QStringLiteral("damaged.snr"));
    QFile garbage(damaged);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    m_operator->AnswerQuestions({true});
    OpenRecording(damaged);

    QTRY_COMPARE(Seen("question").size(), 1);  // the loader's error
    QCOMPARE(m_main->openedFiles, 1);
    QCOMPARE(g_SonarDoc.m_VideoParam.nCurVideoState, 1);
    QCOMPARE(g_SonarDoc.m_VideoParam.strSNRFilePath, Recording());
    QCOMPARE(g_SonarDoc.m_VideoParam.nFrameCount, 20);
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 20);
    QCOMPARE(Find<QSlider>("FrameIndexSlider")->maximum(), 19);
    QVERIFY(g_SonarDoc.m_VideoParam.nCurFrameIndex >= index);
    QVERIFY(timer->isActive());

    // A cancelled file dialog does nothing either.
    m_operator->ChooseFiles({QString()});
    Click("OpenBtn");
    QCOMPARE(m_main->openedFiles, 1);
}

// ---------------------------------------------------------------- contour, snapshot, switches

void TestPlayer::wallContourSaves_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("written back") << true;
    QTest::newRow("recording gone") << false;
}

void TestPlayer::wallContourSaves()
{
    QFETCH(bool, fileThere);
    QVERIFY(WriteRecording(Recording(), 4));
    OpenRecording(Recording());
    Click("PlayPauseBtn");
    Click("NextFrameBtn");

    // The contour edited in the image goes into the frame shown.
    CSonarFrame *edited = View()->GetSonarFrame();
    edited->m_wallContourParam.vecWallContour.fill(33, edited->WaveBeamCount());
    edited->m_wallContourParam.ptCenterCustom = QPoint(7, 21);
    m_main->player->SaveWallContourEdit();
    CSonarFrame *shown = g_SonarDoc.m_SonarVideo.SonarFrame(1);
    QCOMPARE(shown->m_wallContourParam.vecWallContour, edited->m_wallContourParam.vecWallContour);
    QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(2)->m_wallContourParam.ptCenterCustom == QPoint(7, 21), false);

    // Its centre goes into every frame, and into the file when it is there.
    if (!fileThere)
        QVERIFY(QFile::remove(Recording()));
    m_main->player->SaveWallContourEditToAllFrame();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(i)->m_wallContourParam.ptCenterCustom, QPoint(7, 21));
    if (fileThere) {
        QCOMPARE(Seen("tip"), QStringList{QStringLiteral("已成功应用当前管壁轮廓到所有帧")});
        QVERIFY(Seen("info").isEmpty());
        QCOMPARE(Sqlite(Recording(), "select count(*) from SonarVideo where strWallContour like '%>7<%'"),
                 QString("4"));
    } else {
        QVERIFY(Seen("tip").isEmpty());
        QCOMPARE(Seen("info").size(), 1);
        QVERIFY2(Seen("info").first().startsWith(QStringLiteral("管壁轮廓未能写入记录文件")),
                 qPrintable(Seen("info").first()));
        QVERIFY(!QFile::exists(Recording()));
    }
}

void TestPlayer::snapshot_data()
{
    QTest::addColumn<QString>("name");  // typed in the save dialog; empty: cancelled
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("told");
    QTest::newRow("saved") << "W1-W2-Frame1.png" << true << false;
    // No suffix names no picture format: nothing can be written.
    QTest::newRow("no picture suffix") << "W1-W2-Frame1" << false << true;
    QTest::newRow("cancelled") << "" << false << false;
}

void TestPlayer::snapshot()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QFETCH(bool, told);
    QVERIFY(WriteRecording(Recording(), 2));
    OpenRecording(Recording());
    Click("PlayPauseBtn");
    const QString path = name.isEmpty() ? QString() : m_dir.filePath(name);
    m_operator->ChooseFiles({path});
    Click("CatchPicBtn");

    // The dialog offered the snapshot name in the recording's folder.
    QCOMPARE(g_SonarDoc.GetCatchPicPathName(), m_dir.filePath("W1-W2-Frame1.png"));
    QCOMPARE(Seen("file").value(1), QDir(m_dir.path()).absolutePath());
    QCOMPARE(!path.isEmpty() && QFile::exists(path), saved);
    QCOMPARE(Seen("info").size(), told ? 1 : 0);
    if (saved)
        QCOMPARE(QImage(path).size(), View()->size());
    QFile::remove(path);
}

void TestPlayer::measuringSwitches_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("grid") << "bShowGridScal";
    QTest::newRow("ring") << "bShowMeasureRing";
    QTest::newRow("ruler") << "bShowMeasureRuler";
}

void TestPlayer::measuringSwitches()
{
    QFETCH(QString, button);
    auto state = [&](const SonarVideoParam &p) {
        return button == "bShowGridScal" ? p.bShowGridScal
                                         : (button == "bShowMeasureRing" ? p.bShowMeasureRing : p.bShowMeasureRuler);
    };
    QCOMPARE(Find<QWidget>(qPrintable(button))->styleSheet(), QString());
    Click(qPrintable(button));
    QVERIFY(state(g_SonarDoc.m_VideoParam));
    QVERIFY(state(View()->GetVideoParam()));
    QCOMPARE(Find<QWidget>(qPrintable(button))->styleSheet(), kRedStyle);
    Click(qPrintable(button));
    QVERIFY(!state(View()->GetVideoParam()));
    QCOMPARE(Find<QWidget>(qPrintable(button))->styleSheet(), QString());
}

int main(int argc, char *argv[])
{
    // Before Qt starts a thread of its own.
    FullFileSystem::EnterPrivateMountNamespace();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_player.moc"
