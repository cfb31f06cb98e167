// A batch through the command line: `loopsmith analyse --json` on 1000 logs of 3600 rows,
// once with the process on one processor and once on all it may use, in the same run. The
// ratio says how the batch scales with the cores: the files and their analyses share one
// pool of threads. Beside it `loopsmith audit` of the same logs with the same options
// (--closed-loop, which the audit always has), which writes a report and a thumbnail per log
// and the index, against `analyse --json --closed-loop` on all processors.
#include "cli/LoopsmithCommand.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sched.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Files = 1000;
constexpr int Rows = 3600;

// Heater logs sampled every second, each with its own gain, lag and noise, the step at
// 300 s; written once per run into a folder of their own and removed at its end.
class TBenchLogs {
public:
    TBenchLogs() : FFolder(std::filesystem::temp_directory_path() / ("loopsmith-batch-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(FFolder);
        std::mt19937 generator(17);
        std::uniform_real_distribution<double> gain(0.5, 2.0), lag(60.0, 600.0);
        std::normal_distribution<double> noise(0.0, 0.05);
        char line[96];
        for (int f = 0; f < Files; ++f) {
            const std::filesystem::path path = FFolder / ("log" + std::to_string(f) + ".csv");
            std::ofstream out(path, std::ios::binary);
            out << "Zeit,Heizleistung,Temperatur\n";
            const double k = gain(generator), t1 = lag(generator);
            for (int i = 0; i < Rows; ++i) {
                const double u = i >= 300 ? 40.0 : 0.0;
                const double y =
                    20.0 + (i >= 300 ? k * 40.0 * (1.0 - std::exp(-(i - 300) / t1)) : 0.0) + noise(generator);
                out.write(line, std::snprintf(line, sizeof line, "%d,%g,%.2f\n", i, u, y));
            }
            FArguments.push_back(path.string());
        }
    }
    ~TBenchLogs() { std::filesystem::remove_all(FFolder); }

    std::vector<std::string> Arguments(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), FArguments.begin(), FArguments.end());
        return arguments;
    }
    std::filesystem::path AuditFolder() const { return FFolder / "audit"; }

private:
    std::filesystem::path FFolder;
    std::vector<std::string> FArguments;
};

const TBenchLogs& Logs() {
    static const TBenchLogs logs;
    return logs;
}

std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The command with the calling thread, and so the pool it starts, on processors of the
// first `processors` the process may use (0: all of them).
void RunBatch(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        std::ostringstream out, err;
        const int status = loopsmith::cli::RunLoopsmith(arguments, {out, err});
        if (status != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_AnalyseBatch(benchmark::State& state) {
    const int processors = static_cast<int>(state.range(0));
    cpu_set_t all, used;
    sched_getaffinity(0, sizeof all, &all);
    used = all;
    if (processors > 0) {
        CPU_ZERO(&used);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &used);
                ++taken;
            }
    }
    sched_setaffinity(0, sizeof used, &used);
    RunBatch(state, Logs().Arguments({"analyse", "--json"}));
    sched_setaffinity(0, sizeof all, &all);
    state.counters["processors"] = CPU_COUNT(&used);
}
BENCHMARK(BM_AnalyseBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AnalyseClosedLoopBatch(benchmark::State& state) {
    RunBatch(state, Logs().Arguments({"analyse", "--json", "--closed-loop"}));
}
BENCHMARK(BM_AnalyseClosedLoopBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AuditBatch(benchmark::State& state) {
    RunBatch(state, Logs().Arguments({"audit", "--out", Logs().AuditFolder().string()}));
}
BENCHMARK(BM_AuditBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's time for the ratio printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) Seconds()[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // As the program's main does.
    loopsmith::cli::KeepFreedMemoryForBatches();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto seconds = [](const char* name) {
        const auto found = Seconds().find(std::string(name) + "/min_time:2.000/real_time");
        return found == Seconds().end() ? 0.0 : found->second;
    };
    const double one = seconds("BM_AnalyseBatch/1"), all = seconds("BM_AnalyseBatch/0");
    if (one > 0.0 && all > 0.0)
        std::printf("%d logs of %d rows: one processor %.3f s, all %.3f s, %.1f times faster\n", Files, Rows, one, all,
                    one / all);
    const double analyse = seconds("BM_AnalyseClosedLoopBatch"), audit = seconds("BM_AuditBatch");
    if (analyse > 0.0 && audit > 0.0)
        std::printf("audit %.3f s against analyse --json --closed-loop %.3f s: %.2f times its time\n", audit, analyse,
                    audit / analyse);
    benchmark::Shutdown();
    return 0;
}
