#ifndef QTBENCHMARKMAIN_H
#define QTBENCHMARKMAIN_H

#include "BenchFigures.h"

#include <QtGlobal>

#include <functional>

// main() of a benchmark that needs a Qt application: QCoreApplication for
// files and sockets, QGuiApplication for text and pictures, QApplication
// for widgets. No window is ever shown unless QT_QPA_PLATFORM names a
// platform. beforeRun, when given, runs once the application stands: to
// quieten its messages or register benchmarks that need it.
template <typename Application>
int RunQtBenchmarks(int argc, char **argv, const std::function<void()> &beforeRun = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (beforeRun)
        beforeRun();
    return BenchFigures::RunAndPrint(argc, argv);
}

#endif
