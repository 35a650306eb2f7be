// The station as the operator uses it: the real main dialog, its buttons
// clicked, its sliders moved, its key chords pressed and its boxes answered,
// live against the fake devices program on loopback, recordings checked in
// the file with sqlite3 and the scan commands in the bytes the fake head
// logged. Also the start-up, run as the program runs it, and keeping the
// machine awake, against D-Bus daemons of the test's own.
#include "CFileSNR.h"
#include "CReportValueDictionary.h"
#include "CSonarModelDoc.h"
#include "CSonarVideoView.h"
#include "FakeDevicesProgram.h"
#include "FakeLogind.h"
#include "FakeScreenSaver.h"
#include "KeepAwake.h"
#include "KeepGLDriverLoaded.h"
#include "NodeSoapPeer.h"
#include "PrivateBus.h"
#include "QDrawMudImages.h"
#include "QuickLinkTimings.h"
#include "RecordingFixture.h"
#include "SettingsFile.h"
#include "StationOperator.h"
#include "StationTest.h"
#include "TypeText.h"
#include "SyntheticFrame.h"
#include "UploadServiceAddress.h"
#include "VelmoraMainDlg.h"
#include "CDefectsMarkView.h"
#include "qcustomplot.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

using namespace StationTest;

namespace {

const QString kAppTitle = QStringLiteral("ZEK-SNR 管道声纳检测系统-V1.0.220705");

// The links and the report log a great deal; debug lines show only with
// STATION_DEBUG set. Lines from the links' threads go straight to standard
// error, past QtTest's logger, which is not made for other threads. Lines
// of the keep-awake are kept for the tests that count them.
QtMessageHandler g_testLogger = nullptr;
std::mutex g_logLock;
QStringList g_keepAwakeLines;

void Log(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("keep-awake:"))) {
        std::lock_guard<std::mutex> hold(g_logLock);
        g_keepAwakeLines << text;
    }
    if (type == QtDebugMsg && !qEnvironmentVariableIsSet("STATION_DEBUG"))
        return;
    if (QThread::currentThread() == qApp->thread()) {
        g_testLogger(type, context, text);
        return;
    }
    std::lock_guard<std::mutex> hold(g_logLock);
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

QStringList KeepAwakeLines()
{
    std::lock_guard<std::mutex> hold(g_logLock);
    return g_keepAwakeLines;
}

// The 17 bytes the head is sent for these settings.
QByteArray ScanCommand(bool scanOn, qint32 range, int pulse, int gain)
{
    QByteArray c(17, '\0');
    c[0] = 'S';
    c[1] = 17;
    c[8] = char(scanOn ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        c[9 + i] = char((range >> (8 * i)) & 0xff);
    c[13] = char(pulse);
    c[14] = char(gain);
    c[16] = 'E';
    return c;
}

int Rows(const QString &snr)
{
    return RecordingFixture::Sqlite(snr, QStringLiteral("select count(*) from SonarVideo")).toInt();
}

// The tested length the recording's pipeline row was written with.
QString StoredTestLength(const QString &snr)
{
    const QString row = RecordingFixture::Sqlite(snr, QStringLiteral("select strParam from PipelineParam"));
    return QRegularExpression(QStringLiteral("<fTestLen>([^<]*)</fTestLen>")).match(row).captured(1);
}

// The length the recording's own frames span, read from their rows: the
// greatest distance less the smallest.
double FramesSpan(const QString &snr)
{
    const QString rows = RecordingFixture::Sqlite(snr, QStringLiteral("select strFrameParam from SonarVideo"));
    QList<double> distances;
    auto it = QRegularExpression(QStringLiteral("<fDistance>([^<]*)</fDistance>")).globalMatch(rows);
    while (it.hasNext())
        distances << it.next().captured(1).toDouble();
    if (distances.isEmpty())
        return -1.0;
    return *std::max_element(distances.begin(), distances.end())
           - *std::min_element(distances.begin(), distances.end());
}

// The well's defect list as the recording's pipeline row holds it, read
// with the sqlite3 shell: the text between its tags.
QString StoredWellDefects(const QString &snr, const QString &well)
{
    const QString row = RecordingFixture::Sqlite(snr, QStringLiteral("select strParam from PipelineParam"));
    return QRegularExpression(QStringLiteral("<%1_strListDefect>([^<]*)</%1_strListDefect>").arg(well))
        .match(row)
        .captured(1);
}

} // namespace

class TestStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startup_data();
    void startup();
    void recordingPastFileSizeLimit();
    void defaultsOfANewSettingsFile_data();
    void defaultsOfANewSettingsFile();
    void formAtStart();
    void scanControls_data();
    void scanControls();
    void storedControlsTheSlidersCannotShow_data();
    void storedControlsTheSlidersCannotShow();
    void startDistance_data();
    void startDistance();
    void stopAcquisition_data();
    void stopAcquisition();
    void acquisitionKeepsPanelEdits();
    void wellDefectsFollowTheOpenRecording();
    void recordingNeedsSavedParameters();
    void endToEnd();
    void eachRecordingItsOwnTestedLength();
    void returnPressesNoButton_data();
    void returnPressesNoButton();
    void firstSurveyMeasuresSediment();
    void keyChords_data();
    void keyChords();
    void chordStaysArmed();
    void chordNeedsCtrlOnTheKey();
    void mergeRefreshesViews();
    void enteredDiameterMeasuresShownFrame();
    void distancesKeptThroughEdits_data();
    void distancesKeptThroughEdits();
    void commandButtons_data();
    void commandButtons();
    void report_data();
    void report();
    void settings_data();
    void settings();
    void closing_data();
    void closing();
    void keepAwake_data();
    void keepAwake();

private:
    template <typename T>
    T *Find(const char *name) const
    {
        return StationTest::Find<T>(m_dlg.get(), name);
    }
    void Click(const char *name) { StationTest::Click(m_dlg.get(), name); }
    QString Recording(const QString &name) const { return m_dir.filePath(name); }
    // A recording written in code, in place of any earlier one of the name.
    QString NewRecording(const QString &name, const QVector<float> &distances) const;
    QStringList RecordingsMade() const;
    void ShowParameterPage();
    QString PanelCell(const char *table, int row, int column) const;
    void EditPanelCell(const char *table, int row, int column, const QString &text);
    void TypeInto(const char *spinBox, const QString &text);
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers);
    void PressChord(Qt::Key key);
    void PressWithCtrlHeld(Qt::Key key);
    void ReleaseCtrl();

    void StartAcquisition();
    void StartPreview();
    void StartRecording();
    void StopRecording();
    void EnterSampleState(int sample);
    void OpenRecording(const QString &path);
    void MergeInto(const QString &second);
    void CheckShownDistances(const QVector<float> &shown);
    bool HeadIsSent(const QByteArray &command);
    // How the station ended, started in a folder of its own.
    struct Launch
    {
        QString out;
        QString err;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
    };
    bool RunLauncher(const QString &folder, const QByteArray &action, Launch &launch,
                     const QProcessEnvironment &extra = QProcessEnvironment());

    QTemporaryDir m_dir;
    FakeDevicesProgram m_devices;
    std::unique_ptr<VelmoraMainDlg> m_dlg;
    std::unique_ptr<StationOperator> m_operator;
};

void TestStation::initTestCase()
{
    g_testLogger = qInstallMessageHandler(Log);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
    // Ten turns a second of 180 beams; the cable pays out 2 cm per answer.
    QVERIFY(m_devices.Start({QStringLiteral("--beams"), QStringLiteral("180"), QStringLiteral("--samples"),
                             QStringLiteral("300"), QStringLiteral("--rate"), QStringLiteral("1800"),
                             QStringLiteral("--step"), QStringLiteral("500")}));
    m_devices.PointLinks();
    // The product's link clock, shortened so a test sees the head in a second.
    g_SonarDoc.m_SonarCtrl.SetTimings(QuickLinkTimings(1000, 500));
    g_SonarDoc.m_WinchCtrl.SetTimings(QuickLinkTimings(1000, 500));
}

void TestStation::cleanupTestCase()
{
    m_devices.Quit();
    QFile::remove(ConfigFile());
    QFile::remove(ParamFile());
}

