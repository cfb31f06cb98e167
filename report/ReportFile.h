// A loop's report written as a PDF (A4, through the block's PDF path, as printing writes
// one) or as one self-contained HTML file (the pictures inline), by the ending of the name.
// An existing file is never replaced: "-2", "-3", … are added to the name.
#pragma once

#include "page/LoopsmithPageModel.h"
#include "report/LoopReportData.h"

#include <optional>
#include <string>

namespace loopsmith {

enum class TReportFormat { Pdf, Html };

// The format that file's ending names, or none.
std::optional<TReportFormat> ReportFormat(const std::string& file);

struct TReportWritten {
    std::string Path;  // where the report went
    std::string Error; // German, when it could not be written
};

// The views are drawn from page, where one is given, and the chosen row's loop; the
// pictures replace the report's own charts. Needs a Qt application (the command line's is
// made where none runs).
TReportWritten WriteLoopReport(TLoopReportData data, TLoopsmithPage* page, const std::string& file);

} // namespace loopsmith
