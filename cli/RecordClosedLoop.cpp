#include "cli/RecordClosedLoop.h"

#include "cli/RecordAnalysis.h"

namespace loopsmith::cli {

TClosedLoopReport CheckRuleLoops(const std::vector<TRuleReport>& rules, TProcessType process,
                                 const TDesignPageState& criteria, const TCharacteristics& values,
                                 const TModelAvailability& model) {
    TClosedLoopReport report;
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
    return report;
}

} // namespace loopsmith::cli
