// The design report of one loop as a self-contained German HTML page (A4 when printed):
// the project, the data and how they were read, the record, the characteristic values, the
// recommended rule with its parameters in every controller form, its loop with the figures,
// and the comparison of all rules. Each section appears where its data exist.
#pragma once

#include "cli/FileAnalysis.h"
#include "closedloop/RuleComparison.h"

#include <optional>
#include <string>
#include <vector>

namespace loopsmith::cli {

// The row of the comparison to take for this record, and why: the recommendation of the
// loops that were checked; none where no loop was.
struct TChosenRule {
    const TRuleComparisonRow* Row = nullptr;
    std::string Reason;
};
TChosenRule ChooseRule(const TRecordReport& report, double msMax);

// The rule of a row as a user knows it: the page's name with its criterion, or "SIMC" …
std::string RuleLabel(const TRuleComparisonRow& row);

// A picture drawn for the report: where the page finds it (a data address, or the name of a
// resource of the document that prints it) and its size in the page.
struct TReportImage {
    std::string Source;
    std::string Caption;
    int Width = 0, Height = 0;
};

struct TReportContext {
    // "4. Januar 2027", as the report's date line shows it.
    std::string Date;
    // Label and text of the project information, where the user gave it.
    std::vector<std::pair<std::string, std::string>> Project;
    double MsMax = 1.4;
    // The views as the window shows them and the chosen rule's loop; where they are missing
    // the report draws its own charts of the record and the loop.
    std::vector<TReportImage> Views;
    std::optional<TReportImage> Loop;
};

std::string LoopReportHtml(const TFileAnalysis& analysis, const TReportContext& context);

// Today's date in German words.
std::string GermanDate();

} // namespace loopsmith::cli
