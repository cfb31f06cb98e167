// Cost of recording a host simulation run: one InitSimulationDLL2, ten million
// SimulateDLL2, one EndSimulationDLL2 through the real library, against two baselines in
// the same run: appending into vectors reserved in advance (the practical limit) and one
// heap object per sample.
#include "bench/ResidentMemory.h"
#include "tests/host/BlockLibrary.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loopsmith::bench {
namespace {

constexpr std::int64_t Steps = 10'000'000;
constexpr std::size_t InputVariety = 1024;

using InputVector = std::array<unsigned char, 30>;

// A spread of input vectors, so the recorded values are not all the same.
std::vector<InputVector> MakeInputs() {
    std::vector<InputVector> inputs(InputVariety);
    for (std::size_t i = 0; i < InputVariety; ++i) {
        const long double values[3] = {1.0L, 1.0L - 1.0L / static_cast<long double>(i + 1), 5.0L};
        // On x86-64 a long double is the 10-byte x87 value the host passes.
        for (int v = 0; v < 3; ++v) std::memcpy(inputs[i].data() + 10 * v, &values[v], 10);
    }
    return inputs;
}

struct TMeasure {
    double NsPerStep = 0;
    double PeakBytesPerStep = 0;
};
std::map<std::string, TMeasure> Results;

void Report(benchmark::State& state, const std::string& name, std::size_t peakGrowth) {
    const double steps = static_cast<double>(Steps) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["peak_bytes_per_step"] = static_cast<double>(peakGrowth) / static_cast<double>(Steps);
    Results[name].PeakBytesPerStep = static_cast<double>(peakGrowth) / static_cast<double>(Steps);
}

void BM_RecordingThroughTheExports(benchmark::State& state) {
    test::TBlockLibrary library(LOOPSMITH_LIBRARY_PATH);
    auto init = library.Get<test::TBlockLibrary::Record>("InitUserDLL");
    auto dispose = library.Get<test::TBlockLibrary::Record>("DisposeUserDLL");
    auto begin = library.Get<test::TBlockLibrary::InitSimulation>("InitSimulationDLL2");
    auto step = library.Get<test::TBlockLibrary::Simulate>("SimulateDLL2");
    auto end = library.Get<test::TBlockLibrary::Record>("EndSimulationDLL2");
    const auto inputs = MakeInputs();
    std::vector<unsigned char> block(6000, 0);
    init(block.data());
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A previous iteration's recording is freed by the next run's start.
        begin(0.001L, block.data(), inputs[0].data(), nullptr);
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        for (std::int64_t k = 1; k < Steps; ++k)
            step(0.0L, 0.001L, block.data(), inputs[static_cast<std::size_t>(k) % InputVariety].data(), nullptr);
        end(block.data());
        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
        state.ResumeTiming();
    }
    dispose(block.data());
    Report(state, "recording", peakGrowth);
}

void BM_ReservedVectorsBaseline(benchmark::State& state) {
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        std::vector<float> time, in, out;
        time.reserve(Steps);
        in.reserve(Steps);
        out.reserve(Steps);
        for (std::int64_t k = 0; k < Steps; ++k) {
            time.push_back(static_cast<float>(static_cast<long double>(k) * 0.001L));
            in.push_back(1.0f);
            out.push_back(static_cast<float>(k % InputVariety));
        }
        benchmark::DoNotOptimize(out.data());
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    Report(state, "reserved", peakGrowth);
}

struct THeapSample {
    virtual ~THeapSample() = default;
    float Value;
    explicit THeapSample(float value) : Value(value) {}
};

void BM_HeapObjectPerSampleBaseline(benchmark::State& state) {
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        std::vector<std::unique_ptr<THeapSample>> time, in, out;
        for (std::int64_t k = 0; k < Steps; ++k) {
            time.push_back(std::make_unique<THeapSample>(static_cast<float>(static_cast<long double>(k) * 0.001L)));
            in.push_back(std::make_unique<THeapSample>(1.0f));
            out.push_back(std::make_unique<THeapSample>(static_cast<float>(k % InputVariety)));
        }
        benchmark::DoNotOptimize(out.data());
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    Report(state, "heap", peakGrowth);
}

BENCHMARK(BM_RecordingThroughTheExports)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReservedVectorsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeapObjectPerSampleBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each run's time per step for the ratios printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime() * 1e6 / static_cast<double>(Steps);  // ms → ns per step
            if (run.benchmark_name().find("Recording") != std::string::npos) Results["recording"].NsPerStep = ns;
            if (run.benchmark_name().find("Reserved") != std::string::npos) Results["reserved"].NsPerStep = ns;
            if (run.benchmark_name().find("HeapObject") != std::string::npos) Results["heap"].NsPerStep = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace
} // namespace loopsmith::bench

int main(int argc, char** argv) {
    using loopsmith::bench::Results;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    loopsmith::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& rec = Results["recording"];
    const auto& reserved = Results["reserved"];
    const auto& heap = Results["heap"];
    std::printf("\nrecording: %.1f ns/step, peak %.1f bytes/step (normalised copies included)\n", rec.NsPerStep,
                rec.PeakBytesPerStep);
    std::printf("reserved vectors: %.1f ns/step, peak %.1f bytes/step\n", reserved.NsPerStep, reserved.PeakBytesPerStep);
    std::printf("heap object per sample: %.1f ns/step, peak %.1f bytes/step\n", heap.NsPerStep, heap.PeakBytesPerStep);
    if (rec.NsPerStep > 0) {
        std::printf("recording / reserved vectors: %.2f (target <= 1.5)\n", rec.NsPerStep / reserved.NsPerStep);
        std::printf("heap objects / recording: %.2f (target >= 6)\n", heap.NsPerStep / rec.NsPerStep);
    }
    benchmark::Shutdown();
    return 0;
}
