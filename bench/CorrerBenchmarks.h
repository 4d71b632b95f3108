#pragma once
// What every benchmark program that needs Qt does around its benchmarks: the offscreen platform unless one is
// asked for, and Google Benchmark's own start, argument check, run and end.
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

inline void plataformaFueraDePantalla()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Call with the application already made.
inline int correrBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