void TestStation::init()
{
    g_SonarDoc.SetVideoState(Stopped);
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_ControlParam.SetDefault();
    g_SonarDoc.m_ControlParam.fZeroDistance = 0.0f;
    SonarSysConfigParam &system = g_SonarDoc.m_SysConfigParam;
    system.SetDefault();
    system.strVideoPath = m_dir.path();
    system.nStepDistanceToRecord = 0;
    SonarVideoParam &display = Display();
    display.strVideoPath = m_dir.path();
    display.fSpeedFactor = 1.0f;
    display.bShowProbeStateInfo = true;
    display.nAlarmAngle = 0;
    g_SonarDoc.m_ProjectParam.SetDefault();
    g_SonarDoc.m_ProjectParam.strProjectName = QStringLiteral("P1");
    g_SonarDoc.m_ProjectParam.strTestSite = QStringLiteral("S1");
    g_SonarDoc.m_PipelineParam.SetDefault();
    g_SonarDoc.m_PipelineParam.startWell.strID = QStringLiteral("W1");
    g_SonarDoc.m_PipelineParam.endWell.strID = QStringLiteral("W2");
    g_SonarDoc.SonarIOCtrlChanged();
    QFile::remove(ConfigFile());
    QFile::remove(ParamFile());

    m_operator = std::make_unique<StationOperator>();
    m_dlg = std::make_unique<VelmoraMainDlg>();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void TestStation::cleanup()
{
    if (Display().nCurVideoState == Sampling) {
        m_operator->answers = {true, true};
        if (Display().nCurSampleState == 2)
            StopRecording();
        if (Display().nCurSampleState == 1)
            Click("PreviewBtn");
        Click("SampleDataBtn");
    }
    m_dlg.reset();
    m_operator.reset();
    QDir(m_dir.filePath(QStringLiteral("P1"))).removeRecursively();
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/VELMAR_CONFIG.INI")).removeRecursively();
}

// ---------------------------------------------------------------- helpers

QString TestStation::NewRecording(const QString &name, const QVector<float> &distances) const
{
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    if (!RecordingFixture::Write(path, distances))
        qWarning("recording %s not written", qPrintable(path));
    return path;
}

QStringList TestStation::RecordingsMade() const
{
    QStringList paths;
    const QDir work(m_dir.filePath(QStringLiteral("P1")));
    for (const QString &name : work.entryList({QStringLiteral("*.snr")}, QDir::Files, QDir::Name))
        paths << work.filePath(name);
    return paths;
}

void TestStation::ShowParameterPage()
{
    QTabBar *tabs = Find<QTabWidget>("tabWidget_2")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(Find<QTabWidget>("tabWidget_2")->currentIndex(), 0);
}

QString TestStation::PanelCell(const char *table, int row, int column) const
{
    const QAbstractItemModel *model = Find<QTableView>(table)->model();
    return model->data(model->index(row, column)).toString();
}

// What an editor of the cell hands the model when the operator leaves it.
void TestStation::EditPanelCell(const char *table, int row, int column, const QString &text)
{
    QAbstractItemModel *model = Find<QTableView>(table)->model();
    QVERIFY(model->setData(model->index(row, column), text, Qt::EditRole));
}

void TestStation::TypeInto(const char *spinBox, const QString &text)
{
    auto *box = Find<QAbstractSpinBox>(spinBox);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// One key event to the dialog itself. (QTest's key functions press the
// modifier keys again before the key, which would arm a chord anew.)
void TestStation::SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(m_dlg.get(), &event);
}

// Ctrl, then the key, to the dialog itself; Ctrl stays down.
void TestStation::PressChord(Qt::Key key)
{
    SendKey(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    PressWithCtrlHeld(key);
}

void TestStation::PressWithCtrlHeld(Qt::Key key)
{
    SendKey(QEvent::KeyPress, key, Qt::ControlModifier);
    SendKey(QEvent::KeyRelease, key, Qt::ControlModifier);
}

void TestStation::ReleaseCtrl()
{
    SendKey(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

void TestStation::StartAcquisition()
{
    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Sampling));
}

void TestStation::StartPreview()
{
    Click("PreviewBtn");
    QCOMPARE(Display().nCurSampleState, 1);
}

void TestStation::StartRecording()
{
    m_operator->answers << true;
    Click("RecordBtn");
    QCOMPARE(Display().nCurSampleState, 2);
}

void TestStation::StopRecording()
{
    m_operator->answers << true;
    Click("RecordBtn");
    QCOMPARE(Display().nCurSampleState, 0);
}

void TestStation::EnterSampleState(int sample)
{
    StartAcquisition();
    if (sample == 1)
        StartPreview();
    if (sample == 2)
        StartRecording();
}

void TestStation::OpenRecording(const QString &path)
{
    m_operator->files << path;
    Click("OpenFileBtn");
    QTRY_COMPARE(Display().nCurVideoState, int(Playing));
}

bool TestStation::HeadIsSent(const QByteArray &command)
{
    const QList<QByteArray> sent = m_devices.SonarCommands();
    return !sent.isEmpty() && sent.last() == command;
}

// ---------------------------------------------------------------- start-up

void TestStation::startup_data()
{
    QTest::addColumn<int>("language");  // -1: no configuration file
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("radiusLabel");
    QTest::addColumn<bool>("english");

    QTest::newRow("no settings files, closed") << -1 << QByteArray("close") << 0 << "110mm" << false;
    QTest::newRow("English") << 1 << QByteArray("3") << 3 << "1532 mm" << true;
    QTest::newRow("language 0") << 0 << QByteArray("0") << 0 << "1532mm" << false;
    QTest::newRow("language 2") << 2 << QByteArray("5") << 5 << "1532mm" << false;
}

// The program's start-up with the settings files beside it: the launcher
// is the station's own start-up with a look at the window. Language 1 is
// English, with Qt's own texts as Qt has them; any other is the station's
// Chinese, with Qt's own texts in Chinese too.
void TestStation::startup()
{
    QFETCH(int, language);
    QFETCH(QByteArray, action);
    QFETCH(int, exitCode);
    QFETCH(QString, radiusLabel);
    QFETCH(bool, english);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("VELMAR_CONFIG.INI"));
    if (language >= 0) {
        SonarSysConfigParam system;
        system.nLanguage = language;
        SonarControlParam control;
        control.SetScanRadiusLevel(7);
        QVERIFY(SettingsFile::Write(config, QStringLiteral("ZEK_CONFIG"), [&](QDomDocument &doc, QDomElement &root) {
            system.SaveToXml(doc, root);
            control.SaveToXml(doc, root);
        }));
    }
    Launch launch;
    QVERIFY(RunLauncher(folder.path(), action, launch));
    const QString &out = launch.out;
    const QString &err = launch.err;

    QCOMPARE(launch.status, QProcess::NormalExit);
    QCOMPARE(launch.code, exitCode);
    QVERIFY2(out.contains(QStringLiteral("maximized=1\n")), qPrintable(out));
    const QString title = english ? QStringLiteral("ZEK-SNR Pipe Sonar Inspection System-V1.0.220705") : kAppTitle;
    QVERIFY2(out.contains(QStringLiteral("title=") + title + QLatin1Char('\n')), qPrintable(out));
    QVERIFY(out.contains(english ? QStringLiteral("caption=Start Acquisition\n") : QStringLiteral("caption=数据采集\n")));
    QVERIFY(out.contains(QStringLiteral("radiusLabel=") + radiusLabel + QLatin1Char('\n')));
    QVERIFY(out.contains(QStringLiteral("pulse=1\ngain=210\nvelocity=1500\n")));
    QVERIFY2(out.contains(english ? QStringLiteral("qtCancel=Cancel\n") : QStringLiteral("qtCancel=取消\n")), qPrintable(out));
    QCOMPARE(err.contains(QStringLiteral("SetLanguage:")), english);
    if (english)
        QVERIFY2(err.contains(QRegularExpression(QStringLiteral("SetLanguage: \".*English.qm\" true"))), qPrintable(err));
    // Closing saves the settings, and so creates the files.
    QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("Velmat_DectionParam.INI"))), action == "close");
    QCOMPARE(QFile::exists(config), action == "close" || language >= 0);
}

// Started from a shell with a file-size limit (ulimit -f): the first write
// that would take the recording past it fails as on a full disk. The
// station names the frame the file refused as soon as it meets it, goes on
// recording, and counts the lost frames at the stop; the frames written
// before stay in the file.
void TestStation::recordingPastFileSizeLimit()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SonarSysConfigParam system;
    system.strVideoPath = folder.path();
    system.nStepDistanceToRecord = 0;
    QVERIFY(SettingsFile::Write(folder.filePath(QStringLiteral("VELMAR_CONFIG.INI")), QStringLiteral("ZEK_CONFIG"),
                                [&](QDomDocument &doc, QDomElement &root) { system.SaveToXml(doc, root); }));
    SonarProjectParam project;
    project.strProjectName = QStringLiteral("P1");
    project.strTestSite = QStringLiteral("S1");
    SonarPipelineParam pipeline;
    pipeline.startWell.strID = QStringLiteral("W1");
    pipeline.endWell.strID = QStringLiteral("W2");
    QVERIFY(SettingsFile::Write(folder.filePath(QStringLiteral("Velmat_DectionParam.INI")),
                                QStringLiteral("ZEK_DectionParam"), [&](QDomDocument &doc, QDomElement &root) {
                                    project.SaveToXml(doc, root);
                                    pipeline.SaveToXml(doc, root);
                                }));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("ARDVANE_SONAR_ADDR"), QStringLiteral("127.0.0.1:%1").arg(m_devices.SonarPort()));
    extra.insert(QStringLiteral("ARDVANE_WINCH_ADDR"), QStringLiteral("127.0.0.1:%1").arg(m_devices.WinchPort()));
    // A few frames of 180 beams of 300 samples.
    extra.insert(QStringLiteral("STATION_LAUNCHER_FILE_LIMIT"), QStringLiteral("1500000"));
    Launch launch;
    QVERIFY(RunLauncher(folder.path(), "record", launch, extra));
    qInfo("%s", qPrintable(launch.out.section(QStringLiteral("qtCancel="), 1).section(QLatin1Char('\n'), 1)));

    QVERIFY2(launch.status == QProcess::NormalExit && launch.code == 0,
             qPrintable(QStringLiteral("status %1, code %2\n%3").arg(launch.status).arg(launch.code).arg(launch.err.right(2000))));
    const QRegularExpressionMatch told
        = QRegularExpression(QStringLiteral("\ntip=记录文件写入失败，帧未被保存:\nFrame (\\d+): ([^\n]+)\n")).match(launch.out);
    QVERIFY2(told.hasMatch(), qPrintable(launch.out));
    const int refused = told.captured(1).toInt();
    QVERIFY(launch.out.contains(QStringLiteral("\nwentOn=1\n")));
    // How soon, counted in the frames the link thread had refused when the
    // tip showed, is the player's test of a full disk; here the count is
    // only logged (it grows on a slow build).
    QVERIFY2(launch.out.contains(QRegularExpression(QStringLiteral("\nfailedWhenTold=[1-9]"))), qPrintable(launch.out));
    QVERIFY2(launch.out.contains(QRegularExpression(QStringLiteral("\natStop=录制中有\\d+帧未能写入记录文件"))),
             qPrintable(launch.out));

    const QStringList made = QDir(folder.filePath(QStringLiteral("P1"))).entryList({QStringLiteral("*.snr")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    const QString snr = folder.filePath(QStringLiteral("P1/") + made.first());
    const int rows = Rows(snr);
    QVERIFY2(rows >= 1 && QFileInfo(snr).size() <= 1500000, qPrintable(QString::number(rows)));
    // The frames before the limit are all there; the one named is one the
    // file refused by the time the tip showed.
    QCOMPARE(RecordingFixture::Sqlite(snr, QStringLiteral("select min(nFrameIndex), max(nFrameIndex) from SonarVideo")),
             QStringLiteral("1|%1").arg(rows));
    const int failedWhenTold
        = QRegularExpression(QStringLiteral("\nfailedWhenTold=(\\d+)\n")).match(launch.out).captured(1).toInt();
    QVERIFY2(refused > rows && refused <= rows + failedWhenTold,
             qPrintable(QStringLiteral("frame %1 named, %2 in the file").arg(refused).arg(rows)));
}

void TestStation::defaultsOfANewSettingsFile_data()
{
    QTest::addColumn<bool>("createdInChinese");
    QTest::addColumn<QString>("pipeType");
    QTest::addColumn<QString>("pipeTypes");

    QTest::newRow("created in English") << false << "Storm sewer" << "Storm sewer,Foul sewer,Combined sewer";
    QTest::newRow("created in Chinese, then English")
        << true << QStringLiteral("雨水管道") << QStringLiteral("雨水管道,污水管道,雨污合流管道");
}

// Text defaults (the pipeline's, the option lists) come out English when a
// settings file is first created in English; once a file holds them they
// are the operator's, and a later change of language leaves them.
void TestStation::defaultsOfANewSettingsFile()
{
    QFETCH(bool, createdInChinese);
    QFETCH(QString, pipeType);
    QFETCH(QString, pipeTypes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("VELMAR_CONFIG.INI"));
    const QString params = folder.filePath(QStringLiteral("Velmat_DectionParam.INI"));
    if (createdInChinese) {
        SonarSysConfigParam system;
        system.nLanguage = 1;
        QVERIFY(SettingsFile::Write(config, QStringLiteral("ZEK_CONFIG"),
                                    [&](QDomDocument &doc, QDomElement &root) { system.SaveToXml(doc, root); }));
        const SonarProjectParam project;
        const SonarPipelineParam pipeline;
        QVERIFY(SettingsFile::Write(params, QStringLiteral("ZEK_DectionParam"), [&](QDomDocument &doc, QDomElement &root) {
            project.SaveToXml(doc, root);
            pipeline.SaveToXml(doc, root);
        }));
    } else {
        // What the operator writes to start a new station in English.
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ZEK_CONFIG><SonarSysConfigParam>"
                   "<nLanguage>1</nLanguage></SonarSysConfigParam></ZEK_CONFIG>\n");
    }
    Launch launch;
    QVERIFY(RunLauncher(folder.path(), "close", launch));
    QCOMPARE(launch.status, QProcess::NormalExit);
    QVERIFY(launch.out.contains(QStringLiteral("caption=Start Acquisition\n")));

    QDomDocument doc;
    QDomElement root;
    QCOMPARE(SettingsFile::Read(params, QStringLiteral("ZEK_DectionParam"), doc, root), SettingsFile::ReadOk);
    SonarPipelineParam pipeline;
    QVERIFY(pipeline.LoadFromXml(root));
    QCOMPARE(pipeline.strPipeType, pipeType);
    QCOMPARE(SettingsFile::Read(config, QStringLiteral("ZEK_CONFIG"), doc, root), SettingsFile::ReadOk);
    SonarSysConfigParam system;
    QVERIFY(system.LoadFromXml(root));
    QCOMPARE(system.nLanguage, 1);
    QCOMPARE(system.strListPipeType.join(QLatin1Char(',')), pipeTypes);
}

