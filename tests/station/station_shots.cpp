// Not a test: the station as the operator sees it, for a person to look at.
// Runs the real main dialog against the fake devices program as the README's
// walkthrough does (the 600 mm bore, 管段直径 600, the image at 330mm, the
// wall contour shown), records, plays the recording back and writes its
// report, and saves pictures of the whole screen and the report into the
// folder given (run it under Xvfb at 1920x1080). It prints the sediment the
// station measured live, on the opened recording (range by range) and for
// the report.
//
//   station_shots FOLDER [--range-level N] [--range-changes N,N,...] [-- fake device options]
//
// --range-changes moves the 扫描半径 slider to each level in turn while it
// records, at uneven times, so that the changes fall anywhere in a turn; it
// records a few seconds at the last one.
#include "CReportValueDictionary.h"
#include "CSonarModelDoc.h"
#include "FakeDevicesProgram.h"
#include "StationOperator.h"
#include "VelmoraMainDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QSlider>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cstdio>

namespace {
QString g_folder;

// The main dialog's lower tabs.
const int kWallContourTab = 0;
const int kWallPlanTab = 2;

void Shoot(const char *name)
{
    const QString path = g_folder + QLatin1Char('/') + QLatin1String(name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

void Click(QWidget *dlg, const char *name)
{
    QTest::mouseClick(dlg->findChild<QAbstractButton *>(QLatin1String(name)), Qt::LeftButton);
}

void ShowTab(QWidget *dlg, int index)
{
    dlg->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(index);
}

void DropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

struct SedimentSpread
{
    int frames = 0;
    int withoutFigure = 0;
    int minDepth = INT_MAX, maxDepth = INT_MIN, minWidth = INT_MAX, maxWidth = INT_MIN;

    void Add(const WallContourParam &wall)
    {
        ++frames;
        if (!wall.bMudFigure) {
            ++withoutFigure;
            return;
        }
        minDepth = qMin(minDepth, wall.nMudDepth);
        maxDepth = qMax(maxDepth, wall.nMudDepth);
        minWidth = qMin(minWidth, wall.nMudWidth);
        maxWidth = qMax(maxWidth, wall.nMudWidth);
    }
    QString Text() const
    {
        if (withoutFigure == frames)
            return QStringLiteral("积深 —, 积宽 — on all %1 frames").arg(frames);
        return QStringLiteral("%1 frames (%2 without a figure), 积深 %3..%4 mm, 积宽 %5..%6 mm")
            .arg(frames)
            .arg(withoutFigure)
            .arg(minDepth)
            .arg(maxDepth)
            .arg(minWidth)
            .arg(maxWidth);
    }
};

// The live frame measured as the image measures it.
void MeasureLiveFrame(CSonarFrame &live)
{
    live.Copy(g_SonarDoc.GetCurShowFrame());
    const SonarVideoParam &display = g_SonarDoc.m_VideoParam;
    live.CalcCirle(true);
    live.CalcWallMud(display.bAutoSetCenter, display.bCorrectImageFromCorner);
}

void PrintLiveSediment()
{
    CSonarFrame live;
    MeasureLiveFrame(live);
    const WallContourParam &wall = live.m_wallContourParam;
    if (wall.bMudFigure)
        std::printf("live: %d beams, 积深 %d mm, 积宽 %d mm (diameter %d mm)\n", live.WaveBeamCount(),
                    wall.nMudDepth, wall.nMudWidth, live.nPipeDiameter);
    else
        std::printf("live: %d beams, 积深 —, 积宽 — (no figure to show; diameter %d mm)\n",
                    live.WaveBeamCount(), live.nPipeDiameter);
}

// Every live frame the image showed while recording, by the range it was
// shown at: each turn as it came, and the image at once after a range change.
QMap<int, SedimentSpread> g_liveShown;

void TakeLiveFrame()
{
    CSonarFrame live;
    MeasureLiveFrame(live);
    if (live.WaveBeamCount() > 0)
        g_liveShown[live.nScanRadius].Add(live.m_wallContourParam);
}

void PrintLiveFramesShown()
{
    for (auto it = g_liveShown.cbegin(); it != g_liveShown.cend(); ++it)
        std::printf("  live at 扫描半径 %dmm: %s\n", it.key() / 2, qPrintable(it.value().Text()));
}

void PrintRecordingSediment()
{
    QVector<CSonarFrame *> frames;
    SedimentSpread all;
    QMap<int, SedimentSpread> byRange;
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i) {
        CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i);
        frames << frame;
        all.Add(frame->m_wallContourParam);
        byRange[frame->nScanRadius].Add(frame->m_wallContourParam);
    }
    const SonarPipelineParam &pipe = g_SonarDoc.m_PipelineParam;
    if (all.withoutFigure == all.frames) {
        std::printf("opened: %d frames over %.2f m, 积深 —, 积宽 — on every frame (no figure to show)\n",
                    all.frames, pipe.fTestLen);
    } else {
        std::printf("opened: %.2f m, %s (mean %.1f); report volume %.3f m3\n", pipe.fTestLen, qPrintable(all.Text()),
                    CReportValueDictionary::CalculateAvgMud(frames),
                    CReportValueDictionary::CalculateMudVolume(frames, pipe.nPipeDiameter, pipe.fTestLen));
    }
    if (byRange.size() > 1) {
        for (auto it = byRange.cbegin(); it != byRange.cend(); ++it)
            std::printf("  at 扫描半径 %dmm: %s\n", it.key() / 2, qPrintable(it.value().Text()));
    }
}

QList<int> RangeLevels(const QString &text)
{
    QList<int> levels;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        levels << part.trimmed().toInt();
    return levels;
}

// As the operator drags the slider while the head records: the waits are
// uneven so that no change keeps step with the head's turn.
void ChangeRangeWhileRecording(QWidget *dlg, const QList<int> &levels)
{
    auto *slider = dlg->findChild<QSlider *>(QStringLiteral("ScanRadiusSlider"));
    // Long enough, most of them, for the head to take the range and turn
    // at it; the shortest leave before a whole turn is scanned.
    const int waitsMs[] = {2300, 3100, 700, 2700, 450, 2900};
    int k = 0;
    for (int level : levels) {
        QTest::qWait(waitsMs[k++ % 6]);
        slider->setValue(level);
        TakeLiveFrame();
        std::printf("扫描半径 %dmm while recording\n", g_SonarDoc.m_ControlParam.nScanRadius / 2);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qInstallMessageHandler(DropDebugLines);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    const QCommandLineOption level(QStringLiteral("range-level"),
                                   QStringLiteral("扫描半径 slider position (2: 330mm)"), QStringLiteral("N"),
                                   QStringLiteral("2"));
    parser.addOption(level);
    const QCommandLineOption rangeChanges(QStringLiteral("range-changes"),
                                          QStringLiteral("扫描半径 slider positions to move to while recording"),
                                          QStringLiteral("N,N,..."));
    parser.addOption(rangeChanges);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("where the pictures go"));
    parser.process(app);
    QStringList rest = parser.positionalArguments();
    g_folder = rest.isEmpty() ? QDir::currentPath() : rest.takeFirst();
    QTemporaryDir work;

    FakeDevicesProgram devices;
    const QStringList options = QStringList{QStringLiteral("--quiet"), QStringLiteral("--step"),
                                            QStringLiteral("10000"), QStringLiteral("--rate"), QStringLiteral("4000")}
                                + rest;
    if (!devices.Start(options)) {
        std::fprintf(stderr, "the fake devices did not start\n");
        return 1;
    }
    devices.PointLinks();

    g_SonarDoc.m_SysConfigParam.strVideoPath = work.path();
    g_SonarDoc.m_SysConfigParam.nStepDistanceToRecord = 100;
    g_SonarDoc.m_VideoParam.strVideoPath = work.path();
    g_SonarDoc.m_ProjectParam.strProjectName = QStringLiteral("城东干管检测");
    g_SonarDoc.m_ProjectParam.strTestSite = QStringLiteral("建设路");
    g_SonarDoc.m_ProjectParam.strTester = QStringLiteral("张工");
    g_SonarDoc.m_PipelineParam.startWell.strID = QStringLiteral("Y01");
    g_SonarDoc.m_PipelineParam.endWell.strID = QStringLiteral("Y02");
    g_SonarDoc.m_ControlParam.SetScanRadiusLevel(parser.value(level).toInt());

    StationOperator answers;
    VelmoraMainDlg dlg;
    dlg.showMaximized();
    // Without a window manager nothing maximises the window: it is given
    // the screen as a maximised window has it.
    dlg.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    if (!QTest::qWaitForWindowExposed(&dlg))
        std::fprintf(stderr, "the window did not show\n");

    Click(&dlg, "SampleDataBtn");
    Click(&dlg, "PreviewBtn");
    ShowTab(&dlg, kWallContourTab);
    Click(&dlg, "bShowWallContour");
    // As the operator watches the image before recording: the turns the
    // head scanned before it took the range are over.
    QTest::qWait(2000);
    answers.answers << true;
    Click(&dlg, "RecordBtn");
    const QMetaObject::Connection watching =
        QObject::connect(&g_SonarDoc.m_SonarCtrl, &CSonarCtrl::StateChanged, &app, &TakeLiveFrame);
    ChangeRangeWhileRecording(&dlg, RangeLevels(parser.value(rangeChanges)));
    QTest::qWait(8000);
    QObject::disconnect(watching);
    Shoot("station-acquiring.png");
    PrintLiveSediment();
    PrintLiveFramesShown();
    ShowTab(&dlg, kWallPlanTab);
    QTest::qWait(1500);
    Shoot("station-acquiring-wallplan.png");

    answers.answers << true;
    Click(&dlg, "RecordBtn");
    Click(&dlg, "SampleDataBtn");
    const QStringList made =
        QDir(work.filePath(QStringLiteral("城东干管检测"))).entryList({QStringLiteral("*.snr")}, QDir::Files);
    if (made.isEmpty()) {
        std::fprintf(stderr, "no recording was made\n");
        return 1;
    }
    answers.files << work.filePath(QStringLiteral("城东干管检测/") + made.first());
    Click(&dlg, "OpenFileBtn");
    dlg.findChild<QTabWidget *>(QStringLiteral("tabWidget_2"))->setCurrentIndex(0);
    ShowTab(&dlg, kWallContourTab);
    QTest::qWait(3000);
    Shoot("station-playing.png");
    PrintRecordingSediment();
    ShowTab(&dlg, kWallPlanTab);
    QTest::qWait(1500);
    Shoot("station-playing-wallplan.png");

    const QString report = g_folder + QStringLiteral("/station-report.doc");
    QFile::remove(report);
    answers.files << report;
    answers.answers << false;  // not opened in the office
    // Returns once the report is written and the question after it answered.
    Click(&dlg, "GenerateReportBtn");
    if (!QFile::exists(report)) {
        std::fprintf(stderr, "no report was written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(report));
    devices.Quit();
    return 0;
}
