// One row per applicable rule, computed by the design page's own rule evaluation.
#include "closedloop/RuleComparison.h"

#include "common/ZXFault.h"
#include "design/LoopsmithDesignPage.h"
#include "design/LoopsmithDesignRule.h"

#include <cmath>

namespace loopsmith {
namespace {

std::string CriterionCaption(TCriterion criterion) {
    switch (criterion) {
        case TCriterion::SetPointOvershoot: return "Führung, 20% Überschwingen";
        case TCriterion::SetPointAperiodic: return "Führung, aperiodisch";
        case TCriterion::DisturbanceOvershoot: return "Störung, 20% Überschwingen";
        case TCriterion::DisturbanceAperiodic: return "Störung, aperiodisch";
        case TCriterion::Normal: return "normal";
        case TCriterion::Fast: return "schnell";
        case TCriterion::None: break;
    }
    return {};
}

// The page states that select each criterion of a method, or the method alone.
std::vector<TDesignPageState> CriterionStates(TDesignPageState page) {
    std::vector<TDesignPageState> states;
    if (page.Method == TDesignMethod::ChienHronesReswick) {
        for (bool setPoint : {true, false})
            for (bool overshoot : {true, false}) {
                page.SetPointCriterion = setPoint;
                page.OvershootCriterion = overshoot;
                states.push_back(page);
            }
    } else if (page.Method == TDesignMethod::TSumRule) {
        for (bool normal : {true, false}) {
            page.NormalSetting = normal;
            states.push_back(page);
        }
    } else {
        states.push_back(page);
    }
    return states;
}

bool Usable(double value) {
    return std::isfinite(value) && value > 0.0;
}

} // namespace

std::string RuleName(TDesignMethod method, TCriterion criterion) {
    const std::string criterionText = CriterionCaption(criterion);
    return criterionText.empty() ? std::string(DesignMethodCaption(method))
                                 : std::string(DesignMethodCaption(method)) + ": " + criterionText;
}

int PreferredRow(const std::vector<TRuleComparisonRow>& rows) {
    int first = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (!rows[i].Failure.empty()) continue;
        if (rows[i].IsPageRule) return i;
        if (first < 0) first = i;
    }
    return first;
}

namespace {

// The row of the rule that the radio buttons of state select; none when the method has no
// rule for the controller type.
std::optional<TRuleComparisonRow> RuleRow(const TDesignPageState& state, const TCharacteristics& values,
                                          const TProcessModel& model, double derivativeFilter,
                                          const TRuleKey& pageKey) {
    const TDesignResult result = EvaluateDesignRule(state, values);
    if (result.Outcome == TDesignOutcome::NoRule) return std::nullopt;
    TRuleComparisonRow row;
    row.Key = SelectedRuleKey(state, values.n);
    row.Page = state;
    row.Name = RuleName(row.Key.Method, row.Key.Criterion);
    row.IsPageRule = row.Key == pageKey;
    if (result.Outcome == TDesignOutcome::ArithmeticError) {
        row.Failure = "Kennwerte fehlen (Fließkommafehler in der Regel)";
        return row;
    }
    if (result.Outcome == TDesignOutcome::UnsuitableValues) {
        row.Failure = result.Reason;
        return row;
    }
    row.HasParameters = true;
    row.KR = *result.KR;
    row.TN = result.TN;
    row.TV = result.TV;
    if (!Usable(double(row.KR)) || (row.TN && !Usable(double(*row.TN))) || (row.TV && !(*row.TV >= 0.0L))) {
        row.Failure = "Kennwerte fehlen (Parameter nicht positiv)";
        return row;
    }
    row.Controller = ControllerOf(state.Controller, double(row.KR), double(row.TN.value_or(0.0L)),
                                  double(row.TV.value_or(0.0L)), derivativeFilter);
    try {
        row.Check = CheckLoop(model, row.Controller);
        row.Failure = row.Check.Unsound;
    } catch (const zx::EMathError&) { row.Failure = "Fließkommafehler bei der Simulation"; }
    return row;
}

} // namespace

std::vector<TRuleComparisonRow> CompareRules(const TDesignPageState& page, const TCharacteristics& values,
                                             const TProcessModel& model, double derivativeFilter) {
    const TRuleKey pageKey = SelectedRuleKey(page, values.n);
    std::vector<TRuleComparisonRow> rows;
    for (int m = 1; m <= DesignMethodCount; ++m) {
        TDesignPageState state = page;
        state.Method = static_cast<TDesignMethod>(m);
        if (!MethodAcceptsProcess(state.Method, state.Process)) continue;
        for (const TDesignPageState& criterion : CriterionStates(state))
            if (auto row = RuleRow(criterion, values, model, derivativeFilter, pageKey))
                rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<TRuleComparisonRow> CheckPageRule(const TDesignPageState& page, const TCharacteristics& values,
                                                const TProcessModel& model, double derivativeFilter) {
    return RuleRow(page, values, model, derivativeFilter, SelectedRuleKey(page, values.n));
}

void ActInReverse(TRuleComparisonRow& row) {
    row.KR = -row.KR;
    row.Controller.KR = -row.Controller.KR;
}

} // namespace loopsmith
