/*
 * Runs the registered benchmarks with the platform log quiet.
 */
#include <benchmark/benchmark.h>

#include "platform/log.h"

int main(int argc, char** argv) {
    platform::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; a leftover argument exits with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
