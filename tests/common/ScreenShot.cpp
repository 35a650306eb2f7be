/*
 * Saves pictures for a person to look at only when ARDVANE_SHOT_DIR is set, each as "<name>.png"
 * in that folder; otherwise every function returns without doing anything. Window and Screen first
 * let pending paints reach the display, then grab from the primary screen; Picture saves the given
 * image as it is.
 */
#include "ScreenShot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {
QString ShotPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("ARDVANE_SHOT_DIR");
    return folder.isEmpty() ? QString() : folder + "/" + name + ".png";
}

// What was drawn last reaches the X server only once the event loop has
// run: without this the picture shows the paint before.
void LetWindowsPaint()
{
    const int kSettleMs = 300;
    QElapsedTimer elapsed;
    elapsed.start();
    // Events run in slices of up to 20 ms until 300 ms have passed, so paints queued by earlier
    // events land too.
    while (elapsed.elapsed() < kSettleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

void ScreenShot::Window(const QWidget &window, const QString &name)
{
    const QString path = ShotPath(name);
    if (path.isEmpty())
        return;
    LetWindowsPaint();
    // frameGeometry includes the window's frame, and window id 0 grabs those screen coordinates,
    // so whatever lies over the window is captured as well.
    const QRect area = window.frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(path);
}

void ScreenShot::Screen(const QString &name)
{
    const QString path = ShotPath(name);
    if (path.isEmpty())
        return;
    LetWindowsPaint();
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

void ScreenShot::Picture(const QImage &picture, const QString &name)
{
    const QString path = ShotPath(name);
    if (!path.isEmpty())
        picture.save(path);
}
