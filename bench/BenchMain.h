#pragma once
// The main of the benchmarks without windows: an application named as the program's.
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

inline int LanceBanc(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
