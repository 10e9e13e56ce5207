// Cost of writing a packed date: ./build/bench/bench_dates
#include "uDatesOutils.h"

#include <benchmark/benchmark.h>

static void PackedDateToTextSlash(benchmark::State &state)
{
    // 25 * 512 + 3 * 32 + 27: years since 2000 in the high bits, then month, then day.
    const PackedDate d = 12923; // 27 March 2025
    for (auto _ : state)
        benchmark::DoNotOptimize(PackedDateToText(d, 0, QLatin1Char('/'), false));
}
BENCHMARK(PackedDateToTextSlash);

static void PackedDateToTextLong(benchmark::State &state)
{
    // Same date as above, so the two timings differ only by the second argument.
    const PackedDate d = 12923;
    for (auto _ : state)
        benchmark::DoNotOptimize(PackedDateToText(d, 1, QLatin1Char('/'), false));
}
BENCHMARK(PackedDateToTextLong);

BENCHMARK_MAIN();
