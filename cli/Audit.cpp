#include "cli/Audit.h"

#include "cli/AnalyseOptions.h"
#include "cli/AuditTable.h"
#include "cli/FileAnalysis.h"
#include "cli/LoopReport.h"
#include "cli/ProgressBar.h"
#include "cli/RecordAnalysis.h"
#include "cli/RecordOutput.h"
#include "cli/StepThumbnail.h"
#include "closedloop/ComparisonTable.h"
#include "common/ZXFormat.h"
#include "common/ZXReplacingFile.h"
#include "common/ZXSimFile.h"
#include "design/LoopsmithDesignPage.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>

namespace loopsmith::cli {
namespace {

namespace fs = std::filesystem;
using C = TAuditColumn;

constexpr std::string_view Usage = "Aufruf: loopsmith audit [Optionen von analyse] DATEI... --out ORDNER\n"
                                   "       loopsmith audit --merge ORDNER... --out ORDNER";

// The German reason why text could not be written to path, or empty.
std::string WriteFile(const fs::path& path, std::string_view text) {
    zx::TReplacingFile file(path);
    file.Write(text);
    if (file.Commit()) return {};
    return "Die Datei \"" + path.string() + "\" kann nicht geschrieben werden: " + zx::FileErrorReason(file.Error());
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : " | ") + text;
    return joined;
}

TAuditRow AuditRowOf(const TFileAnalysis& analysis, const TLoopReportData& data, const std::string& name) {
    TAuditRow row;
    const TRecordReport& report = analysis.Report;
    row[C::File] = report.File;
    row[C::Name] = name;
    if (!analysis.Ok()) {
        row[C::Message] = analysis.Error;
        return row;
    }
    row[C::Type] = ProcessTypeCaption(report.Type);
    if (const TModelFit* best = data.Fits ? data.Fits->BestFit() : nullptr) {
        row[C::Model] = FitModelName(best->Kind);
        row[C::Fit] = zx::FormatValue("%.1f", static_cast<long double>(best->FitPercent));
    }
    if (report.Step) row[C::Noise] = zx::FormatValue("%.3g", static_cast<long double>(report.Step->Noise));
    // What the record gives less of (reading, step, noise); why a single analysis had no
    // result is the loop's report's to say, else a row fills the screen.
    row[C::Warnings] = Joined(RecordWarnings(report));
    const TRuleComparisonRow* chosen = data.ChosenRow();
    if (!chosen) {
        row[C::Method] = "–";
        return row;
    }
    using K = TComparisonColumn;
    const TRuleComparisonRow& rule = *chosen;
    row[C::Method] = RuleLabel(rule);
    row[C::Controller] = ControllerTypeCaption(rule.Page.Controller);
    row[C::KR] = zx::TrimBlanks(ComparisonCell(rule, K::KR));
    row[C::TN] = zx::TrimBlanks(ComparisonCell(rule, K::TN));
    row[C::TV] = zx::TrimBlanks(ComparisonCell(rule, K::TV));
    row[C::Ms] = ComparisonCell(rule, K::Ms);
    row[C::Overshoot] = ComparisonCell(rule, K::Overshoot);
    row[C::Settling] = ComparisonCell(rule, K::Settling2);
    return row;
}

struct TAuditArguments {
    TAnalyseOptions Options;
    fs::path Out;
    std::vector<fs::path> Merge;
    bool Help = false;
    std::string Error;
};

TAuditArguments ParseAuditArguments(const std::vector<std::string>& arguments) {
    TAuditArguments parsed;
    std::vector<std::string> analyse;
    bool merging = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--out") {
            if (i + 1 == arguments.size()) {
                parsed.Error = "Option --out: der Ordner fehlt.";
                return parsed;
            }
            parsed.Out = arguments[++i];
        } else if (argument == "--merge") {
            merging = true;
        } else if (merging && (argument.empty() || argument[0] != '-')) {
            parsed.Merge.emplace_back(argument);
        } else {
            analyse.push_back(argument);
        }
    }
    if (parsed.Out.empty() && !analyse.empty() && (analyse[0] == "--help" || analyse[0] == "-h")) {
        parsed.Help = true;
        return parsed;
    }
    if (parsed.Out.empty()) {
        parsed.Error = "Der Ordner der Prüfung fehlt (--out ORDNER).";
        return parsed;
    }
    if (merging) {
        if (!analyse.empty())
            parsed.Error = "Mit --merge gelten nur Ordner und --out, nicht \"" + analyse[0] + "\".";
        else if (parsed.Merge.empty())
            parsed.Error = "Option --merge: die Ordner der Teilprüfungen fehlen.";
        return parsed;
    }
    TParsedArguments options = ParseAnalyseArguments(analyse);
    parsed.Options = std::move(options.Options);
    parsed.Error = options.ErrorText;
    if (parsed.Error.empty()) parsed.Error = TypedFieldError(parsed.Options);
    if (parsed.Error.empty() && parsed.Options.Files.empty()) parsed.Error = "Keine Datei angegeben.";
    if (parsed.Error.empty() && (parsed.Options.Json || !parsed.Options.PlotFile.empty()))
        parsed.Error = "Die Prüfung schreibt ihre Ergebnisse in den Ordner; --json und --plot gelten nur für analyse.";
    parsed.Options.ClosedLoop = true;
    return parsed;
}

