// The comparison table as texts: its columns, each row's cells as the dialog, the clipboard
// and the command line show them, and the values the dialog sorts by.
#pragma once

#include "closedloop/RuleComparison.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

enum class TComparisonColumn : std::uint8_t {
    Rule,
    KR,
    TN,
    TV,
    Overshoot,
    RiseTime,
    Settling2,
    Settling5,
    RemainingError,
    IaeSetPoint,
    IaeDisturbance,
    PeakDisturbance,
    GainMargin,
    PhaseMargin,
    DelayMargin,
    Ms,
    Stable,
    Robustness,
};
inline constexpr int ComparisonColumnCount = 18;

std::string ComparisonHeader(TComparisonColumn column);

// A cell as the table shows it: KR, TN and TV as the design page's fields show them
// (ControllerParameterText), figures in the result fields' format "%12.4g" without its
// blanks; an absent settling time or a time figure of an unstable loop is "–", an unbounded
// margin "∞"; a row that could not be checked has its reason under "Stabil". "Robustheit" is
// "wenig robust" for a stable loop that WeaklyRobust finds so, "robust" for the others.
std::string ComparisonCell(const TRuleComparisonRow& row, TComparisonColumn column);

// What a column sorts by: the number, with "–" last; Rule, Stable and Robustness sort by their
// text.
std::optional<double> ComparisonSortValue(const TRuleComparisonRow& row, TComparisonColumn column);

// The header line and one line per row, cells separated by tabs, lines ended by CR LF.
std::string ComparisonTableText(std::span<const TRuleComparisonRow> rows);

// A figure's text on its own, "–" when absent.
std::string FigureText(std::optional<double> value);

} // namespace loopsmith
