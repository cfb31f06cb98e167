// Texts of the comparison table.
#include "closedloop/ComparisonTable.h"

#include "closedloop/ModernComparison.h"
#include "common/ZXFormat.h"
#include "design/LoopsmithDesignPage.h"

#include <cmath>

namespace loopsmith {
namespace {

using C = TComparisonColumn;

// The figure a column shows, with whether an absent value means "unbounded".
struct TColumnValue {
    std::optional<double> Value;
    bool AbsentIsUnbounded = false;
};

TColumnValue ColumnValue(const TRuleComparisonRow& row, C column) {
    const TLoopFigures& f = row.Check.Figures;
    const TLoopMargins& m = f.Margins;
    switch (column) {
        case C::KR: return {double(row.KR)};
        case C::TN: return {row.TN ? std::optional<double>(double(*row.TN)) : std::nullopt};
        case C::TV: return {row.TV ? std::optional<double>(double(*row.TV)) : std::nullopt};
        case C::Overshoot: return {f.OvershootPercent};
        case C::RiseTime: return {f.RiseTime};
        case C::Settling2: return {f.SettlingTime2};
        case C::Settling5: return {f.SettlingTime5};
        case C::RemainingError: return {f.RemainingError};
        case C::IaeSetPoint: return {f.IaeSetPoint};
        case C::IaeDisturbance: return {f.IaeDisturbance};
        case C::PeakDisturbance: return {f.PeakDisturbance};
        case C::GainMargin: return {m.GainMargin, true};
        case C::PhaseMargin: return {m.PhaseMarginDeg, true};
        case C::DelayMargin: return {m.DelayMargin, true};
        case C::Ms: return {m.Ms};
        case C::Rule:
        case C::Stable:
        case C::Robustness: break;
    }
    return {};
}

bool IsFigure(C column) {
    return column != C::Rule && column != C::KR && column != C::TN && column != C::TV;
}
bool IsText(C column) {
    return column == C::Rule || column == C::Stable || column == C::Robustness;
}

} // namespace

std::string ComparisonHeader(TComparisonColumn column) {
    switch (column) {
        case C::Rule: return "Einstellregel";
        case C::KR: return "KR";
        case C::TN: return "TN";
        case C::TV: return "TV";
        case C::Overshoot: return "Überschwingen/%";
        case C::RiseTime: return "Anstiegszeit";
        case C::Settling2: return "Ausregelzeit 2%";
        case C::Settling5: return "Ausregelzeit 5%";
        case C::RemainingError: return "Bleibende Regelabw.";
        case C::IaeSetPoint: return "IAE Führung";
        case C::IaeDisturbance: return "IAE Störung";
        case C::PeakDisturbance: return "Max. Abw. Störung";
        case C::GainMargin: return "Amplitudenreserve";
        case C::PhaseMargin: return "Phasenreserve/°";
        case C::DelayMargin: return "Totzeitreserve";
        case C::Ms: return "Ms";
        case C::Stable: return "Stabil";
        case C::Robustness: return "Robustheit";
    }
    return {};
}

std::string FigureText(std::optional<double> value) {
    if (!value) return "–";
    return zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(*value)));
}

std::string ComparisonCell(const TRuleComparisonRow& row, TComparisonColumn column) {
    if (column == C::Rule) return row.Name;
    const bool checked = row.Failure.empty();
    if (column == C::Stable) return checked ? (row.Check.Figures.Stable ? "ja" : "nein") : row.Failure;
    if (column == C::Robustness) {
        if (!checked || !row.Check.Figures.Stable) return "";
        return WeaklyRobust(row.Check.Figures) ? "wenig robust" : "robust";
    }
    if (!checked && (IsFigure(column) || !row.HasParameters)) return "";
    // The parameters as the design page shows them, rounded from the rule's own precision.
    if (column == C::KR) return ControllerParameterText(row.KR);
    if (column == C::TN || column == C::TV) {
        const std::optional<long double>& parameter = column == C::TN ? row.TN : row.TV;
        return parameter ? ControllerParameterText(*parameter) : "–";
    }
    const TColumnValue value = ColumnValue(row, column);
    if (!value.Value && value.AbsentIsUnbounded) return "∞";
    return FigureText(value.Value);
}

std::optional<double> ComparisonSortValue(const TRuleComparisonRow& row, TComparisonColumn column) {
    if (IsText(column)) return std::nullopt;
    if (!row.Failure.empty() && (IsFigure(column) || !row.HasParameters)) return std::nullopt;
    const TColumnValue value = ColumnValue(row, column);
    if (!value.Value && value.AbsentIsUnbounded) return HUGE_VAL;
    return value.Value;
}

std::string ComparisonTableText(std::span<const TRuleComparisonRow> rows) {
    std::string text;
    auto line = [&](auto cell) {
        for (int c = 0; c < ComparisonColumnCount; ++c) {
            if (c > 0) text += '\t';
            text += cell(static_cast<C>(c));
        }
        text += "\r\n";
    };
    line([](C c) { return ComparisonHeader(c); });
    for (const TRuleComparisonRow& row : rows) line([&](C c) { return ComparisonCell(row, c); });
    return text;
}

} // namespace loopsmith
