#include "cli/FileAnalysis.h"

#include "cli/RecordFiles.h"

namespace loopsmith::cli {

TFileAnalysis AnalyseFile(const std::string& file, const TAnalyseOptions& options, const TReadProgress& progress,
                          TWorkPool* pool) {
    TFileAnalysis analysis;
    analysis.Report.File = file;
    TMeasuredDataResult read = ReadRecordFile(file, options, progress);
    if (!read.Ok()) {
        analysis.Error = read.Error.Text;
        if (read.Error.TimeFromZeroHelps)
            analysis.Error += " Auf der Befehlszeile zählt --time-from-zero die Zeit ab dem ersten Wert.";
        return analysis;
    }
    analysis.Data = std::move(read.Data);
    analysis.Page = std::make_unique<TTextPage>();
    analysis.Report = AnalyseRecord(*analysis.Page, analysis.Data, options, pool);
    analysis.Report.File = file;
    analysis.Report.MergedRows = analysis.Data.MergedRows;
    analysis.Report.DroppedRows = analysis.Data.DroppedRows;
    analysis.Report.Warnings = analysis.Data.Warnings;
    analysis.Error = analysis.Report.Error;
    return analysis;
}

} // namespace loopsmith::cli
