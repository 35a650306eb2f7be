// Not a test: the station as the operator sees it, for a person to look at.
// Runs the real main dialog against the fake devices program, acquiring and
// recording, then plays the recording back, and saves pictures of the whole
// screen into the folder given (run it under Xvfb at 1920x1080).
#include "CSonarModelDoc.h"
#include "FakeDevicesProgram.h"
#include "StationOperator.h"
#include "VelmoraMainDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {
QString g_folder;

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

void DropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qInstallMessageHandler(DropDebugLines);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app.setQuitOnLastWindowClosed(false);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir work;

    FakeDevicesProgram devices;
    if (!devices.Start({QStringLiteral("--quiet"), QStringLiteral("--step"), QStringLiteral("10000"),
                        QStringLiteral("--roll"), QStringLiteral("12"), QStringLiteral("--rate"),
                        QStringLiteral("4000")})) {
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
    g_SonarDoc.m_PipelineParam.nPipeDiameter = 1200;
    g_SonarDoc.m_ControlParam.SetScanRadiusLevel(6);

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
    answers.answers << true;
    Click(&dlg, "RecordBtn");
    QTest::qWait(8000);
    Shoot("station-acquiring.png");
    dlg.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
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
    QTest::qWait(3000);
    Shoot("station-playing.png");
    dlg.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
    QTest::qWait(1500);
    Shoot("station-playing-wallplan.png");
    devices.Quit();
    return 0;
}
