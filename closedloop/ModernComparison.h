// Today's rules and the bounded optimum beside the classic rules: their rows of the
// comparison on the same process model, the robustness mark of every loop and the one row
// to recommend.
#pragma once

#include "closedloop/OptimalController.h"
#include "closedloop/RuleComparison.h"
#include "design/ModernRules.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

struct TModernChoices {
    TModernRuleChoices Rules;
    TOptimumChoices Optimum; // its N is the loop's derivative filter
};

// The model as the rules read it: a lag with dead time, two lags (the P-T2-Tt model, or a
// PTn of order 2 and more by Skogestad's half rule: the second lag gains half of the third,
// the rest goes to the dead time) or the integrator; note says where the half rule was used.
// None for a model without a gain.
std::optional<TRulePlant> RulePlantOf(const TProcessModel& model, std::string* note = nullptr);

// SIMC, AMIGO and Lambda (those that have a variant for the controller type) and the optimum
// for ctPI or ctPID, each loop checked on the model; nothing for P and PD.
std::vector<TRuleComparisonRow> CompareModernRules(const TProcessModel& model, TControllerType controller,
                                                   const TModernChoices& choices);

// The optimum's row alone, as CompareModernRules gives it: what a move of the robustness
// bound recomputes.
TRuleComparisonRow OptimumRow(const TProcessModel& model, TControllerType controller, const TOptimumChoices& choices);

// A loop that a small change of the plant may make unstable: Ms > 2, a gain margin below 2
// or a phase margin below 30°.
bool WeaklyRobust(const TLoopFigures& figures);
inline constexpr double WeakMs = 2.0;
inline constexpr double WeakGainMargin = 2.0;
inline constexpr double WeakPhaseMarginDeg = 30.0;

// The row to take: the bounded optimum where it was found, else the stable row with
// Ms ≤ msMax that removes a disturbance entirely and has the smallest IAE after it; Row −1
// with the reason when none is.
struct TRecommendation {
    int Row = -1;
    std::string Reason; // German: why this row, or why none
};
TRecommendation Recommend(std::span<const TRuleComparisonRow> rows, double msMax);

} // namespace loopsmith
