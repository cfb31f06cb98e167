// Reading a CSV file of 10^6 rows of measured data (a jittered, noisy step response) against
// baselines measured in the same run: reading the file's bytes from the page cache (the
// limit), parsing its lines with std::strtod, and NumPy's loadtxt in Debian's python3 (its
// parse alone; skipped when python3-numpy is missing). The ratios are printed at the end;
// a new benchmark of the same file adds its line to RatioLines.
#include "RunTimes.h"
#include "ResidentMemory.h"
#include "analysis/StepFinder.h"
#include "cli/LoopsmithCommand.h"
#include "io/CsvReader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <fcntl.h>
#include <sched.h>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr std::size_t ChunkBytes = 1024 * 1024;
// Debian's interpreter, where python3-numpy is installed.
constexpr const char* DebianPython = "/usr/bin/python3";

// The file, written once per run and removed at its end: a heater stepped from 0 to 40 %
// at 100 s, the temperature rising from 20 °C with a lag of 600 s, sampled every 10 ms with
// jitter, noise and a resolution of 0.01 °C.
class TBenchFile {
public:
    TBenchFile()
        : FPath(std::filesystem::temp_directory_path() / ("loopsmith-bench-" + std::to_string(::getpid()) + ".csv")) {
        std::mt19937 generator(9);
        std::uniform_real_distribution<double> jitter(-0.001, 0.001);
        std::normal_distribution<double> noise(0.0, 0.02);
        std::ofstream out(FPath, std::ios::binary);
        out << "Zeit,Heizleistung,Temperatur\n";
        char line[96];
        for (int k = 0; k < Rows; ++k) {
            const double t = 0.01 * k + jitter(generator);
            const double u = t >= 100.0 ? 40.0 : 0.0;
            const double y =
                20.0 + (t >= 100.0 ? 45.0 * (1.0 - std::exp(-(t - 100.0) / 600.0)) : 0.0) + noise(generator);
            const int length = std::snprintf(line, sizeof line, "%.4f,%g,%.2f\n", t < 0.0 ? 0.0 : t, u, y);
            out.write(line, length);
        }
    }
    ~TBenchFile() { std::filesystem::remove(FPath); }

    const std::filesystem::path& Path() const { return FPath; }
    std::uintmax_t Bytes() const { return std::filesystem::file_size(FPath); }

private:
    std::filesystem::path FPath;
};

const TBenchFile& BenchFile() {
    static const TBenchFile file;
    return file;
}

void ReportRows(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * Rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BenchFile().Bytes()));
}

void BM_ReadBytesBaseline(benchmark::State& state) {
    std::vector<char> buffer(ChunkBytes);
    for (auto _ : state) {
        const int fd = ::open(BenchFile().Path().c_str(), O_RDONLY);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    ReportRows(state);
}

void BM_StrtodLinesBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(BenchFile().Path());
        std::string line;
        std::getline(in, line);
        std::vector<float> time, input, output;
        while (std::getline(in, line)) {
            char* end = nullptr;
            time.push_back(static_cast<float>(std::strtod(line.c_str(), &end)));
            input.push_back(static_cast<float>(std::strtod(end + 1, &end)));
            output.push_back(static_cast<float>(std::strtod(end + 1, &end)));
        }
        benchmark::DoNotOptimize(output.data());
    }
    ReportRows(state);
}

void BM_ReadCsvFile(benchmark::State& state) {
    // The benchmark runs this function several times; the first reading of the process is
    // the one whose memory is all fresh, as it is for the command.
    static std::size_t firstPeakGrowth = 0;
    static bool first = true;
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        const std::size_t before = loopsmith::bench::ResidentBytes();
        loopsmith::bench::ResetPeakResident();
        const loopsmith::TMeasuredDataResult result = loopsmith::ReadCsvFile(BenchFile().Path());
        // The threads of the iteration before may still give memory back while this one
        // starts, so that the peak can lie below the resident bytes before.
        const std::size_t peak = loopsmith::bench::PeakResidentBytes();
        peakGrowth = std::max(peakGrowth, peak > before ? peak - before : 0);
        if (first) firstPeakGrowth = peakGrowth;
        first = false;
        if (!result.Ok() || result.Data.Time.size() != static_cast<std::size_t>(Rows))
            state.SkipWithError(("Lesen gescheitert: " + result.Error.Text).c_str());
        benchmark::DoNotOptimize(result.Data.Output.data());
    }
    ReportRows(state);
    // The three lists of singles are 12 bytes a row; the rest is the line buffers and the
    // lists of the shares not yet placed. Later readings reuse memory that the allocator
    // kept, so that their growth is smaller.
    state.counters["peak_bytes_per_row"] = static_cast<double>(peakGrowth) / Rows;
    state.counters["first_peak_bytes_per_row"] = static_cast<double>(firstPeakGrowth) / Rows;
}