// Copies the launcher beside the settings files in folder, runs it and
// gives what it printed and how it ended; false when it did not run.
bool TestStation::RunLauncher(const QString &folder, const QByteArray &action, Launch &launch,
                              const QProcessEnvironment &extra)
{
    const QString program = QDir(folder).filePath(QStringLiteral("Ardvane"));
    if (!QFile::copy(QStringLiteral(STATION_LAUNCHER), program))
        return false;
    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("STATION_LAUNCHER_ACTION"), QString::fromLatin1(action));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(extra);
    station.setProcessEnvironment(env);
    station.start(program, QStringList());
    if (!station.waitForFinished(60000))
        return false;
    launch.out = QString::fromUtf8(station.readAllStandardOutput());
    launch.err = QString::fromUtf8(station.readAllStandardError());
    launch.status = station.exitStatus();
    launch.code = station.exitCode();
    return true;
}

// ---------------------------------------------------------------- the form

void TestStation::formAtStart()
{
    QCOMPARE(m_dlg->windowTitle(), kAppTitle);
    QVERIFY(m_dlg->windowFlags() & Qt::WindowMinMaxButtonsHint);
    QVERIFY(m_dlg->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(Find<QPushButton>("SampleDataBtn")->text(), QStringLiteral("数据采集"));

    const QSlider *radius = Find<QSlider>("ScanRadiusSlider");
    const QSlider *pulse = Find<QSlider>("PulseWidthSlider");
    const QSlider *gain = Find<QSlider>("SignalGainSlider");
    QCOMPARE(QList<int>({radius->minimum(), radius->maximum(), radius->pageStep(), radius->value()}),
             QList<int>({0, 11, 1, 0}));
    QCOMPARE(QList<int>({pulse->minimum(), pulse->maximum(), pulse->pageStep(), pulse->value()}),
             QList<int>({1, 5, 1, 1}));
    QCOMPARE(QList<int>({gain->minimum(), gain->maximum(), gain->pageStep(), gain->value()}),
             QList<int>({140, 255, 5, 210}));
    QCOMPARE(Find<QLabel>("ScanRadiusLabel")->text(), QStringLiteral("110mm"));
    QCOMPARE(Find<QLabel>("PulseWidthLabel")->text(), QStringLiteral("4us"));
    QCOMPARE(Find<QLabel>("SignalGainLabel")->text(), QStringLiteral("210"));
    QCOMPARE(Find<QSpinBox>("nSonicVelocity")->value(), 1500);
    QCOMPARE(Find<QDoubleSpinBox>("fStartDistance")->value(), 0.0);
    QVERIFY(Find<QCheckBox>("bShowProbeStateInfo")->isChecked());

    QVERIFY(!Find<QWidget>("tabScanParamConfigWidget")->isEnabled());
    QCOMPARE(Find<QTabWidget>("tabWidget_2")->currentIndex(), 1);
    QCOMPARE(Find<QTabWidget>("tabWidget")->currentIndex(), 1);
    for (const char *button : {"OpenFileBtn", "GenerateReportBtn", "GenerateVideoBtn", "Show3DBtn"})
        QVERIFY2(Find<QPushButton>(button)->isEnabled(), button);
    // The head would be told the defaults, scan off.
    QCOMPARE(g_SonarDoc.m_SonarCtrl.ScanCommand(), ScanCommand(false, 220, 4, 210));
    // The parameter panel shows the document's records.
    QCOMPARE(PanelCell("ProjectParamTableView", 4, 1), QStringLiteral("P1"));
    QCOMPARE(PanelCell("PipelineParamTableView", 0, 0), QStringLiteral("W1"));
}

void TestStation::scanControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");

    QTest::newRow("range level 1") << "ScanRadiusSlider" << "1" << 440 << 4 << 210 << 1500 << "ScanRadiusLabel" << "220mm";
    QTest::newRow("range level 7") << "ScanRadiusSlider" << "7" << 3064 << 4 << 210 << 1500 << "ScanRadiusLabel"
                                   << "1532mm";
    QTest::newRow("range level 11") << "ScanRadiusSlider" << "11" << 12000 << 4 << 210 << 1500 << "ScanRadiusLabel"
                                    << "6000mm";
    QTest::newRow("pulse 2") << "PulseWidthSlider" << "2" << 220 << 8 << 210 << 1500 << "PulseWidthLabel" << "8us";
    QTest::newRow("pulse 5") << "PulseWidthSlider" << "5" << 220 << 20 << 210 << 1500 << "PulseWidthLabel" << "20us";
    QTest::newRow("gain 140") << "SignalGainSlider" << "140" << 220 << 4 << 140 << 1500 << "SignalGainLabel" << "140";
    QTest::newRow("gain 255") << "SignalGainSlider" << "255" << 220 << 4 << 255 << 1500 << "SignalGainLabel" << "255";
    QTest::newRow("sound velocity") << "nSonicVelocity" << "1450" << 220 << 4 << 210 << 1450 << "ScanRadiusLabel"
                                    << "110mm";
}

// Each control while acquiring (its page is enabled only then): the
// document, the value label and the command the head gets next.
void TestStation::scanControls()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, range);
    QFETCH(int, pulse);
    QFETCH(int, gain);
    QFETCH(int, velocity);
    QFETCH(QString, label);
    QFETCH(QString, shown);

    StartAcquisition();
    QVERIFY(Find<QWidget>("tabScanParamConfigWidget")->isEnabled());
    const QByteArray name = control.toLatin1();
    if (auto *slider = m_dlg->findChild<QSlider *>(control))
        slider->setValue(value.toInt());  // as a drag does, tracking on
    else
        TypeInto(name.constData(), value);

    const SonarControlParam &c = g_SonarDoc.m_ControlParam;
    QCOMPARE(QList<int>({c.nScanRadius, c.nPulseWidth, c.nSignalGain, c.nSonicVelocity}),
             QList<int>({range, pulse, gain, velocity}));
    QCOMPARE(Display().nScanRadius, range);
    QCOMPARE(Find<QLabel>(label.toLatin1().constData())->text(), shown);
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(false, range, pulse, gain)), kLiveWait);
}

void TestStation::storedControlsTheSlidersCannotShow_data()
{
    QTest::addColumn<int>("storedPulse");
    QTest::addColumn<int>("storedGain");
    QTest::addColumn<int>("pulse");
    QTest::addColumn<int>("gain");
    QTest::newRow("negative pulse width") << -5 << 210 << 4 << 210;
    QTest::newRow("pulse width between steps") << 6 << 210 << 4 << 210;
    QTest::newRow("pulse width past the last step") << 100 << 210 << 20 << 210;
    QTest::newRow("gain below the slider") << 4 << 100 << 4 << 140;
    QTest::newRow("gain past the slider") << 4 << 99999 << 4 << 255;
}

