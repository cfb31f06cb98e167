#include "cli/RecordClosedLoop.h"

#include "cli/RecordAnalysis.h"

namespace loopsmith::cli {
namespace {

// Today's rows first, so that of the two optima the PI's, the page's usual type, is taken.
TRecommended RecommendedOfAll(const TClosedLoopReport& report) {
    std::vector<const TRuleComparisonRow*> ordered;
    for (const TRuleComparisonRow& row : report.Modern.Rows) ordered.push_back(&row);
    for (const std::optional<TRuleComparisonRow>& row : report.Rows)
        if (row) ordered.push_back(&*row);
    return RecommendedOf(ordered, report.Modern.MsMax);
}

} // namespace

TClosedLoopReport CheckRuleLoops(const std::vector<TRuleReport>& rules, TProcessType process,
                                 const TDesignPageState& criteria, const TCharacteristics& values,
                                 const TModelAvailability& model, const TDesignChoices& design,
                                 const TRecordActuator& record) {
    TClosedLoopReport report;
    report.DerivativeFilter = design.DerivativeFilter.value_or(DefaultDerivativeFilter);
    report.Model = model;
    report.Rows.resize(rules.size());
    if (!model.Available()) return report;
    // Only the rules reported are checked, each on its own.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TRuleReport& rule = rules[i];
        if (!rule.Ok) continue;
        TDesignPageState page = criteria;
        page.Process = process;
        page.Method = rule.Method;
        page.Controller = rule.Controller;
        report.Rows[i] = CheckPageRule(page, values, model.Model, report.DerivativeFilter);
    }
    const TLoopAsRunChoices asRun = AsRunChoicesOf(design, record);
    report.RowsAsRun.resize(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (report.Rows[i]) report.RowsAsRun[i] = AsRunOf(model.Model, *report.Rows[i], asRun);
    report.Modern = CheckModernLoops(model.Model, design, asRun, report.DerivativeFilter);
    report.Recommended = RecommendedOfAll(report);
    return report;
}

void ActInReverse(TClosedLoopReport& report) {
    for (std::optional<TRuleComparisonRow>& row : report.Rows)
        if (row) loopsmith::ActInReverse(*row);
    for (TRuleComparisonRow& row : report.Modern.Rows) loopsmith::ActInReverse(row);
    report.Recommended = RecommendedOfAll(report);
}

} // namespace loopsmith::cli
