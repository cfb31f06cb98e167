// The report of a file the command line analysed: what it found gathered for the report's
// page, with the recommended rule as the loop the report is about.
#pragma once

#include "cli/FileAnalysis.h"
#include "report/LoopReportData.h"

namespace loopsmith::cli {

// The row of the comparison to take for this record, and why: the recommendation of the
// closed-loop check (the bounded optimum where it was found); none without a check.
struct TChosenRule {
    int Row = -1; // into the report data's rows: today's rules, then the classic ones
    std::string Reason;
};
TChosenRule ChooseRule(const TRecordReport& report);

TLoopReportData ReportDataOf(const TFileAnalysis& analysis);

} // namespace loopsmith::cli
