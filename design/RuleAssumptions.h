// What a tuning rule assumes of the characteristic values it reads beyond their being there:
// positive gains and times, a delay that was measured rather than the tangent's floor, and a
// rise time longer than the delay where the rule reads both. Outside these a rule's formula
// still gives numbers, but negative or absurd ones, so the evaluation refuses the rule and
// says which value is outside and what to do.
#pragma once

#include "design/LoopsmithRuleTables.h"

#include <string>
#include <vector>

namespace loopsmith {

// The quantities a rule reads, each once, in the order of its formulas; the sums of the
// sampled controller count as Tu.
std::vector<TTerm> RuleTerms(const TRuleRow& rule);

// "KS (Streckenverstärkung)": a quantity with the group of the analysis page that shows it.
std::string TermWithGroup(TTerm term);

// The German reason why the values lie outside what the rule assumes, or empty. A value of 0
// that the rule divides by is left to the arithmetic (the floating-point error of the arithmetic);
// a 0 that the rule only multiplies by is a missing value and reported here.
std::string RuleAssumptionViolation(const TRuleRow& rule, const TCharacteristics& values);

// Values still 0 that the rule reads: the analysis has not run, or KRkrit was not typed.
std::string MissingValuesReason(const std::vector<TTerm>& missing);

// A list joined as German prose: "a", "a und b", "a, b und c".
std::string JoinedList(const std::vector<std::string>& items);

} // namespace loopsmith
