// The station's start-up exactly as the program runs it, with one look at
// the main window once it shows: the start-up test copies this program
// beside the settings files it wants read, starts it and reads what it
// saw on standard output. STATION_LAUNCHER_ACTION then says how the
// window ends: "close" presses the close button, a number ends the event
// loop with that result, "record" records against the devices the
// environment names until the file refuses a frame, goes on a few frames,
// stops and ends the event loop with 0. STATION_LAUNCHER_FILE_LIMIT, when
// set, is the most bytes a file may grow to, as `ulimit -f` sets it, with
// SIGXFSZ at its default, as a shell starts the program.
#include "CSonarModelDoc.h"
#include "StationOperator.h"
#include "VelmoraMainDlg.h"
#include "qMain.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
void Print(const char *key, const QString &value)
{
    std::printf("%s=%s\n", key, value.toUtf8().constData());
}

template <typename T>
T *Find(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

bool WaitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// What the operator was told when the file first refused a frame, how many
// frames the file had refused by then, and that the station went on.
int RecordUntilRefused(VelmoraMainDlg *dlg)
{
    StationOperator station;
    station.answers = {true, true};  // start recording, stop recording
    int failedWhenTold = -1;
    station.onShown = [&failedWhenTold](QWidget *) {
        if (failedWhenTold < 0 && g_SonarDoc.m_FileSNR.GetFailedFrameCount() > 0)
            failedWhenTold = g_SonarDoc.m_FileSNR.GetFailedFrameCount();
    };
    Find<QPushButton>(dlg, "SampleDataBtn")->click();
    Find<QAbstractButton>(dlg, "RecordBtn")->click();
    const auto refusedTip = [&station] {
        return station.Seen(QStringLiteral("tip:")).filter(QStringLiteral("记录文件写入失败"));
    };
    if (!WaitFor([&] { return !refusedTip().isEmpty(); }, 60000))
        return 2;
    Print("failedWhenTold", QString::number(failedWhenTold));
    Print("tip", refusedTip().first());
    const int shown = g_SonarDoc.SonarFrameCount();
    const bool wentOn = WaitFor([shown] { return g_SonarDoc.SonarFrameCount() >= shown + 5; }, 20000);
    Print("wentOn", QString::number(wentOn));
    Find<QAbstractButton>(dlg, "RecordBtn")->click();
    WaitFor([&station] { return !station.Seen(QStringLiteral("info:")).isEmpty(); }, 5000);
    Find<QPushButton>(dlg, "SampleDataBtn")->click();
    Print("atStop", station.Seen(QStringLiteral("info:")).value(0));
    Print("failed", QString::number(g_SonarDoc.m_FileSNR.GetFailedFrameCount()));
    std::fflush(stdout);
    return 0;
}

void LookAtWindow()
{
    VelmoraMainDlg *dlg = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<VelmoraMainDlg *>(w); main && main->isVisible())
            dlg = main;
    if (!dlg) {
        QTimer::singleShot(20, LookAtWindow);
        return;
    }
    Print("maximized", QString::number(dlg->isMaximized()));
    Print("title", dlg->windowTitle());
    Print("caption", Find<QPushButton>(dlg, "SampleDataBtn")->text());
    Print("radius", QString::number(Find<QAbstractSlider>(dlg, "ScanRadiusSlider")->value()));
    Print("radiusLabel", Find<QLabel>(dlg, "ScanRadiusLabel")->text());
    Print("pulse", QString::number(Find<QAbstractSlider>(dlg, "PulseWidthSlider")->value()));
    Print("gain", QString::number(Find<QAbstractSlider>(dlg, "SignalGainSlider")->value()));
    Print("velocity", QString::number(Find<QSpinBox>(dlg, "nSonicVelocity")->value()));
    // Qt's own standard button, as its dialogs show it.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    Print("qtCancel", buttons.button(QDialogButtonBox::Cancel)->text());
    std::fflush(stdout);

    const QByteArray action = qgetenv("STATION_LAUNCHER_ACTION");
    if (action == "close")
        Find<QPushButton>(dlg, "CloseBtn")->click();
    else if (action == "record")
        QCoreApplication::exit(RecordUntilRefused(dlg));
    else
        QCoreApplication::exit(action.toInt());
}

void WatchForWindow()
{
    QTimer::singleShot(0, LookAtWindow);
}

void LimitFileSize()
{
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("STATION_LAUNCHER_FILE_LIMIT").toLongLong(&ok);
    if (!ok)
        return;
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        std::perror("setrlimit");
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForWindow)

int main(int argc, char *argv[])
{
    LimitFileSize();
    return qMain(argc, argv);
}
