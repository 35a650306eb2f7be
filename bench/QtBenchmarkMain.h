#ifndef QTBENCHMARKMAIN_H
#define QTBENCHMARKMAIN_H

#include <benchmark/benchmark.h>

#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <functional>

// The machine's load as the kernel reports it, so that figures can be read
// against what else ran.
inline void PrintLoad(const char *when)
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("Load average %s: %s", when, load.readLine().constData());
}

// main() of a benchmark that needs a Qt application: QGuiApplication for
// text and pictures, QApplication for widgets. No window is ever shown.
// registerBenchmarks, when given, runs once the application stands.
template <typename Application>
int RunQtBenchmarks(int argc, char **argv, const std::function<void()> &registerBenchmarks = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (registerBenchmarks)
        registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintLoad("at the end");
    return 0;
}

#endif