// What the reading adds to the parsing when nothing is chosen: the guess of the columns from
// the content of the file's start, and the step finder over the samples read. The column
// guess is the format guess with every column left open against the same guess with the
// three columns chosen (BM_FormatGuessBaseline), which the parsing already holds; it reads
// lines spread over the file besides its start.
const loopsmith::TFileStart& BenchFileStart() {
    static const loopsmith::TFileStart start = loopsmith::ReadFileStart(BenchFile().Path());
    return start;
}

// With a column left open, the lines spread over the file are read as the reader reads them.
void GuessFormat(benchmark::State& state, const loopsmith::TCsvOptions& options) {
    const bool columnsOpen = options.TimeColumn.empty() || options.InputColumn.empty() || options.OutputColumn.empty();
    const int descriptor = ::open(BenchFile().Path().c_str(), O_RDONLY);
    for (auto _ : state) {
        const std::string later =
            columnsOpen ? loopsmith::FileSpreadLines(descriptor, BenchFile().Bytes(), BenchFileStart().Text.size())
                        : "";
        const loopsmith::TCsvFormat format = loopsmith::GuessCsvFormat(BenchFileStart().Text, options, later);
        if (format.InputColumn != 1 || format.OutputColumn != 2) state.SkipWithError("Spalten nicht wie erwartet");
        benchmark::DoNotOptimize(format.ColumnCount);
    }
    ::close(descriptor);
}

void BM_FormatGuessBaseline(benchmark::State& state) {
    loopsmith::TCsvOptions chosen;
    chosen.TimeColumn = "1";
    chosen.InputColumn = "2";
    chosen.OutputColumn = "3";
    GuessFormat(state, chosen);
}

void BM_FormatAndColumnGuess(benchmark::State& state) {
    GuessFormat(state, {});
}

void BM_StepFinder(benchmark::State& state) {
    static const loopsmith::TMeasuredDataResult read = loopsmith::ReadCsvFile(BenchFile().Path());
    for (auto _ : state) {
        const loopsmith::TStepFinding finding = loopsmith::FindStep(read.Data.Time, read.Data.Input, read.Data.Output);
        if (finding.Steps.size() != 1) state.SkipWithError("Sprung nicht wie erwartet");
        benchmark::DoNotOptimize(finding.OutputBefore);
    }
    ReportRows(state);
}

// The whole of "loopsmith analyse --json" on the file: parse, merge, normalise at the step,
// every analysis of a self-regulating process, every rule for every controller type, and the
// JSON line. The type is given, so that no analysis is skipped for an undecided detection.
void BM_AnalyseCommand(benchmark::State& state) {
    const std::vector<std::string> arguments{
        "analyse", BenchFile().Path().string(), "--json", "--t1", "100", "--out-offset", "20", "--type", "mit"};
    for (auto _ : state) {
        std::ostringstream out, err;
        const int status = loopsmith::cli::RunLoopsmith(arguments, {out, err, false});
        if (status != loopsmith::cli::ExitOk || out.str().find("\"rules\":[{") == std::string::npos)
            state.SkipWithError(("Befehl gescheitert: " + err.str()).c_str());
        benchmark::DoNotOptimize(out.str().data());
    }
    ReportRows(state);
}

// A file whose writer crashed: the first 10 MB of rows of the bench file, then 50 MB of
// zero bytes. It is refused, and refusing it read in shares must cost about what reading it
// line by line costs: a share that ends in the long last line reads on to its end once,
// and the shares within it pass over their bytes without keeping them.
class TZeroTailFile {
public:
    static constexpr std::size_t RowBytes = 10'000'000;
    static constexpr std::size_t ZeroBytes = 50'000'000;
    TZeroTailFile()
        : FPath(std::filesystem::temp_directory_path() /
                ("loopsmith-bench-zeros-" + std::to_string(::getpid()) + ".csv")) {
        std::ifstream in(BenchFile().Path(), std::ios::binary);
        std::string rows(RowBytes, '\0');
        in.read(rows.data(), static_cast<std::streamsize>(rows.size()));
        rows.resize(rows.rfind('\n') + 1);
        std::ofstream out(FPath, std::ios::binary);
        out << rows << std::string(ZeroBytes, '\0');
    }
    ~TZeroTailFile() { std::filesystem::remove(FPath); }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

const TZeroTailFile& ZeroTailFile() {
    static const TZeroTailFile file;
    return file;
}

void ReadZeroTail(benchmark::State& state) {
    for (auto _ : state) {
        const loopsmith::TMeasuredDataResult result = loopsmith::ReadCsvFile(ZeroTailFile().Path());
        if (result.Ok() || result.Error.Text.find("Nullbytes") == std::string::npos)
            state.SkipWithError(("unerwartet: " + result.Error.Text).c_str());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(ZeroTailFile().Path())));
}

