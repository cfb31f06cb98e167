// The whole command with no options on a batch: `loopsmith analyse FILES...` (reading, step
// finder, every analysis, the four model fits, every rule, the table) and the same with
// --json, on 300 heater logs of 3600 rows, the process pinned to one processor; beside it, in
// the same run and on the same processor, SciPy fitting PT1-Tt alone to the same files
// (bench/batch_fit_scipy.py in Debian's python3: per file np.loadtxt and least_squares, timed
// inside the interpreter; skipped when python3-scipy is missing). Target: the command at least
// 3 times faster than the SciPy fits. The figures and the ratios are printed at the end.
#include "RunTimes.h"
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

constexpr int Files = 300;
constexpr int Rows = 3600;
constexpr double TargetRatio = 3.0;
constexpr const char* DebianPython = "/usr/bin/python3";

// Heater logs sampled every second: the power stepped from 0 to 40 % at 300 s, the
// temperature rising from 20 °C after its own dead time with its own gain and lag, noise
// σ = 0.05 K, logged with two decimals; written once per run into a folder of their own and
// removed at its end.
class TBenchLogs {
public:
    TBenchLogs()
        : FFolder(std::filesystem::temp_directory_path() / ("loopsmith-command-batch-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(FFolder);
        std::mt19937 generator(23);
        std::uniform_real_distribution<double> gain(0.5, 2.0), lag(60.0, 600.0), deadTime(5.0, 60.0);
        std::normal_distribution<double> noise(0.0, 0.05);
        char line[96];
        for (int f = 0; f < Files; ++f) {
            const std::filesystem::path path = FFolder / ("log" + std::to_string(f) + ".csv");
            std::ofstream out(path, std::ios::binary);
            out << "Zeit,Heizleistung,Temperatur\n";
            const double k = gain(generator), t1 = lag(generator), tt = deadTime(generator);
            for (int i = 0; i < Rows; ++i) {
                const double u = i >= 300 ? 40.0 : 0.0;
                const double s = i - 300.0 - tt;
                const double y = 20.0 + (s > 0.0 ? k * 40.0 * -std::expm1(-s / t1) : 0.0) + noise(generator);
                out.write(line, std::snprintf(line, sizeof line, "%d,%g,%.2f\n", i, u, y));
            }
            FPaths.push_back(path.string());
        }
    }
    ~TBenchLogs() { std::filesystem::remove_all(FFolder); }
    TBenchLogs(const TBenchLogs&) = delete;
    TBenchLogs& operator=(const TBenchLogs&) = delete;

    const std::vector<std::string>& Paths() const { return FPaths; }

private:
    std::filesystem::path FFolder;
    std::vector<std::string> FPaths;
};

const TBenchLogs& Logs() {
    static const TBenchLogs logs;
    return logs;
}

// The calling thread, and so the pool and the interpreter it starts, on the first processor
// the process may use, for as long as it lives.
class TOneProcessor {
public:
    TOneProcessor() {
        sched_getaffinity(0, sizeof FAll, &FAll);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &FAll)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~TOneProcessor() { sched_setaffinity(0, sizeof FAll, &FAll); }
    TOneProcessor(const TOneProcessor&) = delete;
    TOneProcessor& operator=(const TOneProcessor&) = delete;

private:
    cpu_set_t FAll;
};

void RunCommand(benchmark::State& state, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), Logs().Paths().begin(), Logs().Paths().end());
    const TOneProcessor pinned;
    for (auto _ : state) {
        std::ostringstream out, err;
        const int status = loopsmith::cli::RunLoopsmith(arguments, {out, err});
        if (status != loopsmith::cli::ExitOk) state.SkipWithError(("Befehl gescheitert: " + err.str()).c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_AnalyseTable(benchmark::State& state) {
    RunCommand(state, {"analyse"});
}

void BM_AnalyseJson(benchmark::State& state) {
    RunCommand(state, {"analyse", "--json"});
}

// The seconds the interpreter reports for its fits of all files.
void BM_ScipyPT1TtBaseline(benchmark::State& state) {
    std::string command = "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 " + std::string(DebianPython) +
                          " " LOOPSMITH_BENCH_DIR "/batch_fit_scipy.py";
    for (const std::string& path : Logs().Paths()) command += " " + path;
    command += " 2>/dev/null";
    const TOneProcessor pinned;
    double medianLag = 0.0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        int fitted = 0;
        const bool read = pipe != nullptr && std::fscanf(pipe, "%lf %d %lf", &seconds, &fitted, &medianLag) == 3;
        if (pipe != nullptr) ::pclose(pipe);
        if (!read || fitted != Files) {
            state.SkipWithError("python3-scipy fehlt; diese Basis entfällt");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["median_T1"] = medianLag;
}

BENCHMARK(BM_AnalyseTable)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AnalyseJson)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScipyPT1TtBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // As the program's main does.
    loopsmith::cli::KeepFreedMemoryForBatches();
    benchmark::Initialize(&argc, argv);
    Logs();
    loopsmith::bench::TRunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double scipy = reporter.Real("BM_ScipyPT1TtBaseline");
    for (const char* name : {"BM_AnalyseTable", "BM_AnalyseJson"}) {
        const double ours = reporter.Real(name);
        if (ours <= 0.0) continue;
        std::printf("%-16s %d logs of %d rows, one processor: %8.1f ms, %.3f ms per log\n", name, Files, Rows, ours,
                    ours / Files);
        if (scipy > 0.0)
            std::printf("SciPy PT1-Tt alone / %-16s %8.1f ms / %8.1f ms = %5.2f (target at least %.0f)\n", name, scipy,
                        ours, scipy / ours, TargetRatio);
    }
    benchmark::Shutdown();
    return 0;
}
