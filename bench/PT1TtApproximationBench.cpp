// Time of the PT1-Tt approximation over the record length: a noisy third-order step response
// of 20 s with 10^3 … 10^7 samples, progress text formatted for every candidate as the
// window's status bar does. The complexity line fits the growth in N.
#include "analysis/PT1TtApproximation.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <string>

namespace {

struct Record {
    zx::TSingleList Times, Inputs, Outputs;

    explicit Record(int count) {
        const double dt = 20.0 / count;
        std::mt19937 generator(4711);
        std::normal_distribution<double> noise(0.0, 0.01);
        for (int k = 0; k < count; ++k) {
            const double x = k * dt; // T = 1 s, gain 2
            Times.Add(static_cast<float>(k * dt));
            Inputs.Add(1.0f);
            Outputs.Add(static_cast<float>(2 * (1 - std::exp(-x) * (1 + x + x * x / 2)) + noise(generator)));
        }
    }
};

void BM_PT1TtApproximation(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Record record(count);
    std::string status;
    const loopsmith::PT1TtProgress progress = [&](int i, int candidates) {
        status = loopsmith::PT1TtProgressText(i, candidates);
    };
    for (auto _ : state) {
        auto result = loopsmith::DeterminePT1TtApproximation(record.Times, record.Inputs, record.Outputs, progress);
        benchmark::DoNotOptimize(result);
        if (!result.Ok) state.SkipWithError("fit failed");
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PT1TtApproximation)
    ->Arg(999)
    ->RangeMultiplier(10)
    ->Range(1000, 10000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
