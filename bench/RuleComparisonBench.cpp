// Time of the whole comparison table on a P-T1-Tt model: every rule that applies to a
// self-regulating process, simulated after a set-point and a disturbance step, margins found.
// The dialog recomputes it on every click, so the target is 20 ms. The baseline in the same
// run is one loop checked alone; the ratio printed at the end compares the table with as
// many single loops as it has rules.
#include "closedloop/RuleComparison.h"
#include "tests/closedloop/SampleProcess.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace loopsmith;

using test::SampleCharacteristics;
const TProcessModel& Fit = test::SampleFit;

void BM_OneLoop(benchmark::State& state) {
    const auto type = static_cast<TControllerType>(state.range(0));
    const TController controller = ControllerOf(type, 2.0, 8.0, 0.5, 10.0);
    for (auto _ : state) benchmark::DoNotOptimize(CheckLoop(Fit, controller));
}

void BM_ComparisonTable(benchmark::State& state) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Controller = static_cast<TControllerType>(state.range(0));
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto table = CompareRules(page, SampleCharacteristics(), Fit, 10.0);
        rows = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_OneLoop)->Arg(ctPI)->Arg(ctPID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparisonTable)->Arg(ctP)->Arg(ctPI)->Arg(ctPD)->Arg(ctPID)->Unit(benchmark::kMillisecond);

// Keeps each run's times and row count for the ratios printed at the end; the processor time
// counts, as the machine may be shared.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> Runs; // milliseconds of CPU time, rows
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const auto rows = run.counters.find("rows");
            Runs[run.benchmark_name()] = {run.GetAdjustedCPUTime(),
                                          rows == run.counters.end() ? 0.0 : double(rows->second)};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* types[] = {"P", "PI", "PD", "PID"};
    for (int type : {ctPI, ctPID}) {
        const auto table = reporter.Runs["BM_ComparisonTable/" + std::to_string(type)];
        const auto one = reporter.Runs["BM_OneLoop/" + std::to_string(type)];
        if (table.first > 0.0 && one.first > 0.0)
            std::printf("%s: table of %.0f rules %.2f ms, one loop %.3f ms, table / (rules x one loop) %.2f\n",
                        types[type], table.second, table.first, one.first, table.first / (table.second * one.first));
    }
    for (int type : {ctP, ctPI, ctPD, ctPID}) {
        const auto table = reporter.Runs["BM_ComparisonTable/" + std::to_string(type)];
        if (table.first > 0.0) std::printf("%-3s table %.2f ms (target 20 ms)\n", types[type], table.first);
    }
    benchmark::Shutdown();
    return 0;
}