// Settings read from the file that no slider position stands for become
// the sliders' before the head hears them.
void TestStation::storedControlsTheSlidersCannotShow()
{
    QFETCH(int, storedPulse);
    QFETCH(int, storedGain);
    QFETCH(int, pulse);
    QFETCH(int, gain);
    // As read from the settings file at start-up.
    m_dlg.reset();
    g_SonarDoc.m_ControlParam.nPulseWidth = storedPulse;
    g_SonarDoc.m_ControlParam.nSignalGain = storedGain;
    m_dlg = std::make_unique<VelmoraMainDlg>();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));

    QCOMPARE(g_SonarDoc.m_ControlParam.nPulseWidth, pulse);
    QCOMPARE(g_SonarDoc.m_ControlParam.nSignalGain, gain);
    QCOMPARE(Find<QLabel>("PulseWidthLabel")->text(), QStringLiteral("%1us").arg(pulse));
    QCOMPARE(Find<QLabel>("SignalGainLabel")->text(), QString::number(gain));
    StartAcquisition();
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(false, 220, pulse, gain)), kLiveWait);
}

void TestStation::startDistance_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("taken");

    QTest::newRow("set, head idle") << 0 << "SetStartDistanceBtn" << true;
    QTest::newRow("clear, head idle") << 0 << "ClearStartDistanceBtn" << true;
    QTest::newRow("set, preview") << 1 << "SetStartDistanceBtn" << true;
    QTest::newRow("clear, preview") << 1 << "ClearStartDistanceBtn" << true;
    QTest::newRow("set, recording") << 2 << "SetStartDistanceBtn" << false;
    QTest::newRow("clear, recording") << 2 << "ClearStartDistanceBtn" << false;
}

// 3.5 m is set first; then 12.25 is typed and the row's button pressed.
void TestStation::startDistance()
{
    QFETCH(int, sample);
    QFETCH(QString, button);
    QFETCH(bool, taken);

    StartAcquisition();
    TypeInto("fStartDistance", QStringLiteral("3.5"));
    Click("SetStartDistanceBtn");
    QCOMPARE(g_SonarDoc.m_SysConfigParam.fSetStartDistance, 3.5f);
    if (sample == 1)
        StartPreview();
    if (sample == 2)
        StartRecording();

    m_operator->Forget();
    TypeInto("fStartDistance", QStringLiteral("12.25"));
    Click(button.toLatin1().constData());
    const bool clear = button == QLatin1String("ClearStartDistanceBtn");
    const float expected = !taken ? 3.5f : clear ? 0.0f : 12.25f;
    QCOMPARE(g_SonarDoc.m_SysConfigParam.fSetStartDistance, expected);
    QCOMPARE(m_operator->Seen(QStringLiteral("tip:")),
             taken ? QStringList() : QStringList{QStringLiteral("正在录像,不能修改")});
    // A refused set shows the stored value again; a refused clear leaves
    // the typed one.
    const double box = taken ? double(expected) : clear ? 12.25 : 3.5;
    QCOMPARE(Find<QDoubleSpinBox>("fStartDistance")->value(), box);
}

void TestStation::stopAcquisition_data()
{
    QTest::addColumn<int>("sample");
    QTest::newRow("head idle") << 0;
    QTest::newRow("preview") << 1;
    QTest::newRow("recording") << 2;
}

// Acquisition ends only with the head idle; then the links go, the page
// and the buttons follow, the distance zero is dropped.
void TestStation::stopAcquisition()
{
    QFETCH(int, sample);

    EnterSampleState(sample);
    KeepAwake *awake = m_dlg->findChild<KeepAwake *>();
    QVERIFY(awake && awake->IsHeld());
    for (const char *button : {"OpenFileBtn", "GenerateReportBtn", "GenerateVideoBtn", "Show3DBtn"})
        QVERIFY2(!Find<QPushButton>(button)->isEnabled(), button);
    QCOMPARE(Find<QPushButton>("SampleDataBtn")->text(), QStringLiteral("停止采集"));
    g_SonarDoc.m_ControlParam.fZeroDistance = 1.25f;

    if (sample != 0) {
        Click("SampleDataBtn");
        QCOMPARE(m_operator->Seen(QStringLiteral("tip:")), QStringList{QStringLiteral("请先停止扫描或录制,再停止采集")});
        QCOMPARE(Display().nCurVideoState, int(Sampling));
        QCOMPARE(Display().nCurSampleState, sample);
        QCOMPARE(Find<QPushButton>("SampleDataBtn")->text(), QStringLiteral("停止采集"));
        QVERIFY(awake->IsHeld());
        if (sample == 1)
            Click("PreviewBtn");
        else
            StopRecording();
    }

    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Stopped));
    QCOMPARE(Find<QPushButton>("SampleDataBtn")->text(), QStringLiteral("开始采集"));
    QCOMPARE(g_SonarDoc.m_ControlParam.fZeroDistance, 0.0f);
    QVERIFY(!awake->IsHeld());
    QVERIFY(!Find<QWidget>("tabScanParamConfigWidget")->isEnabled());
    for (const char *button : {"OpenFileBtn", "GenerateReportBtn", "GenerateVideoBtn", "Show3DBtn"})
        QVERIFY2(Find<QPushButton>(button)->isEnabled(), button);
    QCOMPARE(g_SonarDoc.m_SonarCtrl.ThreadState(), int(CSonarCtrl::Stopped));
    QCOMPARE(g_SonarDoc.m_WinchCtrl.ThreadState(), int(CSonarCtrl::Stopped));
}

// Starting acquisition over an open recording: the operator's unsaved
// edits stay in the tables; the recording's tested length and well defects
// do not carry over, in the tables or the document.
void TestStation::acquisitionKeepsPanelEdits()
{
    OpenRecording(NewRecording(QStringLiteral("wells.snr"), {0.0f, 0.5f, 1.0f}));
    QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QStringLiteral("1.00"));
    ShowParameterPage();
    // Well defects judged while playing, saved into the document.
    EditPanelCell("PipelineParamTableView", 4, 0, QStringLiteral("井盖破损"));
    EditPanelCell("PipelineParamTableView", 12, 0, QStringLiteral("井壁渗漏"));
    Click("SaveChangesBtn");
    QCOMPARE(g_SonarDoc.m_PipelineParam.startWell.strListDefect, QStringList{QStringLiteral("井盖破损")});

    EditPanelCell("ProjectParamTableView", 1, 1, QStringLiteral("张工"));
    EditPanelCell("PipelineParamTableView", 23, 0, QStringLiteral("市政"));
    StartAcquisition();

    QCOMPARE(PanelCell("ProjectParamTableView", 1, 1), QStringLiteral("张工"));
    QCOMPARE(PanelCell("PipelineParamTableView", 23, 0), QStringLiteral("市政"));
    QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QStringLiteral("0.00"));
    QCOMPARE(PanelCell("PipelineParamTableView", 4, 0), QString());
    QCOMPARE(PanelCell("PipelineParamTableView", 12, 0), QString());
    const SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    QCOMPARE(pipeline.fTestLen, 0.0f);
    QVERIFY(pipeline.startWell.strListDefect.join(QString()).isEmpty());
    QVERIFY(pipeline.endWell.strListDefect.join(QString()).isEmpty());
    QCOMPARE(m_dlg->windowTitle(), kAppTitle);
    QCOMPARE(g_SonarDoc.SonarFrameCount(), 0);
}

// Each recording opened shows the well defects of its own pipeline row,
// not those of the recording saved or opened before; saving the parameters
// and uploading then carry the open recording's own.
void TestStation::wellDefectsFollowTheOpenRecording()
{
    const QString a = m_dir.filePath(QStringLiteral("a.snr"));
    const QString b = m_dir.filePath(QStringLiteral("b.snr"));
    SonarProjectParam project;
    SonarPipelineParam pipeline;
    pipeline.startWell.strListDefect = QStringList{QStringLiteral("井盖破损")};
    QVERIFY(RecordingFixture::Write(a, {0.0f, 0.5f}, RecordingFixture::SmallPipe(), project, pipeline));
    pipeline.startWell.strListDefect.clear();
    pipeline.endWell.strListDefect = QStringList{QStringLiteral("井盖丢失"), QStringLiteral("浮渣")};
    QVERIFY(RecordingFixture::Write(b, {0.0f, 0.5f}, RecordingFixture::SmallPipe(), project, pipeline));
    // Where the table or the document departs from the recording's row.
    const auto notItsOwn = [this](const QString &snr) {
        QStringList departures;
        for (const auto &well : {std::make_pair("start", 4), std::make_pair("end", 12)}) {
            const QString stored = StoredWellDefects(snr, QLatin1String(well.first));
            const QString shown = PanelCell("PipelineParamTableView", well.second, 0);
            const WellParam &held = well.second == 4 ? g_SonarDoc.m_PipelineParam.startWell
                                                      : g_SonarDoc.m_PipelineParam.endWell;
            const QString kept = held.strListDefect.join(QLatin1Char(','));
            if (shown != stored || kept != stored)
                departures << QStringLiteral("%1: row %2, table %3, document %4").arg(well.first, stored, shown, kept);
        }
        return departures;
    };

    OpenRecording(a);
    QCOMPARE(notItsOwn(a), QStringList());
    QCOMPARE(PanelCell("PipelineParamTableView", 4, 0), QStringLiteral("井盖破损"));
    OpenRecording(b);
    QCOMPARE(notItsOwn(b), QStringList());
    // The operator judges B's end well anew and saves it into B.
    ShowParameterPage();
    EditPanelCell("PipelineParamTableView", 12, 0, QStringLiteral("井盖丢失"));
    Click("SaveChangesBtn");
    QCOMPARE(StoredWellDefects(b, QStringLiteral("end")), QStringLiteral("井盖丢失"));
    OpenRecording(a);
    QCOMPARE(notItsOwn(a), QStringList());
    Click("SaveChangesBtn");
    QCOMPARE(StoredWellDefects(a, QStringLiteral("start")), QStringLiteral("井盖破损"));
    QCOMPARE(StoredWellDefects(a, QStringLiteral("end")), QString());

    NodeSoapPeer service;
    QVERIFY2(service.Start(), qPrintable(service.Errors()));
    UploadServiceAddress::PointAt(service.Url());
    QStringList uploadLog;
    m_operator->onDialog = [&uploadLog](QDialog *dialog, int step) {
        auto *send = dialog->findChild<QPushButton *>(QStringLiteral("SendBtn"));
        if (step == 0) {
            send->click();
            return true;
        }
        if (!send->isEnabled())
            return false;  // still sending
        const auto *log = dialog->findChild<QListWidget *>(QStringLiteral("LogListWidget"));
        for (int i = 0; i < log->count(); ++i)
            uploadLog << log->item(i)->text();
        dialog->reject();
        return true;
    };
    PressChord(Qt::Key_U);
    ReleaseCtrl();
    QTRY_VERIFY_WITH_TIMEOUT(!uploadLog.isEmpty(), 30000);
    QCOMPARE(uploadLog.last(), QStringLiteral("sendSonarEndMsg ok"));
    const QList<QJsonObject> received = service.Received();
    QVERIFY(received.size() > 2);
    QCOMPARE(received[1]["op"].toString(), QStringLiteral("sendSonarPipelineParam"));
    const QJsonObject sent
        = QJsonDocument::fromJson(received[1]["args"].toObject()["json"].toString().toUtf8()).object();
    QCOMPARE(sent["start_strListDefect"].toString(), QStringLiteral("井盖破损"));
    QCOMPARE(sent["end_strListDefect"].toString(), QString());
}