std::string MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
        return "Der Ordner \"" + folder.string() + "\" kann nicht angelegt werden" +
               (error ? ": " + error.message() : std::string("."));
    return {};
}

// The command's end when a file or folder of the audit could not be written or read.
int Failed(TCommandStreams streams, const std::string& error) {
    streams.Err << "loopsmith: " << error << "\n";
    return ExitUnreadable;
}

// Writes summary.csv and index.html of rows into out.
std::string WriteIndex(const fs::path& out, const std::vector<TAuditRow>& rows) {
    std::string error = WriteFile(out / "summary.csv", AuditCsv(rows));
    if (error.empty()) error = WriteFile(out / "index.html", AuditIndexHtml(rows, "Prüfung der Regelkreise"));
    return error;
}

int Audit(const TAuditArguments& arguments, TCommandStreams streams) {
    const TAnalyseOptions& options = arguments.Options;
    if (std::string error = MakeFolder(arguments.Out); !error.empty()) return Failed(streams, error);
    const std::size_t count = options.Files.size();
    std::vector<std::string> names, taken{"index", "summary"};
    for (const std::string& file : options.Files) names.push_back(UniqueReportName(file, taken));
    std::vector<TAuditRow> rows(count);
    std::vector<std::string> writeErrors(count);
    const std::string date = GermanDate();

    TProgressBar progress(count);
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
    TWorkPool pool(TWorkPool::AvailableProcessors());
    TWorkGroup files(pool);
    for (std::size_t i = 0; i < count; ++i)
        files.Add([&, i] {
            TAuditRow row;
            std::string error;
            try {
                const TFileAnalysis analysis = AnalyseFile(options.Files[i], options, progress.Reporter(i), &pool);
                TLoopReportData data = ReportDataOf(analysis);
                data.Date = date;
                row = AuditRowOf(analysis, data, names[i]);
                if (analysis.Ok()) {
                    error = WriteFile(arguments.Out / (names[i] + ".html"), LoopReportHtml(data));
                    if (error.empty())
                        error = WriteFile(arguments.Out / (names[i] + ".svg"),
                                          StepThumbnailSvg(analysis.Page->TimeNormList, analysis.Page->InNormList,
                                                           analysis.Page->OutNormList));
                }
            } catch (const std::exception& fault) {
                row = TAuditRow();
                row[C::File] = options.Files[i];
                row[C::Name] = names[i];
                row[C::Message] = fault.what();
            }
            progress.FileDone(i);
            const std::lock_guard lock(mutex);
            rows[i] = std::move(row);
            writeErrors[i] = std::move(error);
            ++done;
            finished.notify_one();
        });
    {
        std::unique_lock lock(mutex);
        while (done < count)
            if (finished.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
                streams.ProgressBar)
                progress.Draw(streams.Err);
    }
    files.Wait();
    if (streams.ProgressBar) progress.Clear(streams.Err);
    for (const std::string& error : writeErrors)
        if (!error.empty()) return Failed(streams, error);
    if (std::string error = WriteIndex(arguments.Out, rows); !error.empty()) return Failed(streams, error);
    std::size_t failed = 0;
    for (const TAuditRow& row : rows) failed += row.Analysed() ? 0 : 1;
    streams.Err << "loopsmith: " << count << (count == 1 ? " Messung" : " Messungen") << " geprüft"
                << (failed ? ", " + std::to_string(failed) + " nicht auswertbar" : std::string())
                << "; Übersicht: " << (arguments.Out / "index.html").string() << "\n";
    return ExitOk;
}

