// The four least-squares model fits (analysis/ModelFit.h) on a record of 3600 and one of 10^6
// samples, beside SciPy's least_squares fitting PT1-Tt alone on the same records in the same
// run (bench/model_fit_scipy.py in Debian's python3, one thread; skipped when python3-scipy is
// missing). The records: a heater's first-order response with dead time over one hour, noisy,
// with jittered times, written once per run to temporary files. Targets: the four fits on
// 3600 samples within 2 ms, on 10^6 within 30 ms, on one core. The ratios are printed at the
// end, and whether the fits' passes ran four lanes wide (AVX2) or two.
#include "RunTimes.h"
#include "analysis/ModelFit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* DebianPython = "/usr/bin/python3";

struct TRecord {
    std::vector<float> Time, Input, Output;
    std::filesystem::path File;
};

// KS = 1.3, T1 = 400 s, Tt = 120 s after a step of 10 at t = 0, over 3600 s, noise σ = 0.1,
// sampling times jittered by a tenth of their step.
TRecord MakeRecord(int samples) {
    TRecord r;
    std::mt19937 generator(static_cast<unsigned>(samples));
    const double step = 3600.0 / samples;
    std::uniform_real_distribution<double> jitter(-0.1 * step, 0.1 * step);
    std::normal_distribution<double> noise(0.0, 0.1);
    r.File = std::filesystem::temp_directory_path() /
             ("loopsmith-modelfit-" + std::to_string(::getpid()) + "-" + std::to_string(samples) + ".csv");
    std::ofstream out(r.File, std::ios::binary);
    out << "time,input,output\n";
    char line[96];
    for (int k = 0; k < samples; ++k) {
        const double t = k == 0 ? 0.0 : k * step + jitter(generator);
        const double y = (t > 120.0 ? 13.0 * (1.0 - std::exp(-(t - 120.0) / 400.0)) : 0.0) + noise(generator);
        r.Time.push_back(static_cast<float>(t));
        r.Input.push_back(10.0f);
        r.Output.push_back(static_cast<float>(y));
        const int length =
            std::snprintf(line, sizeof line, "%.9g,10,%.9g\n", double(r.Time.back()), double(r.Output.back()));
        out.write(line, length);
    }
    return r;
}

const TRecord& Record(int samples) {
    static std::map<int, TRecord> records;
    auto found = records.find(samples);
    if (found == records.end()) found = records.emplace(samples, MakeRecord(samples)).first;
    return found->second;
}

double gOurSse[2];

void BM_FourFits(benchmark::State& state) {
    const TRecord& r = Record(static_cast<int>(state.range(0)));
    loopsmith::TModelFits fits;
    for (auto _ : state) {
        fits = loopsmith::FitProcessModels(r.Time, r.Input, r.Output);
        benchmark::DoNotOptimize(fits);
    }
    state.counters["PT1-Tt SSE"] = fits.Model(loopsmith::TFitModelKind::PT1Tt).SumOfSquares;
    gOurSse[state.range(0) > 10000] = fits.Model(loopsmith::TFitModelKind::PT1Tt).SumOfSquares;
}

// The time least_squares itself takes, without the interpreter's start and the reading.
void BM_ScipyPT1TtBaseline(benchmark::State& state) {
    const TRecord& r = Record(static_cast<int>(state.range(0)));
    const std::string command = "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 " + std::string(DebianPython) + " " +
                                LOOPSMITH_BENCH_DIR "/model_fit_scipy.py " + r.File.string() + " 2>/dev/null";
    double sse = 0.0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        const bool read = pipe != nullptr && std::fscanf(pipe, "%lf %lf", &seconds, &sse) == 2;
        if (pipe != nullptr) ::pclose(pipe);
        if (!read) {
            state.SkipWithError("python3-scipy fehlt; diese Basis entfällt");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["PT1-Tt SSE"] = sse;
}

BENCHMARK(BM_FourFits)->Arg(3600)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ScipyPT1TtBaseline)
    ->Arg(3600)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    loopsmith::bench::TRunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#if defined(__x86_64__) && defined(__GNUC__)
    // The fits' passes run four lanes wide with AVX2, else two; the figures depend on it.
    std::printf("passes of the fits: %s\n", loopsmith::ModelFitLanes() == 4 ? "four lanes (AVX2)" : "two lanes (SSE2)");
#endif
    for (const char* samples : {"3600", "1000000"}) {
        const double ours = reporter.Cpu(std::string("BM_FourFits/") + samples);
        const double scipy = reporter.Real(std::string("BM_ScipyPT1TtBaseline/") + samples);
        if (ours > 0.0)
            std::printf("four fits on %7s samples: %8.2f ms CPU (target %s)\n", samples, ours,
                        std::string(samples) == "3600" ? "at most 2 ms" : "at most 30 ms");
        if (ours > 0.0 && scipy > 0.0)
            std::printf("SciPy PT1-Tt alone / our four fits, %7s samples: %8.2f ms / %8.2f ms = %6.1f\n", samples,
                        scipy, ours, scipy / ours);
    }
    for (const char* samples : {"3600", "1000000"}) std::filesystem::remove(Record(std::atoi(samples)).File);
    benchmark::Shutdown();
}
