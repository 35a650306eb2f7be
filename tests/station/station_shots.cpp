// Not a test: the station as the operator sees it, for a person to look at.
// Runs the real main dialog against the fake devices program as the README's
// walkthrough does (the 600 mm bore, 管段直径 600, the image at 330mm, the
// wall contour shown), records, plays the recording back and writes its
// report, and saves pictures of the whole screen and the report into the
// folder given (run it under Xvfb at 1920x1080). It prints the sediment the
// station measured live, on the opened recording and for the report.
//
//   station_shots FOLDER [--range-level N] [-- fake device options]
#include "CReportValueDictionary.h"
#include "CSonarModelDoc.h"
#include "FakeDevicesProgram.h"
#include "StationOperator.h"
#include "VelmoraMainDlg.h"

#include <QAbstractButton>
#include <QApplication>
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

// The live frame measured as the image measures it.
void PrintLiveSediment()
{
    CSonarFrame live;
    live.Copy(g_SonarDoc.GetCurShowFrame());
    const SonarVideoParam &display = g_SonarDoc.m_VideoParam;
    live.CalcCirle(true);
    live.CalcWallMud(display.bAutoSetCenter, display.bCorrectImageFromCorner);
    const WallContourParam &wall = live.m_wallContourParam;
    if (wall.bMudFigure)
        std::printf("live: %d beams, 积深 %d mm, 积宽 %d mm (diameter %d mm)\n", live.WaveBeamCount(),
                    wall.nMudDepth, wall.nMudWidth, live.nPipeDiameter);
    else
        std::printf("live: %d beams, 积深 —, 积宽 — (no wall to measure from; diameter %d mm)\n",
                    live.WaveBeamCount(), live.nPipeDiameter);
}

void PrintRecordingSediment()
{
    QVector<CSonarFrame *> frames;
    int minDepth = INT_MAX, maxDepth = INT_MIN, minWidth = INT_MAX, maxWidth = INT_MIN, withoutFigure = 0;
    auto lock = g_SonarDoc.LockSonarVideo();
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i) {
        CSonarFrame *frame = g_SonarDoc.m_SonarVideo.SonarFrame(i);
        frames << frame;
        if (!frame->m_wallContourParam.bMudFigure) {
            ++withoutFigure;
            continue;
        }
        minDepth = qMin(minDepth, frame->m_wallContourParam.nMudDepth);
        maxDepth = qMax(maxDepth, frame->m_wallContourParam.nMudDepth);
        minWidth = qMin(minWidth, frame->m_wallContourParam.nMudWidth);
        maxWidth = qMax(maxWidth, frame->m_wallContourParam.nMudWidth);
    }
    const SonarPipelineParam &pipe = g_SonarDoc.m_PipelineParam;
    if (withoutFigure == frames.size()) {
        std::printf("opened: %d frames over %.2f m, 积深 —, 积宽 — on every frame (no wall to measure from)\n",
                    frames.size(), pipe.fTestLen);
        return;
    }
    std::printf("opened: %d frames over %.2f m (%d without a figure), 积深 %d..%d mm (mean %.1f), 积宽 %d..%d mm; "
                "report volume %.3f m3\n",
                frames.size(), pipe.fTestLen, withoutFigure, minDepth, maxDepth,
                CReportValueDictionary::CalculateAvgMud(frames), minWidth, maxWidth,
                CReportValueDictionary::CalculateMudVolume(frames, pipe.nPipeDiameter, pipe.fTestLen));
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
    QTest::qWait(8000);
    Shoot("station-acquiring.png");
    PrintLiveSediment();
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