std::string ReadWhole(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "Die Datei \"" + path.string() + "\" kann nicht gelesen werden.";
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return {};
}

// Copies the report and thumbnail of a part's row under the row's new name.
std::string CopyRowFiles(const fs::path& part, const std::string& oldName, const fs::path& out,
                         const std::string& name) {
    for (const char* extension : {".html", ".svg"}) {
        std::string text;
        if (std::string error = ReadWhole(part / (oldName + extension), text); !error.empty()) return error;
        if (std::string error = WriteFile(out / (name + extension), text); !error.empty()) return error;
    }
    return {};
}

int Merge(const TAuditArguments& arguments, TCommandStreams streams) {
    std::error_code same;
    for (const fs::path& part : arguments.Merge)
        if (fs::equivalent(part, arguments.Out, same)) {
            streams.Err << "loopsmith: Der Zielordner \"" << arguments.Out.string()
                        << "\" ist selbst eine der Teilprüfungen; bitte einen anderen Ordner angeben.\n";
            return ExitBadArguments;
        }
    if (std::string error = MakeFolder(arguments.Out); !error.empty()) return Failed(streams, error);
    std::vector<TAuditRow> rows;
    std::vector<std::string> taken{"index", "summary"};
    for (const fs::path& part : arguments.Merge) {
        std::string text;
        const fs::path summary = part / "summary.csv";
        std::string error = ReadWhole(summary, text);
        TAuditCsvRead read;
        if (error.empty()) {
            read = ReadAuditCsv(text);
            if (!read.Error.empty()) error = "\"" + summary.string() + "\": " + read.Error;
        }
        for (TAuditRow& row : read.Rows) {
            if (!error.empty()) break;
            const std::string oldName = row[C::Name];
            row[C::Name] = UniqueReportName(fs::path(oldName + ".csv"), taken);
            if (row.Analysed()) error = CopyRowFiles(part, oldName, arguments.Out, row[C::Name]);
            rows.push_back(std::move(row));
        }
        if (!error.empty()) return Failed(streams, error);
    }
    if (std::string error = WriteIndex(arguments.Out, rows); !error.empty()) return Failed(streams, error);
    streams.Err << "loopsmith: " << rows.size() << " Messungen aus " << arguments.Merge.size()
                << " Teilprüfungen zusammengeführt; Übersicht: " << (arguments.Out / "index.html").string() << "\n";
    return ExitOk;
}

} // namespace

int RunAudit(const std::vector<std::string>& arguments, TCommandStreams streams) {
    const TAuditArguments parsed = ParseAuditArguments(arguments);
    if (parsed.Help) {
        streams.Out << HelpText();
        return ExitOk;
    }
    if (!parsed.Error.empty()) {
        streams.Err << "loopsmith: " << parsed.Error << "\n" << Usage << "\n";
        return ExitBadArguments;
    }
    return parsed.Merge.empty() ? Audit(parsed, streams) : Merge(parsed, streams);
}

} // namespace loopsmith::cli