// The record button saves the edited parameters first; refused ones start
// no recording.
void TestStation::recordingNeedsSavedParameters()
{
    EditPanelCell("ProjectParamTableView", 4, 1, QStringLiteral("  "));
    StartAcquisition();
    m_operator->answers << true;
    Click("RecordBtn");
    QTRY_COMPARE(m_operator->Seen(QStringLiteral("tip:")), QStringList{QStringLiteral("工程名称、检测地点不能为空!")});
    QCOMPARE(Display().nCurSampleState, 0);
    QVERIFY(RecordingsMade().isEmpty());
}

// ---------------------------------------------------------------- end to end

// A survey as the operator runs it against the fake head and winch, and the
// recording it makes played back.
void TestStation::endToEnd()
{
    KeepAwake *awake = m_dlg->findChild<KeepAwake *>();

    // Acquisition: the head is told the slider's range, scan off.
    StartAcquisition();
    QVERIFY(awake->IsHeld());
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(false, 220, 4, 210)), kLiveWait);

    // One level up: a click on the groove above the handle.
    QSlider *range = Find<QSlider>("ScanRadiusSlider");
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(range->width() / 2, 4));
    QCOMPARE(range->value(), 1);
    QCOMPARE(Find<QLabel>("ScanRadiusLabel")->text(), QStringLiteral("220mm"));
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(false, 440, 4, 210)), kLiveWait);

    // Preview: scanning, live turns on the image.
    StartPreview();
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(true, 440, 4, 210)), kLiveWait);
    auto *view = Find<CSonarVideoView>("SonarVideoView");
    QTRY_VERIFY_WITH_TIMEOUT(view->GetSonarFrame()->WaveBeamCount() >= 170, kLiveWait);

    // Recording, with the parameters saved.
    StartRecording();
    QCOMPARE(RecordingsMade().size(), 1);
    const QString snr = RecordingsMade().first();
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.SonarFrameCount() >= 15, kLiveWait);
    QTRY_VERIFY_WITH_TIMEOUT(PanelCell("PipelineParamTableView", 20, 0).toDouble() > 0.0, kLiveWait);
    QVERIFY(Find<QLabel>("nFrame")->text().startsWith(QStringLiteral("已检测长度:")));

    // Neither acquisition nor the window may end while recording; the
    // settings are written all the same.
    m_operator->Forget();
    Click("SampleDataBtn");
    QFile::remove(ConfigFile());
    Click("CloseBtn");
    QCOMPARE(m_operator->Seen(QStringLiteral("tip:")),
             QStringList({QStringLiteral("请先停止扫描或录制,再停止采集"), QStringLiteral("请先停止采集,再退出!")}));
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(Display().nCurSampleState, 2);
    QVERIFY(QFile::exists(ConfigFile()));

    const int counted = g_SonarDoc.SonarFrameCount();
    StopRecording();
    // The head is told to stop scanning.
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(false, 440, 4, 210)), kLiveWait);
    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Stopped));
    QVERIFY(!awake->IsHeld());

    // The file holds every frame counted, numbered from 1 without a gap,
    // all scanned at the range asked for.
    const int rows = Rows(snr);
    QVERIFY2(rows >= counted, qPrintable(QStringLiteral("%1 rows, %2 counted").arg(rows).arg(counted)));
    QCOMPARE(RecordingFixture::Sqlite(snr, QStringLiteral("select min(nFrameIndex), max(nFrameIndex) from SonarVideo")),
             QStringLiteral("1|%1").arg(rows));
    QCOMPARE(RecordingFixture::Sqlite(snr, QStringLiteral("select count(*) from SonarVideo where strFrameParam "
                                                          "like '%<nScanRadius>440</nScanRadius>%'"))
                 .toInt(),
             rows);
    QCOMPARE(RecordingFixture::Sqlite(snr, QStringLiteral("select strProjectName from ProjectParam")),
             QStringLiteral("P1"));

    // Played back through the player: plays, steps, wraps to its start.
    OpenRecording(snr);
    QCOMPARE(m_dlg->windowTitle(), kAppTitle + QStringLiteral(" 文件名:") + QFileInfo(snr).fileName());
    QCOMPARE(Find<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(Display().nFrameCount, rows);
    QTRY_VERIFY(Display().nCurFrameIndex >= 1);
    Click("PlayPauseBtn");
    QCOMPARE(Display().nCurVideoState, int(Paused));
    const int at = Display().nCurFrameIndex;
    Click("NextFrameBtn");
    QCOMPARE(Display().nCurFrameIndex, at + 1);
    Find<QSlider>("FrameIndexSlider")->setValue(rows - 2);
    Click("PlayPauseBtn");
    QTRY_COMPARE(Display().nCurFrameIndex, rows - 1);
    QTRY_COMPARE(Display().nCurVideoState, int(Paused));
    QCOMPARE(Display().nCurFrameIndex, 0);
}

// Two recordings in one acquisition: the second starts from a tested length
// of 0 in the document, the table and its file, and each file opens with a
// length of its own frames. The first is made long (the cable jumps ahead
// once it has frames) so that its length cannot pass for the second's.
void TestStation::eachRecordingItsOwnTestedLength()
{
    StartAcquisition();
    StartRecording();
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.SonarFrameCount() >= 2, kLiveWait);
    // Far beyond wherever the cable stands after the tests before.
    m_devices.Say("counter 5000000");
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.m_PipelineParam.fTestLen > 10.0f, kLiveWait);
    QTRY_VERIFY_WITH_TIMEOUT(PanelCell("PipelineParamTableView", 20, 0).toDouble() > 10.0, kLiveWait);
    StopRecording();
    QCOMPARE(RecordingsMade().size(), 1);
    const QString first = RecordingsMade().first();

    StartRecording();
    QCOMPARE(RecordingsMade().size(), 2);
    const QString second = RecordingsMade().last();
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, 0.0f);
    QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QStringLiteral("0.00"));
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.SonarFrameCount() >= 5, kLiveWait);
    StopRecording();
    Click("SampleDataBtn");
    QCOMPARE(Display().nCurVideoState, int(Stopped));

    // The files: no length stored, frames far apart in the first only.
    for (const QString &snr : {first, second})
        QCOMPARE(StoredTestLength(snr), QStringLiteral("0"));
    const double firstSpan = FramesSpan(first);
    const double secondSpan = FramesSpan(second);
    QVERIFY2(firstSpan > 10.0 && secondSpan >= 0.0 && secondSpan < 5.0,
             qPrintable(QStringLiteral("%1 m, %2 m").arg(firstSpan).arg(secondSpan)));

    // Opened, each shows the length its frames cover.
    QList<float> shown;
    for (const QString &snr : {first, second}) {
        OpenRecording(snr);
        shown << g_SonarDoc.m_PipelineParam.fTestLen;
        QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QString::number(shown.last(), 'f', 2));
    }
    QVERIFY2(shown.first() > 10.0f && shown.last() < 5.0f,
             qPrintable(QStringLiteral("%1 m, %2 m").arg(shown.first()).arg(shown.last())));
}

// ---------------------------------------------------------------- Return

void TestStation::returnPressesNoButton_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("acquiring");  // else a recording is open, paused

    QTest::newRow("frame slider") << "FrameIndexSlider" << false;
    QTest::newRow("probe information check box") << "bShowProbeStateInfo" << false;
    QTest::newRow("table cell") << "ProjectParamTableView" << false;
    QTest::newRow("sound velocity spin box") << "nSonicVelocity" << true;
    QTest::newRow("button reached with Tab") << "SetStartDistanceBtn" << true;
}

