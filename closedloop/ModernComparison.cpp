// Rows of today's rules and the optimum, and the recommendation.
#include "closedloop/ModernComparison.h"

#include "closedloop/ComparisonTable.h"
#include "common/ZXFault.h"

#include <cmath>

namespace loopsmith {
namespace {

using K = TProcessModelKind;

// The loop of a row with its parameters, or its failure.
void CheckRow(TRuleComparisonRow& row, const TProcessModel& model) {
    try {
        row.Check = CheckLoop(model, row.Controller);
        row.Failure = row.Check.Unsound;
    } catch (const zx::EMathError&) { row.Failure = "Fließkommafehler bei der Simulation"; }
}

TRuleComparisonRow RowOf(const TModernRuleResult& result, const TProcessModel& model, double N) {
    TRuleComparisonRow row;
    row.Method = ModernRuleName(result.Rule);
    row.Name = ModernRuleCaption(result);
    row.Note = result.Note;
    row.Page.Controller = result.Controller;
    if (!result.Ok()) {
        row.Failure = result.Reason;
        return row;
    }
    row.HasParameters = true;
    row.KR = result.KR;
    row.TN = result.TN;
    if (result.Controller == ctPID) row.TV = result.TV;
    row.Controller = ControllerOf(result.Controller, result.KR, result.TN, result.TV, N);
    CheckRow(row, model);
    return row;
}

} // namespace

std::optional<TRulePlant> RulePlantOf(const TProcessModel& m, std::string* note) {
    if (!(m.Gain > 0.0)) return std::nullopt;
    switch (m.Kind) {
        case K::Integrating:
        case K::FittedITt: return TRulePlant{TRulePlantShape::ITt, m.Gain, 0.0, 0.0, m.DeadTime};
        case K::PT1Tt:
        case K::Tangent:
        case K::FittedPT1Tt:
        case K::FittedPT2Tt:
            if (m.SecondLag > 0.0)
                return TRulePlant{TRulePlantShape::PT2Tt, m.Gain, std::max(m.Lag, m.SecondLag),
                                  std::min(m.Lag, m.SecondLag), m.DeadTime};
            return TRulePlant{TRulePlantShape::PT1Tt, m.Gain, m.Lag, 0.0, m.DeadTime};
        case K::PTn:
            if (m.Order <= 1) return TRulePlant{TRulePlantShape::PT1Tt, m.Gain, m.Lag, 0.0, m.DeadTime};
            if (m.Order == 2) return TRulePlant{TRulePlantShape::PT2Tt, m.Gain, m.Lag, m.Lag, m.DeadTime};
            if (note) *note = "Halbregel: PT" + std::to_string(m.Order) + " als PT2-Tt";
            return TRulePlant{TRulePlantShape::PT2Tt, m.Gain, 1.5 * m.Lag, m.Lag, m.DeadTime + (m.Order - 2.5) * m.Lag};
    }
    return std::nullopt;
}

std::vector<TRuleComparisonRow> CompareModernRules(const TProcessModel& model, TControllerType controller,
                                                   const TModernChoices& choices) {
    std::vector<TRuleComparisonRow> rows;
    if (controller != ctPI && controller != ctPID) return rows;
    const double N = choices.Optimum.N;
    std::string reduction;
    const std::optional<TRulePlant> plant = RulePlantOf(model, &reduction);
    for (TModernRule rule : {TModernRule::Simc, TModernRule::Amigo, TModernRule::Lambda}) {
        if (rule == TModernRule::Lambda && controller == ctPID) continue;
        TModernRuleResult result;
        if (plant) {
            result = ApplyModernRule(rule, controller, *plant, choices.Rules);
        } else {
            result.Rule = rule;
            result.Controller = controller;
            result.Reason = "Modell ohne Verstärkung";
        }
        // SIMC's PID needs the second lag; for a single lag the PI stands alone.
        if (rule == TModernRule::Simc && controller == ctPID && plant && plant->Shape != TRulePlantShape::PT2Tt)
            continue;
        TRuleComparisonRow row = RowOf(result, model, N);
        if (!reduction.empty()) row.Note = reduction + (row.Note.empty() ? "" : "; " + row.Note);
        rows.push_back(std::move(row));
    }
    rows.push_back(OptimumRow(model, controller, choices.Optimum));
    return rows;
}

TRuleComparisonRow OptimumRow(const TProcessModel& model, TControllerType controller, const TOptimumChoices& choices) {
    const TOptimalController optimum = OptimalController(model, controller, choices);
    TRuleComparisonRow row;
    row.Method = "Optimum";
    row.Name = OptimumCaption(choices.MsMax);
    row.Page.Controller = controller;
    if (!optimum.Found()) {
        row.Failure = optimum.Reason;
        return row;
    }
    row.Controller = optimum.Controller;
    row.HasParameters = true;
    row.KR = optimum.Controller.KR;
    row.TN = optimum.Controller.TN;
    if (controller == ctPID) row.TV = optimum.Controller.TV;
    if (optimum.HighFrequencyGainActive) row.Note = "KR·(1 + N) an der Schranke";
    CheckRow(row, model);
    return row;
}

bool WeaklyRobust(const TLoopFigures& f) {
    const TLoopMargins& m = f.Margins;
    return m.Ms > WeakMs || (m.GainMargin && *m.GainMargin < WeakGainMargin) ||
           (m.PhaseMarginDeg && *m.PhaseMarginDeg < WeakPhaseMarginDeg);
}

TRecommendation Recommend(std::span<const TRuleComparisonRow> rows, double msMax) {
    TRecommendation recommendation;
    auto checked = [](const TRuleComparisonRow& row) { return row.Failure.empty() && row.Check.Figures.Stable; };
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].Method == "Optimum" && checked(rows[i])) {
            recommendation.Row = i;
            recommendation.Reason =
                "größte Integralverstärkung KR/TN = " + FigureText(rows[i].Controller.KR / rows[i].Controller.TN) +
                " unter Ms ≤ " + FigureText(msMax) + ": bestes Störverhalten bei dieser Robustheit";
            return recommendation;
        }
    double best = HUGE_VAL;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TLoopFigures& f = rows[i].Check.Figures;
        // A loop that keeps part of the disturbance has a small IAE about its own final value.
        if (!checked(rows[i]) || f.Margins.Ms > msMax || !f.IaeDisturbance || rows[i].Check.Final.Disturbance != 0.0)
            continue;
        if (*f.IaeDisturbance < best) {
            best = *f.IaeDisturbance;
            recommendation.Row = i;
        }
    }
    if (recommendation.Row >= 0)
        recommendation.Reason = "kleinstes IAE nach einer Störung (" + FigureText(best) +
                                ") unter den stabilen Regelkreisen mit Ms ≤ " + FigureText(msMax) +
                                ", die sie ganz ausregeln";
    else
        recommendation.Reason = "kein stabiler Regelkreis mit Ms ≤ " + FigureText(msMax);
    return recommendation;
}

} // namespace loopsmith
