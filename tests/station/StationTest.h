#ifndef STATIONTEST_H
#define STATIONTEST_H

// What the tests that drive the whole station share: how long a live
// condition may take, the states the main dialog keeps, the settings files
// beside the program, and the widgets of a window by name.
#include <QString>
#include <QWidget>

class SonarVideoParam;

namespace StationTest {

const int kLiveWait = 20000;  // ms a live condition may take

// nCurVideoState and nCurSampleState of the display options.
enum PlayState { Stopped = 0, Playing = 1, Paused = 2, Sampling = 3 };
enum SampleState { Idle = 0, Preview = 1, Recording = 2 };

QString ConfigFile();
QString ParamFile();

// The display options the station draws and plays with.
SonarVideoParam &Display();

// A widget the test cannot go on without.
template <typename T>
T *Find(const QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

void Click(const QWidget *parent, const char *name);

} // namespace StationTest

#endif