void BM_ReadZeroTail(benchmark::State& state) {
    ReadZeroTail(state);
}

// The same on one processor, which the reader takes as the sign to read line by line.
void BM_ReadZeroTailLineByLineBaseline(benchmark::State& state) {
    cpu_set_t all;
    ::sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ::sched_setaffinity(0, sizeof one, &one);
    ReadZeroTail(state);
    ::sched_setaffinity(0, sizeof all, &all);
}

// The time loadtxt itself reports, without the start of the interpreter.
void BM_NumpyLoadtxtBaseline(benchmark::State& state) {
    const std::string command = std::string(DebianPython) +
                                " -c \"import sys,time,numpy; t=time.perf_counter(); "
                                "numpy.loadtxt(sys.argv[1], delimiter=',', skiprows=1); "
                                "print(time.perf_counter()-t)\" " +
                                BenchFile().Path().string() + " 2>/dev/null";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        const bool read = pipe != nullptr && std::fscanf(pipe, "%lf", &seconds) == 1;
        if (pipe != nullptr) ::pclose(pipe);
        if (!read) {
            state.SkipWithError("python3-numpy fehlt (scripts/install-deps.sh); diese Basis entfällt");
            break;
        }
        state.SetIterationTime(seconds);
    }
    ReportRows(state);
}

// The reading of the bytes and the parsing, the two sides of the target, are each repeated
// and their medians compared: on a machine shared with others, one run of either can be a
// third slower than the next.
constexpr int Repetitions = 5;
BENCHMARK(BM_ReadBytesBaseline)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions);
BENCHMARK(BM_StrtodLinesBaseline)->Unit(benchmark::kMillisecond);
// CPU time of all threads: the file is read in shares by several.
BENCHMARK(BM_ReadCsvFile)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(Repetitions);
// The command also spreads its work over threads; its real time is what a user waits.
BENCHMARK(BM_FormatGuessBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_FormatAndColumnGuess)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_StepFinder)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_AnalyseCommand)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_NumpyLoadtxtBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReadZeroTailLineByLineBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_ReadZeroTail)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(Repetitions);

struct TRatioLine {
    const char* Measured;
    const char* Baseline;
    const char* Meaning;
};

const TRatioLine RatioLines[] = {
    {"BM_ReadCsvFile", "BM_ReadBytesBaseline", "parsing / reading the bytes (target at most 3)"},
    {"BM_StrtodLinesBaseline", "BM_ReadCsvFile", "strtod line by line / parsing"},
    {"BM_StepFinder", "BM_ReadCsvFile", "step finder / parsing"},
    {"BM_NumpyLoadtxtBaseline", "BM_ReadCsvFile", "NumPy loadtxt / parsing"},
    {"BM_NumpyLoadtxtBaseline", "BM_AnalyseCommand", "NumPy loadtxt / whole command (target at least 2)"},
    {"BM_ReadZeroTail", "BM_ReadZeroTailLineByLineBaseline", "zero tail in shares / line by line (about 1)"},
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchFile();
    loopsmith::bench::TRunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const TRatioLine& line : RatioLines) {
        const double measured = reporter.Real(line.Measured);
        const double baseline = reporter.Real(line.Baseline);
        if (measured > 0.0 && baseline > 0.0)
            std::printf("%-48s %8.1f ms / %8.1f ms = %5.2f\n", line.Meaning, measured, baseline, measured / baseline);
    }
    // What nothing chosen adds to the reading: the column guess beside the format guess that
    // the parsing holds anyway, and the step finder.
    const double added = reporter.Real("BM_FormatAndColumnGuess") - reporter.Real("BM_FormatGuessBaseline") +
                         reporter.Real("BM_StepFinder");
    const double parsing = reporter.Real("BM_ReadCsvFile");
    if (added > 0.0 && parsing > 0.0)
        std::printf("%-48s %8.2f ms / %8.1f ms = %5.2f\n", "column guess and step finder / parsing (at most 0.1)",
                    added, parsing, added / parsing);
    benchmark::Shutdown();
    return 0;
}
