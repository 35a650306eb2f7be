#ifndef QTBENCHMARKMAIN_H
#define QTBENCHMARKMAIN_H

#include <benchmark/benchmark.h>

#include <QtGlobal>

// main() of a benchmark that needs a Qt application: QGuiApplication for
// text and pictures, QApplication for widgets. No window is ever shown.
template <typename Application>
int RunQtBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif
