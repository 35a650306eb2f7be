// The station's start-up exactly as the program runs it, with one look at
// the main window once it shows: the start-up test copies this program
// beside the settings files it wants read, starts it and reads what it
// saw on standard output. STATION_LAUNCHER_ACTION then says how the
// window ends: "close" presses the close button, a number ends the event
// loop with that result.
#include "VelmoraMainDlg.h"
#include "qMain.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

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
    else
        QCoreApplication::exit(action.toInt());
}

void WatchForWindow()
{
    QTimer::singleShot(0, LookAtWindow);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForWindow)

int main(int argc, char *argv[])
{
    return qMain(argc, argv);
}
