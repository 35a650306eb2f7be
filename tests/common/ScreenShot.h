#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QString>

class QImage;
class QWidget;

// Pictures of what the X server shows, for a person to look at: saved only
// when ARDVANE_SHOT_DIR names a folder, so test runs write nothing.
class ScreenShot
{
public:
    // The window's area of the screen, as painted at this moment.
    static void Window(const QWidget &window, const QString &name);
    // The whole screen: boxes over the window included.
    static void Screen(const QString &name);
    // A picture that is no window, such as one decoded from a video.
    static void Picture(const QImage &picture, const QString &name);

private:
    ScreenShot() = delete;
};

#endif // SCREENSHOT_H
