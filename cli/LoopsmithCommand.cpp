#include "cli/LoopsmithCommand.h"

#include "cli/AnalyseOptions.h"
#include "cli/Audit.h"
#include "cli/DesignCommand.h"
#include "cli/FileAnalysis.h"
#include "cli/PlotViews.h"
#include "cli/ProgressBar.h"
#include "cli/RecordAnalysis.h"
#include "cli/RecordOutput.h"
#include "cli/LoopReport.h"
#include "report/ReportFile.h"
#include "cli/WorkPool.h"
#include "common/ZXSimFile.h"

#include <algorithm>
#include <malloc.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <ostream>

namespace loopsmith::cli {
namespace {

struct TFileOutcome {
    std::string Out;
    std::string Err;
    bool Unreadable = false;
};

TFileOutcome AnalyseOneFile(const std::string& file, const TAnalyseOptions& options, const TReadProgress& progress,
                            TWorkPool& pool) {
    TFileOutcome outcome;
    TFileAnalysis analysis = AnalyseFile(file, options, progress, &pool);
    if (!analysis.Ok()) {
        outcome.Unreadable = true;
        outcome.Err = "loopsmith: " + file + ": " + analysis.Error + "\n";
        if (options.Json) outcome.Out = UnreadableJson(file, analysis.Error).Text() + "\n";
        return outcome;
    }
    const TRecordReport& report = analysis.Report;
    outcome.Out = options.Json ? RecordJson(report).Text() + "\n" : RecordTable(report) + "\n";
    // Beside the table, what the record lacks also goes where a script sees it.
    if (!options.Json)
        for (const std::string& warning : report.StepWarnings)
            outcome.Err.append("loopsmith: ").append(file).append(": ").append(warning).append("\n");
    if (!options.PlotFile.empty()) {
        const std::string error = PlotViews(*analysis.Page, report, options, options.PlotFile);
        if (!error.empty()) {
            outcome.Unreadable = true;
            outcome.Err += "loopsmith: " + error + "\n";
        }
    }
    if (!options.ReportFile.empty()) {
        TLoopReportData data = ReportDataOf(analysis);
        data.Date = GermanDate();
        const TReportWritten written =
            WriteLoopReport(std::move(data), analysis.Page ? &analysis.Page->Page : nullptr, options.ReportFile);
        if (written.Error.empty()) {
            outcome.Err += "loopsmith: Bericht gespeichert: " + written.Path + "\n";
        } else {
            outcome.Unreadable = true;
            outcome.Err += "loopsmith: " + written.Error + "\n";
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
    // Once the results cannot be written, the files not yet begun are left alone.
    std::atomic<bool> abandoned{false};

    // One thread for each processor the process may use, for the files and their analyses
    // alike; --plot and --report draw through the application of the GUI, which lives on the
    // main thread only, so then everything runs there.
    TWorkPool pool(options.PlotFile.empty() && options.ReportFile.empty() ? TWorkPool::AvailableProcessors() : 0);
    TWorkGroup files(pool);
    for (std::size_t i = 0; i < count; ++i)
        files.Add([&, i] {
            TFileOutcome outcome;
            if (!abandoned) {
                try {
                    outcome = AnalyseOneFile(options.Files[i], options, progress.Reporter(i), pool);
                } catch (const std::exception& fault) {
                    // Out of memory, most likely: this file fails, the batch goes on.
                    outcome.Unreadable = true;
                    outcome.Err = "loopsmith: " + options.Files[i] + ": " + fault.what() + "\n";
                    if (options.Json) outcome.Out = UnreadableJson(options.Files[i], fault.what()).Text() + "\n";
                }
            }
            progress.FileDone(i);
            const std::lock_guard lock(mutex);
            outcomes[i] = std::move(outcome);
            done[i] = true;
            finished.notify_one();
        });
    if (pool.Threads() == 0) files.Wait();

    // The results leave in the order of the files, each as soon as those before it are out.
    int status = ExitOk;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        while (!done[i]) {
            if (finished.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
                streams.ProgressBar)
                progress.Draw(streams.Err);
        }
        TFileOutcome outcome = std::move(outcomes[i]);
        lock.unlock();
        if (streams.ProgressBar) progress.Clear(streams.Err);
        streams.Err << outcome.Err;
        if (outcome.Unreadable) status = ExitUnreadable;
        if (!Deliver(streams, outcome.Out)) {
            abandoned = true;
            return ExitUnreadable;
        }
    }
    return status;
}

} // namespace

bool Deliver(TCommandStreams streams, std::string_view text) {
    errno = 0;
    streams.Out << text << std::flush;
    if (!streams.Out.fail()) return true;
    const int error = errno;
    streams.Err << "loopsmith: Die Ergebnisse konnten nicht auf die Standardausgabe geschrieben werden"
                << (error != 0 ? ": " + zx::FileErrorReason(error) : std::string(".")) << "\n";
    return false;
}

void KeepFreedMemoryForBatches() {
    // The heap gives memory back only once this much lies free at its top.
    constexpr int TrimThreshold = 256 << 20;
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
}

int RunLoopsmith(const std::vector<std::string>& arguments, TCommandStreams streams) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        return Deliver(streams, HelpText()) ? ExitOk : ExitUnreadable;
    }
    if (!arguments.empty() && arguments[0] == "audit")
        return RunAudit({arguments.begin() + 1, arguments.end()}, streams);
    if (!arguments.empty() && arguments[0] == "design")
        return RunDesign({arguments.begin() + 1, arguments.end()}, streams);
    if (arguments.empty() || arguments[0] != "analyse") {
        streams.Err << "loopsmith: "
                    << (arguments.empty() ? std::string("Kein Befehl angegeben.")
                                          : "Unbekannter Befehl \"" + arguments[0] + "\".")
                    << " Aufruf: loopsmith analyse [Optionen] DATEI... oder loopsmith design --model … (siehe "
                       "loopsmith --help)\n";
        return ExitBadArguments;
    }
    const TParsedArguments parsed = ParseAnalyseArguments({arguments.begin() + 1, arguments.end()});
    if (parsed.Options.Help) { return Deliver(streams, HelpText()) ? ExitOk : ExitUnreadable; }
    std::string error = parsed.ErrorText;
    if (error.empty()) error = TypedFieldError(parsed.Options);
    if (!error.empty()) {
        streams.Err << "loopsmith: " << error << "\n";
        return ExitBadArguments;
    }
    return Analyse(parsed.Options, streams);
}

} // namespace loopsmith::cli