// Return and Enter on a widget with the focus press no button: the
// parameters are not saved, the open recording's rows not rewritten. In a
// table cell, Return still ends the edit. Over an open recording the
// parameter page shows, as when the operator has just edited it: its save
// button is then the one in reach.
void TestStation::returnPressesNoButton()
{
    QFETCH(QString, widget);
    QFETCH(bool, acquiring);

    QString recording;
    if (acquiring) {
        StartAcquisition();
    } else {
        recording = NewRecording(QStringLiteral("return.snr"), {0.0f, 0.5f, 1.0f, 1.5f});
        OpenRecording(recording);
        Click("PlayPauseBtn");
        QCOMPARE(Display().nCurVideoState, int(Paused));
        ShowParameterPage();
    }
    const QString pipelineRow = recording.isEmpty()
                                    ? QString()
                                    : RecordingFixture::Sqlite(recording, QStringLiteral("select * from PipelineParam"));
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));

    // The operator's way to the widget: a click, or Tab onto a button.
    QWidget *target = nullptr;
    const QString typed = QStringLiteral("王工");
    if (widget == QLatin1String("ProjectParamTableView")) {
        auto *view = Find<QTableView>("ProjectParamTableView");
        const QModelIndex tester = view->model()->index(1, 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tester).center());
        QTRY_VERIFY(view->indexWidget(tester));
        target = view->indexWidget(tester);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        TypeText(target, typed);
    } else if (widget == QLatin1String("SetStartDistanceBtn")) {
        target = Find<QWidget>("SetStartDistanceBtn");
        target->setFocus(Qt::TabFocusReason);
    } else {
        if (widget == QLatin1String("bShowProbeStateInfo"))
            Click("ImageConfigBtn");
        target = Find<QWidget>(widget.toLatin1().constData());
        QVERIFY(target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    }
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QList<QPair<QString, QSignalSpy *>> spies;
    for (QPushButton *button : m_dlg->findChildren<QPushButton *>())
        spies << qMakePair(button->objectName(), new QSignalSpy(button, &QAbstractButton::clicked));
    const float startDistance = g_SonarDoc.m_SysConfigParam.fSetStartDistance;
    QTest::keyClick(target, Qt::Key_Return);
    if (widget != QLatin1String("ProjectParamTableView"))
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    // The keys arrive at once; what they might set off through a queued
    // call runs now, before the checks.
    QCoreApplication::processEvents();

    QStringList pressed;
    for (const auto &spy : spies) {
        if (spy.second->count() > 0)
            pressed << spy.first;
        delete spy.second;
    }
    QCOMPARE(pressed, QStringList());
    QVERIFY(!QFile::exists(ParamFile()));
    QCOMPARE(g_SonarDoc.m_SysConfigParam.fSetStartDistance, startDistance);
    QVERIFY(m_dlg->isVisible());
    if (!recording.isEmpty())
        QCOMPARE(RecordingFixture::Sqlite(recording, QStringLiteral("select * from PipelineParam")), pipelineRow);
    if (widget == QLatin1String("ProjectParamTableView")) {
        QCOMPARE(PanelCell("ProjectParamTableView", 1, 1), typed);
        QVERIFY(g_SonarDoc.m_ProjectParam.strTester != typed);
    }
    // Nor would any other key that clicks the default button.
    for (QPushButton *button : m_dlg->findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
}

// A first survey as the README walks it: the fake's pipe at its defaults
// (a 600 mm bore with 150 mm of sediment, the head on its axis), the
// station's default pipe diameter, and the scan radius turned up until the
// label shows the pipe's radius. The opened recording measures the
// sediment as the station measures a frame of that pipe built in its own
// geometry, and so does the report's mean.
void TestStation::firstSurveyMeasuresSediment()
{
    QCOMPARE(g_SonarDoc.m_PipelineParam.nPipeDiameter, 600);
    StartAcquisition();
    QSlider *range = Find<QSlider>("ScanRadiusSlider");
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(range->width() / 2, 4));
    QCOMPARE(Find<QLabel>("ScanRadiusLabel")->text(), QStringLiteral("330mm"));
    StartPreview();
    // As the operator watches the image before recording: the turn under
    // way when the head took the new range is over.
    QTRY_VERIFY_WITH_TIMEOUT(HeadIsSent(ScanCommand(true, 660, 4, 210)), kLiveWait);
    QSignalSpy turns(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged);
    QTRY_VERIFY_WITH_TIMEOUT(turns.count() >= 2, kLiveWait);
    StartRecording();
    QTRY_VERIFY_WITH_TIMEOUT(g_SonarDoc.SonarFrameCount() >= 10, kLiveWait);
    StopRecording();
    Click("SampleDataBtn");
    const QString snr = RecordingsMade().value(0);
    QVERIFY(!snr.isEmpty());

    // The same pipe in the station's geometry: 180 beams of the 280 samples
    // it keeps of the head's 300 at 1500 m/s, over 660 mm.
    SyntheticPipe pipe;
    pipe.beamCount = 180;
    pipe.sampleCount = 280;
    pipe.scanRadius = 660;
    pipe.centre = QPointF(0.0, 0.0);
    pipe.radius = 300.0 / SyntheticFrame::MmPerSample(pipe);
    SyntheticFrame::SetSedimentDepth(pipe, 150.0);
    std::unique_ptr<CSonarFrame> reference(SyntheticFrame::Build(pipe));
    reference->nPipeDiameter = 600;
    reference->CalcWallContour();
    reference->CalcWallMud(true, true);
    const WallContourParam &expected = reference->m_wallContourParam;
    QVERIFY(expected.nMudDepth > 50);

    OpenRecording(snr);
    Click("PlayPauseBtn");
    QVector<CSonarFrame *> frames;
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i)
            frames << g_SonarDoc.m_SonarVideo.SonarFrame(i);
    }
    QVERIFY(frames.size() >= 10);
    // The fake's pipe itself: 150 mm of sediment in a 600 mm bore, a chord
    // of 2 x sqrt(300² - 150²) mm, read to the nearer of five samples and
    // 1.5 % of the bore in depth and 5 % in width.
    const double truthDepth = 150.0;
    const double truthWidth = 2.0 * std::sqrt(300.0 * 300.0 - 150.0 * 150.0);
    const double depthTolerance = std::max(5.0 * SyntheticFrame::MmPerSample(pipe), 0.015 * 600.0);
    for (const CSonarFrame *frame : frames) {
        const WallContourParam &wall = frame->m_wallContourParam;
        const QString got = QStringLiteral("frame %1: %2 mm deep, %3 mm wide; a frame of the pipe: %4, %5")
                                .arg(frame->nFrameIndex).arg(wall.nMudDepth).arg(wall.nMudWidth)
                                .arg(expected.nMudDepth).arg(expected.nMudWidth);
        QVERIFY2(qAbs(wall.nMudDepth - expected.nMudDepth) <= 5 && qAbs(wall.nMudWidth - expected.nMudWidth) <= 10,
                 qPrintable(got));
        QVERIFY2(std::abs(wall.nMudDepth - truthDepth) <= depthTolerance
                     && std::abs(wall.nMudWidth - truthWidth) <= 0.05 * truthWidth,
                 qPrintable(got));
    }
    QVERIFY(qAbs(CReportValueDictionary::CalculateAvgMud(frames) - expected.nMudDepth) <= 5);
    QVERIFY(std::abs(CReportValueDictionary::CalculateAvgMud(frames) - truthDepth) <= depthTolerance);
}

// ---------------------------------------------------------------- key chords

void TestStation::keyChords_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("seen");

    const QStringList none;
    const QStringList upload{QStringLiteral("dialog:SonarUploadDlg")};
    // Asked to merge with no file chosen, it asks for one.
    const QStringList merge{QStringLiteral("dialog:MergeFileDlg"), QStringLiteral("tip:请先选择一个要合并的文件")};
    const QStringList refused{QStringLiteral("dialog:MergeFileDlg"), QStringLiteral("info:正在采集，不能合并文件，请先停止采集")};
    for (const char *state : {"stopped", "playing", "paused", "preview", "recording"})
        QTest::newRow(qPrintable(QStringLiteral("Ctrl U, %1").arg(QLatin1String(state))))
            << state << int(Qt::Key_U) << upload;
    QTest::newRow("Ctrl M, stopped") << "stopped" << int(Qt::Key_M) << none;
    QTest::newRow("Ctrl M, playing") << "playing" << int(Qt::Key_M) << merge;
    QTest::newRow("Ctrl M, paused") << "paused" << int(Qt::Key_M) << none;
    QTest::newRow("Ctrl M, preview") << "preview" << int(Qt::Key_M) << none;
    QTest::newRow("Ctrl M, recording") << "recording" << int(Qt::Key_M) << refused;
}

// The merge dialog, when it opens, is asked to merge at once: while a
// recording is made it refuses. The upload dialog is left at once.
void TestStation::keyChords()
{
    QFETCH(QString, state);
    QFETCH(int, key);
    QFETCH(QStringList, seen);

    if (state == QLatin1String("playing") || state == QLatin1String("paused")) {
        const QString path = NewRecording(QStringLiteral("chords.snr"), {0.0f, 0.5f, 1.0f, 1.5f});
        OpenRecording(path);
        if (state == QLatin1String("paused"))
            Click("PlayPauseBtn");
    } else if (state == QLatin1String("preview")) {
        EnterSampleState(1);
    } else if (state == QLatin1String("recording")) {
        EnterSampleState(2);
    }
    m_operator->onDialog = [](QDialog *dialog, int step) {
        if (!dialog->inherits("MergeFileDlg"))
            dialog->reject();
        else
            dialog->findChild<QPushButton *>(QLatin1String(step == 0 ? "OKBtn" : "CANCELBtn"))->click();
        return true;
    };
    m_operator->Forget();

    PressChord(Qt::Key(key));
    ReleaseCtrl();
    QTRY_COMPARE(m_operator->Seen(), seen);
}

// Ctrl then M that the state does not allow leaves the chord armed until
// Ctrl is released.
void TestStation::chordStaysArmed()
{
    const QString path = NewRecording(QStringLiteral("armed.snr"), {0.0f, 0.5f, 1.0f, 1.5f});
    OpenRecording(path);
    Click("PlayPauseBtn");
    QCOMPARE(Display().nCurVideoState, int(Paused));
    m_operator->onDialog = [](QDialog *dialog, int) {
        dialog->findChild<QPushButton *>(QStringLiteral("CANCELBtn"))->click();
        return true;
    };
    m_operator->Forget();

    PressChord(Qt::Key_M);
    QTest::qWait(50);
    QVERIFY(m_operator->Seen().isEmpty());
    Click("PlayPauseBtn");
    QCOMPARE(Display().nCurVideoState, int(Playing));
    PressWithCtrlHeld(Qt::Key_M);
    QTRY_COMPARE(m_operator->Seen(), QStringList{QStringLiteral("dialog:MergeFileDlg")});

    // Fired, the chord is spent: M again needs Ctrl again.
    PressWithCtrlHeld(Qt::Key_M);
    ReleaseCtrl();
    PressWithCtrlHeld(Qt::Key_M);
    QTest::qWait(50);
    QCOMPARE(m_operator->Seen().size(), 1);
}

