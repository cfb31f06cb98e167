// "--report FILE": the report of one loop written as a PDF (A4, through the block's PDF
// path, as printing writes one) or as one self-contained HTML file (the pictures inline),
// by the ending of the name. An existing file is never replaced: "-2", "-3", … are added.
#pragma once

#include "cli/FileAnalysis.h"
#include "cli/LoopReport.h"

#include <optional>
#include <string>

namespace loopsmith::cli {

enum class TReportFormat { Pdf, Html };

// The format that file's ending names, or none.
std::optional<TReportFormat> ReportFormat(const std::string& file);

struct TReportWritten {
    std::string Path;  // where the report went
    std::string Error; // German, when it could not be written
};

// Needs the analysis's page for the views; makes a Qt application where none runs.
TReportWritten WriteLoopReport(TFileAnalysis& analysis, TReportContext context, const std::string& file);

} // namespace loopsmith::cli
