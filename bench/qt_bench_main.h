#pragma once
// main() of the benchmarks that need widgets: a QApplication on the offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

inline int runQtBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
