// What the design report of one loop shows, gathered by whoever has the loop (the command
// line from its analysis of a file, the window from its pages) so that both write the same
// report: the data and how they were read, the characteristic values, the loops of the rules
// on the process model and the one rule the report is about.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "analysis/ModelFit.h"
#include "analysis/StepFinder.h"
#include "closedloop/ModelChoice.h"
#include "closedloop/RuleComparison.h"
#include "signals/ZXList.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loopsmith {

// A picture drawn for the report: where the page finds it (a data address, or the name of a
// resource of the document that prints it), its caption and its size in the page.
struct TReportImage {
    std::string Source;
    std::string Caption;
    int Width = 0, Height = 0;
};

// A curve of the record for the report's own charts, where it has no pictures of the views.
struct TReportCurve {
    std::vector<double> Time, Input, Output;
};
// The curve of three index-aligned lists of a signal set.
TReportCurve ReportCurveOf(const zx::TSingleList& time, const zx::TSingleList& input, const zx::TSingleList& output);

struct TLoopReportData {
    std::string Title; // the file, or the block's name
    std::string Date;  // "4. Januar 2027"
    // Label and text of the project information, where the user gave it.
    std::vector<std::pair<std::string, std::string>> Project;

    // The data. Error: why the record could not be analysed (the report then ends there).
    std::string Error;
    std::string ColumnChoice;
    int Samples = 0;
    std::uint64_t MergedRows = 0, DroppedRows = 0;
    std::string tStart, tEnd, InOffset, OutOffset; // as their fields show them
    std::optional<TStepFinding> Step;
    TProcessType Type = TProcessType::Unknown;
    bool TypeByHand = false;
    std::vector<std::string> Warnings;
    TReportCurve Original, Normalised;

    // The characteristic values with their field names, and what an analysis said instead.
    std::vector<std::pair<std::string, std::string>> Characteristics;
    std::vector<std::pair<std::string, std::string>> Notes;
    // The process models fitted to the record, where they were.
    std::optional<TModelFits> Fits;

    // The loops: none without a closed-loop check.
    std::optional<TModelAvailability> Model;
    double DerivativeFilter = 10.0;
    std::vector<TRuleComparisonRow> Rows;
    // The row the report is about, −1 for none; how it was chosen ("Empfehlung", "Regel der
    // Entwurfsseite") and why.
    int Chosen = -1;
    std::string ChosenHeading;
    std::string ChosenReason;

    // Pictures of the views as the window shows them and of the chosen loop; where they are
    // missing the report draws its own charts.
    std::vector<TReportImage> Views;
    std::optional<TReportImage> Loop;

    const TRuleComparisonRow* ChosenRow() const {
        return Chosen >= 0 && static_cast<std::size_t>(Chosen) < Rows.size() ? &Rows[static_cast<std::size_t>(Chosen)]
                                                                             : nullptr;
    }
};

// The page as one self-contained German HTML file (A4 when printed); each section appears
// where its data exist.
std::string LoopReportHtml(const TLoopReportData& data);

// The rule of a row as a user knows it: the page's name with its criterion, or "SIMC" …
std::string RuleLabel(const TRuleComparisonRow& row);
// The rule and its controller type: "Oppelt, PI".
std::string RuleTitle(const TRuleComparisonRow& row);

// text with &, <, >, " escaped for HTML.
std::string HtmlEscaped(std::string_view text);

// Today's date in German words.
std::string GermanDate();

} // namespace loopsmith
