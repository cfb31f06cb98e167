// Today's rules, the bounded optimum, the recommendation and the controller forms for the
// command line: computed on the closed-loop model, written into the JSON's "rules" and the
// table beside the classic rules.
#pragma once

#include "cli/DesignChoices.h"
#include "cli/Json.h"
#include "closedloop/ComparisonTable.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith::cli {

struct TModernLoops {
    std::vector<TRuleComparisonRow> Rows; // PI rows, then PID rows
    std::vector<TLoopAsRun> AsRun;        // one per row
    TLoopAsRunChoices AsRunChoices;
    TSpans Spans;
    double MsMax = DefaultMsMax;
};

TModernLoops CheckModernLoops(const TProcessModel& model, const TDesignChoices& choices, const TLoopAsRunChoices& asRun,
                              double derivativeFilter);

// The loop as it will run for a row that was checked; a row without a loop gets its failure.
TLoopAsRun AsRunOf(const TProcessModel& model, const TRuleComparisonRow& row, const TLoopAsRunChoices& choices);

// The recommendation over the classic rules' rows and today's: its JSON object
// {"method", "controller", "reason"} and its table line.
struct TRecommended {
    std::string Method, Controller, Reason;
};
TRecommended RecommendedOf(std::span<const TRuleComparisonRow* const> rows, double msMax);
TJsonObject RecommendedJson(const TRecommended& recommended);

// The figures of a loop under the keys that scripts rely on, or "closed_loop_reason".
void AddLoopFigures(TJsonObject& entry, const TRuleComparisonRow& row);
// "as_run": the figures with the limits, saturation and σu.
void AddAsRunFigures(TJsonObject& entry, const TLoopAsRun& run);
// "forms" of a controller: ideal, parallel, series (or null), XP_percent, TN_min, TV_min,
// repeats_per_min, Tf.
TJsonObject FormsJson(const TController& controller, const TSpans& spans);
// The settings of the loop as it will run, once per record.
TJsonObject AsRunSettingsJson(const TLoopAsRunChoices& choices);
// One entry of "rules" for a row of today's rules or the optimum.
TJsonObject ModernRuleJson(const TRuleComparisonRow& row, const TLoopAsRun& run, const TSpans& spans);

// text padded with blanks to width columns, an umlaut counting as one.
std::string Padded(std::string_view text, std::size_t width);
// A cell of a figure column of the closed-loop tables, as wide as its heading (at least 12
// columns) and a blank, so that each figure stands under its heading.
std::string FigureCell(std::string_view text, TComparisonColumn column);

// The table's sections: today's rules with their figures and robustness, the loop as it will
// run, and the forms of each rule with parameters.
std::string ModernTable(const TModernLoops& loops);
std::string AsRunTableLine(const TLoopAsRun& run);
std::string AsRunTableHeader();
std::string FormsTableLine(const std::string& name, const TController& controller, const TSpans& spans);
std::string FormsTableHeader();

} // namespace loopsmith::cli
