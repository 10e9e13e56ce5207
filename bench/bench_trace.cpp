// Cost of the trace recorder: ./build/bench/bench_trace
#include "uTraceur.h"

#include <benchmark/benchmark.h>

static void TraceStepRepeated(benchmark::State &state)
{
    // Records the step once beforehand, so even the first timed call is a repeat.
    TraceStep("33100");
    for (auto _ : state)
        TraceStep("33100");
}
BENCHMARK(TraceStepRepeated);

static void TraceStepAppend(benchmark::State &state)
{
    bool flip = false;
    for (auto _ : state) {
        // Alternating the two texts makes each call differ from the one before.
        TraceStep(flip ? "33100" : "33101");
        flip = !flip;
    }
}
BENCHMARK(TraceStepAppend);

BENCHMARK_MAIN();
