// Evaluation of the tuning rule selected on the design page: which rule applies, and KR,
// TN and TV computed from the characteristic values, with the two failures the page reports.
#pragma once

#include "common/ZXServices.h"
#include "design/LoopsmithDesignTypes.h"
#include "design/LoopsmithRuleTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace loopsmith {

// The type of the first checked controller button in the order P, PI, PD; PID otherwise.
TControllerType SelectedControllerType(bool pChecked, bool piChecked, bool pdChecked, bool pidChecked);

// Whether a method's radio button is enabled for a process type.
bool MethodAcceptsProcess(TDesignMethod method, TProcessType process);

// The value of a quantity that a rule reads, the two sums of the sampled controller formed
// with checks; throws zx::EMathError for a sum out of range or for TTerm::None.
long double RuleTermValue(TTerm term, const TCharacteristics& values);

// The key of the rule that the page selects; the PTn order n counts for "Betragsoptimum" only.
TRuleKey SelectedRuleKey(const TDesignPageState& page, std::int32_t n);

// UnsuitableValues: the values lie outside what the rule assumes (RuleAssumptions.h), so it
// computes nothing rather than a negative or absurd parameter.
enum class TDesignOutcome : std::uint8_t { Ok, NoRule, ArithmeticError, UnsuitableValues };

// What one evaluation found. KR, TN and TV hold the parameters computed, in that order, up
// to a fault: the window stores each present one into FKR, FTN, FTV (a fault in TN leaves KR
// stored, as the rule had written it). Picture is the rule's picture on success, else 0.
struct TDesignResult {
    bool Found = false; // the checked method is enabled for the process type
    TDesignOutcome Outcome = TDesignOutcome::Ok;
    std::optional<long double> KR, TN, TV;
    int Picture = 0;
    std::string Reason; // German, for UnsuitableValues

    // The evaluation's result: "Ermitteln" is enabled and copies the parameters.
    bool Succeeded() const { return Found && Outcome == TDesignOutcome::Ok; }
};

// Applies the selected rule. Never throws: a floating-point fault becomes ArithmeticError.
// A "Betragsoptimum" order beyond the table (n > 10, typed by hand) has no rule.
TDesignResult EvaluateDesignRule(const TDesignPageState& page, const TCharacteristics& values);

inline constexpr std::string_view DesignArithmeticErrorText =
    "Fließkommafehler bei der Berechnung der Reglerparameter.";
inline constexpr std::string_view DesignNoRuleText =
    "Für den gewählten Reglertyp existiert im gewählten Entwurfsverfahren keine Einstellregel.";

// The message box (one "OK" button) that "Ermitteln" shows for a result: the error box for an
// arithmetic error, the information box for no rule or with the reason for unsuitable
// values, nothing otherwise (also for a disabled checked method).
struct TDesignMessage {
    std::string Text;
    zx::TMsgIcon Icon = zx::TMsgIcon::None;
};
std::optional<TDesignMessage> DesignMessage(const TDesignResult& result);

} // namespace loopsmith
