#pragma once
// The main of the benchmarks that need real windows: an offscreen application around the runs.
#include "uApplication.h"

#include <QtCore/QByteArray>
#include <benchmark/benchmark.h>

inline int LanceBancFenetres(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