// Ctrl pressed here and let go in another window (the 3D dialog, opened
// with Ctrl still held): the main window never sees the release. A plain M
// or U afterwards is no chord; M with Ctrl held is.
void TestStation::chordNeedsCtrlOnTheKey()
{
    const QString path = NewRecording(QStringLiteral("released-elsewhere.snr"), {0.0f, 0.5f, 1.0f, 1.5f});
    OpenRecording(path);
    QCOMPARE(Display().nCurVideoState, int(Playing));
    m_operator->onDialog = [](QDialog *dialog, int) {
        if (dialog->inherits("C3DModelDlg")) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QApplication::sendEvent(dialog, &release);
            dialog->reject();
        } else {
            dialog->findChild<QPushButton *>(QStringLiteral("CANCELBtn"))->click();
        }
        return true;
    };
    m_operator->Forget();

    SendKey(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Click("Show3DBtn");
    QTRY_COMPARE(m_operator->Seen(), QStringList{QStringLiteral("dialog:C3DModelDlg")});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    for (Qt::Key key : {Qt::Key_M, Qt::Key_U}) {
        SendKey(QEvent::KeyPress, key, Qt::NoModifier);
        SendKey(QEvent::KeyRelease, key, Qt::NoModifier);
    }
    QTest::qWait(100);
    QCOMPARE(m_operator->Seen(), QStringList{QStringLiteral("dialog:C3DModelDlg")});
    QCOMPARE(Display().nCurVideoState, int(Playing));

    PressChord(Qt::Key_M);
    ReleaseCtrl();
    QTRY_COMPARE(m_operator->Seen(),
                 QStringList({QStringLiteral("dialog:C3DModelDlg"), QStringLiteral("dialog:MergeFileDlg")}));
}

// Frames merged into the played recording show in the player's slider,
// frame counter and defect strip and in the wall plan at once.
void TestStation::mergeRefreshesViews()
{
    const QString open = NewRecording(QStringLiteral("merge-into.snr"), {0.0f, 0.5f, 1.0f, 1.5f, 2.0f});
    const QString second = NewRecording(QStringLiteral("merge-from.snr"), {100.0f, 100.5f, 101.0f});
    OpenRecording(open);
    MergeInto(second);

    QCOMPARE(Rows(open), 8);
    QCOMPARE(Display().nFrameCount, 8);
    QCOMPARE(Find<QSlider>("FrameIndexSlider")->maximum(), 7);
    QVERIFY(Find<QLabel>("nFrame")->text().endsWith(QStringLiteral("/8帧")));
    QCOMPARE(Find<CDefectsMarkView>("DefectsMarkView")->Marks().size(), 8);
    // The plan reaches 4 m beyond the deepest frame.
    QCOMPARE(Find<QCustomPlot>("YAxisView")->yAxis->range().upper, 105.0);
    // The recording stores no tested length: the merged list's is shown.
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, 101.0f);
    QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QStringLiteral("101.00"));
}

// A recording whose 管段直径 cannot be read: named at opening, and the
// frame shown has no sediment figure until the operator enters a diameter
// on the 检测信息 tab and saves it.
void TestStation::enteredDiameterMeasuresShownFrame()
{
    const QString path = NewRecording(QStringLiteral("no-bore.snr"), {0.0f, 0.5f, 1.0f});
    QCOMPARE(RecordingFixture::Sqlite(path, QStringLiteral("UPDATE PipelineParam SET strParam = "
                                                           "replace(strParam, '<nPipeDiameter>600<', '<nPipeDiameter>abc<')")),
             QString());
    OpenRecording(path);
    QTRY_VERIFY(m_operator->Seen().join('|').contains(QStringLiteral("管段直径的存储值“abc”")));
    Click("PlayPauseBtn");
    auto *view = Find<CSonarVideoView>("SonarVideoView");
    QVERIFY(!view->GetSonarFrame()->m_wallContourParam.bMudFigure);

    ShowParameterPage();
    EditPanelCell("PipelineParamTableView", 16, 0, QStringLiteral("1250"));
    Click("SaveChangesBtn");
    QVERIFY(view->GetSonarFrame()->m_wallContourParam.bMudFigure);
    QCOMPARE(view->GetSonarFrame()->nPipeDiameter, 1250);
}

// Ctrl then M on the recording being played: the file chosen, merged, the
// dialog left; nothing while the dialog reads or writes.
void TestStation::MergeInto(const QString &second)
{
    m_operator->files << second;
    m_operator->onDialog = [](QDialog *dialog, int step) {
        const bool reading = dialog->findChild<QLabel *>(QStringLiteral("MergeInfo"))->text()
                             == QStringLiteral("正在加载待合并的文件，请稍等...");
        auto *leave = dialog->findChild<QPushButton *>(QStringLiteral("CANCELBtn"));
        if (reading || !leave->isEnabled())
            return false;
        const char *button = step == 0 ? "SelMergeFilePathNameBtn" : step == 1 ? "OKBtn" : "CANCELBtn";
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
        return true;
    };
    PressChord(Qt::Key_M);
    ReleaseCtrl();
    QTRY_VERIFY2(m_operator->Seen().contains(QStringLiteral("tip:合并完成")),
                 qPrintable(m_operator->Seen().join('|')));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_operator->onDialog = nullptr;
}

// Every frame in the player, the wall plan's reach and the tested length
// in the parameter table, against the distances the recording is to show.
void TestStation::CheckShownDistances(const QVector<float> &shown)
{
    if (Display().nCurVideoState == Playing)
        Click("PlayPauseBtn");
    auto *slider = Find<QSlider>("FrameIndexSlider");
    QCOMPARE(slider->maximum(), shown.size() - 1);
    for (int i = 0; i < shown.size(); ++i) {
        slider->setValue(i);
        QCOMPARE(Display().nCurFrameIndex, i);
        QCOMPARE(Display().fDistance, shown[i]);
    }
    const float deepest = *std::max_element(shown.begin(), shown.end());
    const double reach = deepest > 80.0f ? std::trunc(deepest + 4.0) : 80.0;
    QCOMPARE(Find<QCustomPlot>("YAxisView")->yAxis->range().upper, reach);
    // The greater of last less first and the span from 0.
    const double tested = std::max(std::fabs(shown.last() - shown.first()), std::max(0.0f, deepest));
    QCOMPARE(PanelCell("PipelineParamTableView", 20, 0), QString::number(tested, 'f', 2));
}

void TestStation::distancesKeptThroughEdits_data()
{
    QTest::addColumn<QVector<float>>("stored");
    QTest::addColumn<QVector<float>>("merged");
    QTest::addColumn<QVector<float>>("shown");

    // Two recordings made the same way share their first distance; the
    // second's frames would have been spread to 90 m and more.
    QVector<float> first;
    for (int i = 0; i < 150; ++i)
        first << i * 0.25f;
    const QVector<float> second{0.0f, 0.25f, 0.5f};
    QTest::newRow("merged") << first << second << first + second;
    QTest::newRow("one distance: spread") << QVector<float>{12.5f, 12.5f, 12.5f, 12.5f} << QVector<float>()
                                          << QVector<float>{12.5f, 0.6f, 1.2f, 1.8f};
    QTest::newRow("back at the start: kept") << QVector<float>{2.0f, 2.5f, 3.0f, 2.0f} << QVector<float>()
                                             << QVector<float>{2.0f, 2.5f, 3.0f, 2.0f};
}

// A contour saved on one frame and applied to all writes every row back
// with the distance it holds; the recording shows the same at every
// opening.
void TestStation::distancesKeptThroughEdits()
{
    QFETCH(QVector<float>, stored);
    QFETCH(QVector<float>, merged);
    QFETCH(QVector<float>, shown);
    const QString path = NewRecording(QStringLiteral("distances.snr"), stored);
    OpenRecording(path);
    if (!merged.isEmpty()) {
        MergeInto(NewRecording(QStringLiteral("distances-merged.snr"), merged));
        QCOMPARE(RecordingFixture::StoredDistances(path), stored + merged);
        OpenRecording(path);
    }
    CheckShownDistances(shown);

    m_operator->Forget();
    if (!Display().bShowWallContour)
        Click("bShowWallContour");
    Find<QSlider>("FrameIndexSlider")->setValue(shown.size() - 1);
    Click("bSaveWallContour");
    Click("bApplyToAllSonarFrame");
    const QStringList tips{QStringLiteral("已成功保存管壁轮廓编辑"), QStringLiteral("已成功应用当前管壁轮廓到所有帧")};
    QTRY_COMPARE(m_operator->Seen(QStringLiteral("tip:")), tips);
    QCOMPARE(RecordingFixture::StoredDistances(path), stored + merged);

    OpenRecording(path);
    CheckShownDistances(shown);
    QCOMPARE(RecordingFixture::StoredDistances(path), stored + merged);
}

// ---------------------------------------------------------------- command buttons

void TestStation::commandButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("recordingOpen");
    QTest::addColumn<QStringList>("seen");

    const QString about = QStringLiteral("about:管道声纳检测系统|Kestrova-管道声纳检测系统\r\n软件版本号:V1.0.220705\r\n"
                                         "固件版本号:%1");
    QTest::newRow("help") << "HelpBtn" << false << QStringList{QStringLiteral("tip:help!")};
    QTest::newRow("about") << "AboutBtn" << false << QStringList{about.arg(g_SonarDoc.HardVersion())};
    QTest::newRow("image settings") << "ImageConfigBtn" << true << QStringList();
    QTest::newRow("report, nothing open") << "GenerateReportBtn" << false
                                          << QStringList{QStringLiteral("tip:请先打开声纳文件")};
    QTest::newRow("video, nothing open") << "GenerateVideoBtn" << false
                                         << QStringList{QStringLiteral("tip:请先打开声纳数据,再生成视频!")};
    QTest::newRow("video, recording open") << "GenerateVideoBtn" << true
                                           << QStringList{QStringLiteral("dialog:GenerateVideoDlg")};
    QTest::newRow("3D, nothing open") << "Show3DBtn" << false << QStringList{QStringLiteral("dialog:C3DModelDlg")};
    QTest::newRow("3D, recording open") << "Show3DBtn" << true << QStringList{QStringLiteral("dialog:C3DModelDlg")};
}

