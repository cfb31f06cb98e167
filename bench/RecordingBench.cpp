// Cost of recording a host simulation run: one InitSimulationDLL2, ten million
// SimulateDLL2, one EndSimulationDLL2 through the real library, against three baselines in
// the same run: appending into vectors reserved in advance (the practical limit), the same
// behind a call of the export's shape (what any block costs a host), and one heap object
// per sample. The steps and the end of the run are timed apart: the end makes the recording
// the signal set and draws the view that is shown, ten million samples of it.
#include "bench/ResidentMemory.h"
#include "tests/block/BlockLibrary.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
    double NsPerStep = 0;      // the median of the repetitions
    double FirstNsPerStep = 0; // the first repetition, which meets the memory of the process fresh
    double PeakBytesPerStep = 0;
};
std::map<std::string, TMeasure> Results;

void Report(benchmark::State& state, const std::string& name, std::size_t peakGrowth) {
    const double steps = static_cast<double>(Steps) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
    state.counters["peak_bytes_per_step"] = static_cast<double>(peakGrowth) / static_cast<double>(Steps);
    Results[name].PeakBytesPerStep = static_cast<double>(peakGrowth) / static_cast<double>(Steps);
}

// A block of the library with its exports, and the run that both timings below share.
struct TRecordingBlock {
    TRecordingBlock()
        : Library(LOOPSMITH_LIBRARY_PATH), Init(Library.Get<test::TBlockLibrary::Record>("InitUserDLL")),
          Dispose(Library.Get<test::TBlockLibrary::Record>("DisposeUserDLL")),
          Begin(Library.Get<test::TBlockLibrary::InitSimulation>("InitSimulationDLL2")),
          Step(Library.Get<test::TBlockLibrary::Simulate>("SimulateDLL2")),
          End(Library.Get<test::TBlockLibrary::Record>("EndSimulationDLL2")), Inputs(MakeInputs()), Block(6000, 0) {
        Init(Block.data());
    }
    ~TRecordingBlock() { Dispose(Block.data()); }

    void RunSteps() {
        Begin(0.001L, Block.data(), Inputs[0].data(), nullptr);
        for (std::int64_t k = 1; k < Steps; ++k)
            Step(0.0L, 0.001L, Block.data(), Inputs[static_cast<std::size_t>(k) % InputVariety].data(), nullptr);
    }

    test::TBlockLibrary Library;
    test::TBlockLibrary::Record Init, Dispose;
    test::TBlockLibrary::InitSimulation Begin;
    test::TBlockLibrary::Simulate Step;
    test::TBlockLibrary::Record End;
    std::vector<InputVector> Inputs;
    std::vector<unsigned char> Block;
};

void BM_RecordingSteps(benchmark::State& state) {
    TRecordingBlock block;
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's recording is freed by the start of this run.
        block.Begin(0.001L, block.Block.data(), block.Inputs[0].data(), nullptr);
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        block.RunSteps();
        state.PauseTiming();
        block.End(block.Block.data());
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
        state.ResumeTiming();
    }
    Report(state, "recording", peakGrowth);
}

