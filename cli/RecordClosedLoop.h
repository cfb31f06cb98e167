// --closed-loop: the loop of every rule the command line reports, checked on one process
// model of the record, with the figures of the dialog "Regelkreis prüfen".
#pragma once

#include "cli/ModernLoops.h"
#include "closedloop/ModelChoice.h"
#include "closedloop/RuleComparison.h"

#include <optional>
#include <string>
#include <vector>

namespace loopsmith::cli {

struct TRuleReport;

struct TClosedLoopReport {
    // The model used, or why it cannot be (MissingReason).
    TModelAvailability Model;
    double DerivativeFilter = DefaultDerivativeFilter;
    // One per rule report, in their order; empty where the rule has no result or there is no
    // model. A row whose loop could not be checked says why in its Failure.
    std::vector<std::optional<TRuleComparisonRow>> Rows;
    // The loop as it will run for each of Rows.
    std::vector<std::optional<TLoopAsRun>> RowsAsRun;
    // Today's rules and the optimum on the same model, and the row to take of all.
    TModernLoops Modern;
    TRecommended Recommended;
};

// Checks the loop of each rule (method and controller type, with the page's criteria) on the
// model, and today's rules and the optimum beside them; values are the characteristics as the
// rules read them.
TClosedLoopReport CheckRuleLoops(const std::vector<TRuleReport>& rules, TProcessType process,
                                 const TDesignPageState& criteria, const TCharacteristics& values,
                                 const TModelAvailability& model, const TDesignChoices& design = {},
                                 const TRecordActuator& record = {});

// The loops of a reverse-acting process were checked on its mirrored output, where every
// gain is positive; the controllers handed out (KR, the forms, the recommendation's KR/TN)
// act in reverse, with the negative KR that the rules' own results show.
void ActInReverse(TClosedLoopReport& report);

} // namespace loopsmith::cli
