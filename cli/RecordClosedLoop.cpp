#include "cli/RecordClosedLoop.h"

#include "cli/RecordAnalysis.h"

namespace loopsmith::cli {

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
    std::vector<const TRuleComparisonRow*> all;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (report.Rows[i]) {
            report.RowsAsRun[i] = AsRunOf(model.Model, *report.Rows[i], asRun);
            all.push_back(&*report.Rows[i]);
        }
    report.Modern = CheckModernLoops(model.Model, design, asRun, report.DerivativeFilter);
    // Today's rows first, so that of the two optima the PI's, the page's usual type, is taken.
    std::vector<const TRuleComparisonRow*> ordered;
    for (const TRuleComparisonRow& row : report.Modern.Rows) ordered.push_back(&row);
    ordered.insert(ordered.end(), all.begin(), all.end());
    report.Recommended = RecommendedOf(ordered, report.Modern.MsMax);
    return report;
}

} // namespace loopsmith::cli