void BM_EndOfRun(benchmark::State& state) {
    TRecordingBlock block;
    for (auto _ : state) {
        state.PauseTiming();
        block.RunSteps();
        state.ResumeTiming();
        block.End(block.Block.data());
    }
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

// The least a host's call costs: a function with the export's signature, called through a
// pointer as the host calls, that decodes the two values and appends them and the time to
// vectors reserved in advance. What the block does beyond this is its own cost.
[[gnu::noinline]] void ExportShapedStep(long double, long double stepSize, unsigned char*, const unsigned char* inputs,
                                        unsigned char*);
struct TExportShapedLists {
    std::vector<float> Time, In, Out;
    std::int32_t Count = 0;
} ExportShaped;

void ExportShapedStep(long double, long double stepSize, unsigned char*, const unsigned char* inputs, unsigned char*) {
    long double in, out;
    std::memcpy(&in, inputs, 10);
    std::memcpy(&out, inputs + 10, 10);
    ExportShaped.Time.push_back(static_cast<float>(static_cast<long double>(ExportShaped.Count) * stepSize));
    ExportShaped.In.push_back(static_cast<float>(in));
    ExportShaped.Out.push_back(static_cast<float>(out));
    ++ExportShaped.Count;
}

void BM_ExportShapedCallBaseline(benchmark::State& state) {
    const std::vector<InputVector> inputs = MakeInputs();
    std::vector<unsigned char> block(6000, 0);
    // Volatile, so that the calls stay calls through a pointer.
    test::TBlockLibrary::Simulate volatile step = ExportShapedStep;
    for (auto _ : state) {
        state.PauseTiming();
        ExportShaped = TExportShapedLists{};
        ExportShaped.Time.reserve(Steps);
        ExportShaped.In.reserve(Steps);
        ExportShaped.Out.reserve(Steps);
        state.ResumeTiming();
        const test::TBlockLibrary::Simulate call = step;
        for (std::int64_t k = 0; k < Steps; ++k)
            call(0.0L, 0.001L, block.data(), inputs[static_cast<std::size_t>(k) % InputVariety].data(), nullptr);
        benchmark::DoNotOptimize(ExportShaped.Out.data());
    }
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

// Each of the first four is repeated and its median taken: on a machine shared with others a
// single run can be a third slower than the next. The first repetition is kept as well: it is
// the one whose memory the process gets from the system for the first time, which costs more
// on a virtual machine that hands memory freed for a while back to its host.
constexpr int Repetitions = 5;
BENCHMARK(BM_RecordingSteps)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_EndOfRun)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_ReservedVectorsBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_ExportShapedCallBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(Repetitions);
BENCHMARK(BM_HeapObjectPerSampleBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each benchmark's time per step for the ratios printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool first = run.run_type == Run::RT_Iteration && run.repetition_index <= 0;
            if (!median && !single && !first) continue;
            const double ns = run.GetAdjustedRealTime() * 1e6 / static_cast<double>(Steps); // ms → ns per step
            TMeasure& measure = Results[ResultName(run.benchmark_name())];
            if (median || single) measure.NsPerStep = ns;
            if (first) measure.FirstNsPerStep = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static std::string ResultName(const std::string& benchmark) {
        for (const auto& [part, name] :
             {std::pair{"RecordingSteps", "recording"}, std::pair{"EndOfRun", "end"}, std::pair{"Reserved", "reserved"},
              std::pair{"HeapObject", "heap"}, std::pair{"ExportShaped", "call"}})
            if (benchmark.find(part) != std::string::npos) return name;
        return benchmark;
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
    const auto& end = Results["end"];
    const auto& reserved = Results["reserved"];
    const auto& heap = Results["heap"];
    const auto& call = Results["call"];
    std::printf("\nMedians of %d repetitions (first repetition in brackets):\n", loopsmith::bench::Repetitions);
    std::printf("recording, steps: %.1f ns/step (%.1f), peak %.1f bytes/step (normalised copies included)\n",
                rec.NsPerStep, rec.FirstNsPerStep, rec.PeakBytesPerStep);
    std::printf("end of the run (signal set and the shown view drawn): %.0f ms (%.0f), %.1f ns/step\n",
                end.NsPerStep * static_cast<double>(loopsmith::bench::Steps) / 1e6,
                end.FirstNsPerStep * static_cast<double>(loopsmith::bench::Steps) / 1e6, end.NsPerStep);
    std::printf("reserved vectors: %.1f ns/step (%.1f), peak %.1f bytes/step\n", reserved.NsPerStep,
                reserved.FirstNsPerStep, reserved.PeakBytesPerStep);
    std::printf("export-shaped call into reserved vectors: %.1f ns/step (%.1f)\n", call.NsPerStep, call.FirstNsPerStep);
    std::printf("heap object per sample: %.1f ns/step, peak %.1f bytes/step\n", heap.NsPerStep, heap.PeakBytesPerStep);
    if (rec.NsPerStep > 0 && reserved.NsPerStep > 0 && call.NsPerStep > 0) {
        std::printf("recording steps / reserved vectors: %.2f (%.2f) (target <= 1.5)\n",
                    rec.NsPerStep / reserved.NsPerStep, rec.FirstNsPerStep / reserved.FirstNsPerStep);
        std::printf("heap objects / recording steps: %.2f (target >= 6)\n", heap.NsPerStep / rec.NsPerStep);
        std::printf("whole run (steps and end) / reserved vectors: %.2f (%.2f) (target <= 1.6)\n",
                    (rec.NsPerStep + end.NsPerStep) / reserved.NsPerStep,
                    (rec.FirstNsPerStep + end.FirstNsPerStep) / reserved.FirstNsPerStep);
        std::printf("export-shaped call / reserved vectors: %.2f (%.2f); whole run / export-shaped call: %.2f (%.2f)\n",
                    call.NsPerStep / reserved.NsPerStep, call.FirstNsPerStep / reserved.FirstNsPerStep,
                    (rec.NsPerStep + end.NsPerStep) / call.NsPerStep,
                    (rec.FirstNsPerStep + end.FirstNsPerStep) / call.FirstNsPerStep);
    }
    benchmark::Shutdown();
    return 0;
}
