// The comparison of the tuning rules on one process model: every rule that applies to the
// page's process type and controller type, evaluated by the design rules, each loop checked.
#pragma once

#include "closedloop/ClosedLoopFigures.h"
#include "design/LoopsmithDesignTypes.h"
#include "design/LoopsmithRuleTables.h"

#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

struct TRuleComparisonRow {
    // "SIMC", "AMIGO", "Lambda" or "Optimum" for a row beyond the page's rules (Key and Page
    // then only carry its controller type); empty for the page's.
    std::string Method;
    std::string Note; // how such a rule read the model, or empty
    TRuleKey Key;
    TDesignPageState Page;      // the radio buttons that select this rule on the page
    std::string Name;           // "Chien, Hrones und Reswick: Führung, 20% Überschwingen"
    bool IsPageRule = false;    // the rule the page has selected
    bool HasParameters = false; // the rule gave KR (and TN, TV where it has them)
    // As the rule gives them, in its precision, 10000 included; the controller works with
    // their double values.
    long double KR = 0.0L;
    std::optional<long double> TN, TV;
    // Empty when the loop was checked; otherwise why not (German).
    std::string Failure;
    TController Controller;
    TLoopCheck Check;
};

// Rows in the order of the page's methods and criteria. A method without a rule for the
// controller type (PD under most methods) has no row; a rule that cannot be evaluated, or
// gives a parameter that is not positive, has a row with its failure.
std::vector<TRuleComparisonRow> CompareRules(const TDesignPageState& page, const TCharacteristics& values,
                                             const TProcessModel& model, double derivativeFilter);

// The row of the page's own rule alone, as CompareRules would give it; none when the method
// has no rule for the controller type.
std::optional<TRuleComparisonRow> CheckPageRule(const TDesignPageState& page, const TCharacteristics& values,
                                                const TProcessModel& model, double derivativeFilter);

// The row to show first: the page's rule when it could be checked, else the first row that
// could; −1 when none could.
int PreferredRow(const std::vector<TRuleComparisonRow>& rows);

// The row of a reverse-acting process, whose loop was checked on its mirrored output: KR
// and its controller's KR with the sign the process needs; the figures stay.
void ActInReverse(TRuleComparisonRow& row);

// The method's caption and, where the method has criteria, the criterion's.
std::string RuleName(TDesignMethod method, TCriterion criterion);

} // namespace loopsmith