void TestStation::commandButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, recordingOpen);
    QFETCH(QStringList, seen);

    if (recordingOpen) {
        const QString path = NewRecording(QStringLiteral("buttons.snr"), {0.0f, 0.5f});
        OpenRecording(path);
        QCOMPARE(Find<QTabWidget>("tabWidget")->currentIndex(), 0);
    }
    m_operator->Forget();
    Click(button.toLatin1().constData());
    QTRY_COMPARE(m_operator->Seen(), seen);
    if (button == QLatin1String("ImageConfigBtn"))
        QCOMPARE(Find<QTabWidget>("tabWidget")->currentIndex(), 1);
}

void TestStation::report_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("file dialog cancelled") << false;
    QTest::newRow("report written") << true;
}

// The report of the open recording: the name offered, the wall-plan and
// 3D pictures in the station's own folder (never beside the program), and
// the question to open it.
void TestStation::report()
{
    QFETCH(bool, chosen);

    const QString path = NewRecording(QStringLiteral("report.snr"), {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f});
    OpenRecording(path);
    Click("PlayPauseBtn");
    const QString pictures = QFileInfo(QDrawMudImages::TempDirectory()).path();
    const QString wallPlan = pictures + QStringLiteral("/WallPlanGraph.png");
    const QString pipe3D = pictures + QStringLiteral("/Pipe3DPic.png");
    QFile::remove(wallPlan);
    QFile::remove(pipe3D);
    const QString report = Recording(QStringLiteral("report.doc"));
    QFile::remove(report);
    m_operator->files << (chosen ? report : QString());
    m_operator->answers << false;
    m_operator->Forget();

    Click("GenerateReportBtn");
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !m_operator->Seen().isEmpty(), kLiveWait);

    const QStringList offered = m_operator->Seen(QStringLiteral("file:"));
    QCOMPARE(offered.size(), 1);
    const QFileInfo name(offered.first());
    QCOMPARE(name.absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-Y01-Y02-声纳检测报告\\.doc$")).match(name.fileName()).hasMatch(),
             qPrintable(name.fileName()));
    QCOMPARE(QFile::exists(report), chosen);
    QCOMPARE(QFile::exists(wallPlan), chosen);
    QCOMPARE(QFile::exists(pipe3D), chosen);
    for (const char *picture : {"/WallPlanGraph.png", "/Pipe3DPic.png"})
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QLatin1String(picture)));
    QCOMPARE(m_operator->Seen(QStringLiteral("question:")),
             chosen ? QStringList{QStringLiteral("导出报告成功，您是否需要打开它?")} : QStringList());
    if (chosen) {
        QCOMPARE(QImage(wallPlan).size(), QSize(600, 1600));
        QCOMPARE(QImage(pipe3D).size(), QSize(1024, 768));
    }
}

// ---------------------------------------------------------------- settings and closing

void TestStation::settings_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("blocked");  // the configuration file cannot be written

    QTest::newRow("accepted") << true << false;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("accepted, file not writable") << true << true;
}

// The alarm angle set in the dialog; the parameter tables keep what the
// operator typed and has not saved.
void TestStation::settings()
{
    QFETCH(bool, accept);
    QFETCH(bool, blocked);

    if (blocked)
        QVERIFY(QDir().mkpath(ConfigFile()));
    EditPanelCell("ProjectParamTableView", 1, 1, QStringLiteral("李工"));
    m_operator->onDialog = [accept](QDialog *dialog, int) {
        dialog->findChild<QSpinBox *>(QStringLiteral("nAlarmAngle"))->setValue(30);
        dialog->findChild<QPushButton *>(accept ? QStringLiteral("OKBtn") : QStringLiteral("CANCELBtn"))->click();
        return true;
    };

    Click("SysParamConfigBtn");
    QTRY_VERIFY(!QApplication::activeModalWidget());

    const int angle = accept ? 30 : 0;
    QCOMPARE(g_SonarDoc.m_SysConfigParam.nAlarmAngle, angle);
    QCOMPARE(Display().nAlarmAngle, angle);
    QCOMPARE(PanelCell("ProjectParamTableView", 1, 1), QStringLiteral("李工"));
    const QStringList told = m_operator->Seen(QStringLiteral("info:"));
    if (blocked) {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("配置文件保存失败:\n") + ConfigFile()), qPrintable(told.first()));
        return;
    }
    QVERIFY(told.isEmpty());
    QCOMPARE(QFile::exists(ConfigFile()), accept);
    if (accept) {
        QFile file(ConfigFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<nAlarmAngle>30</nAlarmAngle>"));
    }
}

void TestStation::closing_data()
{
    QTest::addColumn<bool>("acquiring");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("blocked");

    for (const char *how : {"button", "title bar", "escape"}) {
        QTest::newRow(qPrintable(QStringLiteral("playing, %1").arg(QLatin1String(how)))) << false << how << false;
        QTest::newRow(qPrintable(QStringLiteral("acquiring, %1").arg(QLatin1String(how)))) << true << how << false;
    }
    QTest::newRow("playing, button, file not writable") << false << "button" << true;
    QTest::newRow("acquiring, title bar, file not writable") << true << "title bar" << true;
}

// Every way out saves the settings first; while acquiring the window stays.
void TestStation::closing()
{
    QFETCH(bool, acquiring);
    QFETCH(QString, how);
    QFETCH(bool, blocked);

    const QString path = NewRecording(QStringLiteral("closing.snr"), {0.0f, 0.5f, 1.0f});
    OpenRecording(path);
    if (acquiring)
        StartAcquisition();
    if (blocked)
        QVERIFY(QDir().mkpath(ConfigFile()));
    m_operator->Forget();

    if (how == QLatin1String("button"))
        Click("CloseBtn");
    else if (how == QLatin1String("escape"))
        QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    else
        m_dlg->close();
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(m_dlg->isVisible(), acquiring);
    QCOMPARE(QFileInfo(ConfigFile()).isFile(), !blocked);
    QCOMPARE(m_operator->Seen(QStringLiteral("tip:")),
             acquiring ? QStringList{QStringLiteral("请先停止采集,再退出!")} : QStringList());
    QCOMPARE(m_operator->Seen(QStringLiteral("info:")).size(), blocked ? 1 : 0);
    if (!acquiring)
        QCOMPARE(g_SonarDoc.SonarFrameCount(), 0);
}

// ---------------------------------------------------------------- keep-awake

void TestStation::keepAwake_data()
{
    QTest::addColumn<bool>("sessionBus");
    QTest::addColumn<bool>("systemBus");
    QTest::addColumn<bool>("releasedAtOnce");

    QTest::newRow("both buses") << true << true << false;
    QTest::newRow("session bus only") << true << false << false;
    QTest::newRow("no bus") << false << false << false;
    QTest::newRow("released before the grants arrive") << true << true << true;
}

void TestStation::keepAwake()
{
    QFETCH(bool, sessionBus);
    QFETCH(bool, systemBus);
    QFETCH(bool, releasedAtOnce);

    PrivateBus session;
    PrivateBus system;
    FakeScreenSaver saver;
    FakeLogind logind;
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const auto connectionName = [&tag](const char *what) { return tag + QLatin1Char('-') + QLatin1String(what); };
    QDBusConnection stationSession(connectionName("none"));
    QDBusConnection stationSystem(connectionName("none"));
    if (sessionBus) {
        QVERIFY(session.Start());
        QDBusConnection services = session.Connect(connectionName("saver"));
        QVERIFY(services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QVERIFY(services.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                        QDBusConnection::ExportAllSlots));
        stationSession = session.Connect(connectionName("station-session"));
    }
    if (systemBus) {
        QVERIFY(system.Start());
        QDBusConnection services = system.Connect(connectionName("logind"));
        QVERIFY(services.registerService(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(services.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                        QDBusConnection::ExportAllSlots));
        stationSystem = system.Connect(connectionName("station-system"));
    }
    const int linesBefore = KeepAwakeLines().size();

    {
        KeepAwake awake(stationSession, stationSystem);
        awake.Hold();
        awake.Hold();  // held already: asks nothing more
        QVERIFY(awake.IsHeld());
        if (releasedAtOnce) {
            awake.Release();
            QTRY_COMPARE(saver.issued.size(), 1);
            QTRY_COMPARE(saver.returned, saver.issued);
            QTRY_COMPARE(logind.requests.size(), 1);
            QTRY_COMPARE(logind.HeldLocks(), 0);
            QVERIFY(!awake.ScreenSaverInhibited() && !awake.SleepInhibited());
        } else {
            QTRY_COMPARE(awake.ScreenSaverInhibited(), sessionBus);
            QTRY_COMPARE(awake.SleepInhibited(), systemBus);
            QCOMPARE(saver.Held().size(), sessionBus ? 1 : 0);
            QCOMPARE(logind.HeldLocks(), systemBus ? 1 : 0);
            if (systemBus)
                QCOMPARE(logind.requests.first().mid(0, 1) + logind.requests.first().mid(3),
                         QStringList({QStringLiteral("sleep:idle"), QStringLiteral("block")}));
            awake.Release();
            QVERIFY(!awake.IsHeld());
            QTRY_VERIFY(saver.Held().isEmpty());
            QTRY_COMPARE(logind.HeldLocks(), 0);
        }
    }
    // A missing bus is said once per acquisition.
    QCOMPARE(KeepAwakeLines().size() - linesBefore, sessionBus && systemBus ? 0 : 1);
    for (const char *what : {"saver", "station-session", "logind", "station-system"})
        QDBusConnection::disconnectFromBus(connectionName(what));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The report and the 3D dialog draw with OpenGL.
    KeepGLDriverLoaded();
    TestStation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_station.moc"
