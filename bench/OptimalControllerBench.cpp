// Time of the bounded optimum on the heater's P-T1-Tt model (KS 0.69, T1 148 s, Tt 16 s),
// Ms ≤ 1.4: targets 20 ms for the PI and 100 ms for the PID. The baseline in the same run is
// one closed-loop check (simulation and margins) of the optimum found; the ratio says how
// many such checks the optimum costs.
#include "closedloop/ClosedLoopFigures.h"
#include "closedloop/OptimalController.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace loopsmith;

const TProcessModel Heater{TProcessModelKind::PT1Tt, 0.69, 148.0, 1, 16.0};

void BM_Optimum(benchmark::State& state) {
    const auto type = static_cast<TControllerType>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(OptimalController(Heater, type));
}

void BM_OneLoopOfTheOptimum(benchmark::State& state) {
    const TController controller = OptimalController(Heater, static_cast<TControllerType>(state.range(0))).Controller;
    for (auto _ : state) benchmark::DoNotOptimize(CheckLoop(Heater, controller));
}

BENCHMARK(BM_Optimum)->Arg(ctPI)->Arg(ctPID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLoopOfTheOptimum)->Arg(ctPI)->Arg(ctPID)->Unit(benchmark::kMillisecond);

// Keeps each run's processor time (the machine may be shared) for the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) Milliseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [type, name, target] : {std::tuple{ctPI, "PI", 20.0}, std::tuple{ctPID, "PID", 100.0}}) {
        const double optimum = reporter.Milliseconds["BM_Optimum/" + std::to_string(type)];
        const double loop = reporter.Milliseconds["BM_OneLoopOfTheOptimum/" + std::to_string(type)];
        if (optimum > 0.0 && loop > 0.0)
            std::printf("%-3s optimum %.2f ms (target %.0f ms), one closed loop %.3f ms, ratio %.1f\n", name, optimum,
                        target, loop, optimum / loop);
    }
    benchmark::Shutdown();
    return 0;
}
