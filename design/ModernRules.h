// Tuning rules that the process industry uses today, applied to a model of the plant rather
// than to the page's characteristic values: SIMC, AMIGO and Lambda (IMC). They stand beside
// the classic rules and never reach the design page's radio buttons.
//
// Sources:
// - SIMC: S. Skogestad, "Simple analytic rules for model reduction and PID controller
//   tuning", J. Process Control 13 (2003) 291–309. PI for KS·e^(−Tt·s)/(1 + T1·s):
//   KR = T1/(KS·(τc + Tt)), TN = min(T1, 4·(τc + Tt)); PID for a second-order lag
//   (T1 ≥ T2) in the series form KR' = T1/(KS·(τc + Tt)), TN' = min(T1, 4·(τc + Tt)),
//   TV' = T2; PI for KIS·e^(−Tt·s)/s: KR = 1/(KIS·(τc + Tt)), TN = 4·(τc + Tt). A PI for the
//   second-order lag takes the paper's half rule first: T1 + T2/2 as the lag, Tt + T2/2 as
//   the dead time. τc = that dead time unless the user gives one (the paper's "tight" choice).
// - AMIGO: K. J. Åström, T. Hägglund, "Revisiting the Ziegler–Nichols step response method
//   for PID control", J. Process Control 14 (2004) 635–650. With τ = Tt/(Tt + T1):
//   PI  KR = 0.15/KS + (0.35 − Tt·T1/(Tt + T1)²)·T1/(KS·Tt),
//       TN = 0.35·Tt + 13·Tt·T1²/(T1² + 12·Tt·T1 + 7·Tt²);
//   PID KR = (0.2 + 0.45·T1/Tt)/KS, TN = (0.4·Tt + 0.8·T1)/(Tt + 0.1·T1)·Tt,
//       TV = 0.5·Tt·T1/(0.3·Tt + T1);
//   for an integrating plant PI KR = 0.35/(KIS·Tt), TN = 13.4·Tt and PID KR = 0.45/(KIS·Tt),
//   TN = 8·Tt, TV = 0.5·Tt. The PI rule was fitted over the whole test batch (0 < τ ≤ 1);
//   the PID rule is used for τ ≥ 0.1 only, below which the paper finds it conservative and
//   points to the integrating model.
// - Lambda (IMC): KR = T1/(KS·(λ + Tt)), TN = T1 for the lag with dead time;
//   KR = (2·λ + Tt)/(KIS·(λ + Tt)²), TN = 2·λ + Tt for the integrator with dead time.
//   λ = max(T1, 3·Tt) unless the user gives one: the closed loop no faster than the plant,
//   and three dead times, the usual robust choice.
// The parameters are those of the project's ideal form KR·(1 + 1/(TN·s) + TV·s).
#pragma once

#include "design/LoopsmithDesignTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

enum class TModernRule : std::uint8_t { Simc, Amigo, Lambda };

// A plant model as the rules read it.
enum class TRulePlantShape : std::uint8_t {
    PT1Tt, // KS·e^(−Tt·s)/(1 + T1·s)
    PT2Tt, // KS·e^(−Tt·s)/((1 + T1·s)(1 + T2·s)), T1 ≥ T2
    ITt,   // KIS·e^(−Tt·s)/s
};

struct TRulePlant {
    TRulePlantShape Shape = TRulePlantShape::PT1Tt;
    double Gain = 1.0; // KS, or KIS for the integrator
    double T1 = 0.0;
    double T2 = 0.0;
    double Tt = 0.0;
};

// What the user may choose; absent means the rule's default.
struct TModernRuleChoices {
    std::optional<double> TauC;   // SIMC's closed-loop time constant τc
    std::optional<double> Lambda; // Lambda's closed-loop time constant λ
};

struct TModernRuleResult {
    TModernRule Rule = TModernRule::Simc;
    TControllerType Controller = ctPI;
    // Empty when the rule gave parameters; otherwise why not (German).
    std::string Reason;
    double KR = 0.0;
    double TN = 0.0;
    double TV = 0.0; // 0 for PI
    // The τc or λ the rule used, absent for AMIGO.
    std::optional<double> Tuning;
    // How the rule read the plant where it reduced it first ("Halbregel: …"), else empty.
    std::string Note;
    bool Ok() const { return Reason.empty(); }
};

// One rule for one controller type (ctPI or ctPID) on the plant.
TModernRuleResult ApplyModernRule(TModernRule rule, TControllerType controller, const TRulePlant& plant,
                                  const TModernRuleChoices& choices = {});

// SIMC PI and PID, AMIGO PI and PID, Lambda PI, in that order, each with its parameters or
// the reason it has none; a rule that has no variant for the plant and controller type
// (Lambda PID, SIMC PID for a single lag) is left out.
std::vector<TModernRuleResult> ModernRules(const TRulePlant& plant, const TModernRuleChoices& choices = {});

// "SIMC", "AMIGO", "Lambda": the name in the table and the command line's "method".
std::string ModernRuleName(TModernRule rule);

// The row's caption, "SIMC (τc = 16)", "AMIGO", "Lambda (λ = 148)".
std::string ModernRuleCaption(const TModernRuleResult& result);

// SIMC's τc and Lambda's λ where the user gave none. τc is the dead time of the plant as the
// rule reads it: after the half rule for a PI on the second-order lag.
double DefaultTauC(const TRulePlant& plant, TControllerType controller);
double DefaultLambda(const TRulePlant& plant);

// Why the plant cannot be used by any rule (a gain or time that is not a positive finite
// number, T2 > T1), or empty.
std::string RulePlantFault(const TRulePlant& plant);

} // namespace loopsmith
