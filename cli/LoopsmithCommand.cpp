#include "cli/LoopsmithCommand.h"

#include "cli/AnalyseOptions.h"
#include "cli/PlotViews.h"
#include "cli/ProgressBar.h"
#include "cli/RecordAnalysis.h"
#include "cli/RecordFiles.h"
#include "cli/RecordOutput.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace loopsmith::cli {
namespace {

struct TFileOutcome {
    std::string Out;
    std::string Err;
    bool Unreadable = false;
};

TFileOutcome AnalyseFile(const std::string& file, const TAnalyseOptions& options, const TReadProgress& progress) {
    TFileOutcome outcome;
    auto refuse = [&](const std::string& reason) {
        outcome.Unreadable = true;
        outcome.Err = "loopsmith: " + file + ": " + reason + "\n";
        if (options.Json) outcome.Out = UnreadableJson(file, reason).Text() + "\n";
        return outcome;
    };
    TMeasuredDataResult read = ReadRecordFile(file, options, progress);
    if (!read.Ok())
        return refuse(read.Error.Text + (read.Error.TimeFromZeroHelps ? " Auf der Befehlszeile zählt --time-from-zero die Zeit ab dem ersten Wert." : ""));
    auto page = std::make_unique<TTextPage>();
    TRecordReport report = AnalyseRecord(*page, read.Data, options);
    report.File = file;
    report.MergedRows = read.Data.MergedRows;
    report.DroppedRows = read.Data.DroppedRows;
    report.Warnings = read.Data.Warnings;
    if (!report.Error.empty()) return refuse(report.Error);
    outcome.Out = options.Json ? RecordJson(report).Text() + "\n" : RecordTable(report) + "\n";
    if (!options.PlotFile.empty()) {
        const std::string error = PlotViews(read.Data, options, options.PlotFile);
        if (!error.empty()) {
            outcome.Unreadable = true;
            outcome.Err += "loopsmith: " + error + "\n";
        }
    }
    return outcome;
}

int Analyse(const TAnalyseOptions& options, TCommandStreams streams) {
    const std::size_t count = options.Files.size();
    std::vector<TFileOutcome> outcomes(count);
    std::vector<bool> done(count, false);
    TProgressBar progress(count);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            TFileOutcome outcome = AnalyseFile(options.Files[i], options, progress.Reporter(i));
            progress.FileDone(i);
            const std::lock_guard lock(mutex);
            outcomes[i] = std::move(outcome);
            done[i] = true;
            finished.notify_one();
        }
    };
    // --plot draws with the window's widgets, which live on the main thread only.
    const std::size_t workers =
        options.PlotFile.empty() ? std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency())) : 0;
    std::vector<std::jthread> threads;
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);
    if (workers == 0) work();

    // The results leave in the order of the files, each as soon as those before it are out.
    int status = ExitOk;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        while (!done[i]) {
            if (finished.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout && streams.ProgressBar)
                progress.Draw(streams.Err);
        }
        TFileOutcome outcome = std::move(outcomes[i]);
        lock.unlock();
        if (streams.ProgressBar) progress.Clear(streams.Err);
        streams.Err << outcome.Err;
        streams.Out << outcome.Out << std::flush;
        if (outcome.Unreadable) status = ExitUnreadable;
    }
    return status;
}

} // namespace

int RunLoopsmith(const std::vector<std::string>& arguments, TCommandStreams streams) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        streams.Out << HelpText();
        return ExitOk;
    }
    if (arguments.empty() || arguments[0] != "analyse") {
        streams.Err << "loopsmith: "
                    << (arguments.empty() ? std::string("Kein Befehl angegeben.")
                                          : "Unbekannter Befehl \"" + arguments[0] + "\".")
                    << " Aufruf: loopsmith analyse [Optionen] DATEI... (siehe loopsmith --help)\n";
        return ExitBadArguments;
    }
    const TParsedArguments parsed = ParseAnalyseArguments({arguments.begin() + 1, arguments.end()});
    if (parsed.Options.Help) {
        streams.Out << HelpText();
        return ExitOk;
    }
    std::string error = parsed.ErrorText;
    if (error.empty()) error = TypedFieldError(parsed.Options);
    if (!error.empty()) {
        streams.Err << "loopsmith: " << error << "\n";
        return ExitBadArguments;
    }
    return Analyse(parsed.Options, streams);
}

} // namespace loopsmith::cli
