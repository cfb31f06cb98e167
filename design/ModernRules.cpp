// SIMC, AMIGO and Lambda on a plant model; the formulas and their sources are in the header.
#include "design/ModernRules.h"

#include "common/ZXFormat.h"
#include "design/ControllerForms.h"

#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

using S = TRulePlantShape;

constexpr double AmigoPidLowestTau = 0.1;

bool Positive(double value) {
    return std::isfinite(value) && value > 0.0;
}
bool NotNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

std::string Number(double value) {
    return zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(value)));
}

// Skogestad's half rule: the smaller lag of a second-order plant goes half to the larger lag
// and half to the dead time, which is how SIMC reduces it for a PI and how AMIGO and Lambda,
// whose formulas know one lag only, read it here.
struct TSingleLag {
    double Gain, T1, Tt;
    std::string Note;
};

TSingleLag SingleLag(const TRulePlant& p) {
    if (p.Shape != S::PT2Tt) return {p.Gain, p.T1, p.Tt, {}};
    return {p.Gain, p.T1 + p.T2 / 2.0, p.Tt + p.T2 / 2.0,
            "Halbregel: T1 = " + Number(p.T1 + p.T2 / 2.0) + ", Tt = " + Number(p.Tt + p.T2 / 2.0)};
}

// The parameters are finite and positive, or the rule says why not.
TModernRuleResult Checked(TModernRuleResult r) {
    if (!r.Ok()) return r;
    if (!Positive(r.KR) || !Positive(r.TN) || !NotNegative(r.TV)) r.Reason = "Parameter nicht positiv";
    return r;
}

TModernRuleResult Simc(TControllerType controller, const TRulePlant& p, std::optional<double> tauC) {
    TModernRuleResult r;
    r.Rule = TModernRule::Simc;
    r.Controller = controller;
    if (controller == ctPID && p.Shape != S::PT2Tt) {
        r.Reason = "SIMC: PID nur für PT2-Tt (T2 wird Vorhaltzeit)";
        return r;
    }
    const double tc = tauC.value_or(DefaultTauC(p, controller));
    r.Tuning = tc;
    if (!NotNegative(tc)) {
        r.Reason = "SIMC: τc darf nicht negativ sein";
        return r;
    }
    if (p.Shape == S::ITt) {
        if (!Positive(tc + p.Tt)) {
            r.Reason = "SIMC: Totzeit 0, τc angeben";
            return r;
        }
        r.KR = 1.0 / (p.Gain * (tc + p.Tt));
        r.TN = 4.0 * (tc + p.Tt);
        return Checked(r);
    }
    if (controller == ctPID) {
        // Series form with the smaller lag cancelled by the derivative, then ours.
        if (!Positive(tc + p.Tt)) {
            r.Reason = "SIMC: Totzeit 0, τc angeben";
            return r;
        }
        const TIdealForm ideal =
            IdealFromSeries({p.T1 / (p.Gain * (tc + p.Tt)), std::min(p.T1, 4.0 * (tc + p.Tt)), p.T2});
        r.KR = ideal.KR;
        r.TN = ideal.TN;
        r.TV = ideal.TV;
        return Checked(r);
    }
    const TSingleLag lag = SingleLag(p);
    r.Note = lag.Note;
    if (!Positive(tc + lag.Tt)) {
        r.Reason = "SIMC: Totzeit 0, τc angeben";
        return r;
    }
    r.KR = lag.T1 / (lag.Gain * (tc + lag.Tt));
    r.TN = std::min(lag.T1, 4.0 * (tc + lag.Tt));
    return Checked(r);
}

TModernRuleResult Amigo(TControllerType controller, const TRulePlant& p) {
    TModernRuleResult r;
    r.Rule = TModernRule::Amigo;
    r.Controller = controller;
    const TSingleLag lag = SingleLag(p);
    r.Note = lag.Note;
    const double L = lag.Tt, T = lag.T1, K = lag.Gain;
    if (!Positive(L)) {
        r.Reason = "AMIGO: braucht eine Totzeit Tt > 0";
        return r;
    }
    if (p.Shape == S::ITt) {
        if (controller == ctPI) {
            r.KR = 0.35 / (K * L);
            r.TN = 13.4 * L;
        } else {
            r.KR = 0.45 / (K * L);
            r.TN = 8.0 * L;
            r.TV = 0.5 * L;
        }
        return Checked(r);
    }
    const double tau = L / (L + T);
    if (controller == ctPI) {
        r.KR = 0.15 / K + (0.35 - L * T / ((L + T) * (L + T))) * T / (K * L);
        r.TN = 0.35 * L + 13.0 * L * T * T / (T * T + 12.0 * L * T + 7.0 * L * L);
        return Checked(r);
    }
    if (tau < AmigoPidLowestTau) {
        r.Reason = "AMIGO PID: gilt für Tt/(Tt + T1) ≥ 0.1, hier " + Number(tau);
        return r;
    }
    r.KR = (0.2 + 0.45 * T / L) / K;
    r.TN = (0.4 * L + 0.8 * T) / (L + 0.1 * T) * L;
    r.TV = 0.5 * L * T / (0.3 * L + T);
    return Checked(r);
}

TModernRuleResult Lambda(const TRulePlant& p, std::optional<double> lambda) {
    TModernRuleResult r;
    r.Rule = TModernRule::Lambda;
    r.Controller = ctPI;
    const double l = lambda.value_or(DefaultLambda(p));
    r.Tuning = l;
    if (!Positive(l)) {
        r.Reason = "Lambda: λ muss positiv sein";
        return r;
    }
    if (p.Shape == S::ITt) {
        r.KR = (2.0 * l + p.Tt) / (p.Gain * (l + p.Tt) * (l + p.Tt));
        r.TN = 2.0 * l + p.Tt;
        return Checked(r);
    }
    const TSingleLag lag = SingleLag(p);
    r.Note = lag.Note;
    r.KR = lag.T1 / (lag.Gain * (l + lag.Tt));
    r.TN = lag.T1;
    return Checked(r);
}

} // namespace

std::string RulePlantFault(const TRulePlant& p) {
    const bool integrating = p.Shape == S::ITt;
    if (!Positive(p.Gain)) return integrating ? "KIS muss positiv sein" : "KS muss positiv sein";
    if (!NotNegative(p.Tt)) return "Tt darf nicht negativ sein";
    if (integrating) return {};
    if (!Positive(p.T1)) return "T1 muss positiv sein";
    if (p.Shape == S::PT2Tt) {
        if (!Positive(p.T2)) return "T2 muss positiv sein";
        if (p.T2 > p.T1) return "T2 darf nicht größer als T1 sein";
    }
    return {};
}

double DefaultTauC(const TRulePlant& plant, TControllerType controller) {
    return controller == ctPID ? plant.Tt : SingleLag(plant).Tt;
}

double DefaultLambda(const TRulePlant& plant) {
    if (plant.Shape == S::ITt) return 3.0 * plant.Tt;
    const TSingleLag lag = SingleLag(plant);
    return std::max(lag.T1, 3.0 * lag.Tt);
}

TModernRuleResult ApplyModernRule(TModernRule rule, TControllerType controller, const TRulePlant& plant,
                                  const TModernRuleChoices& choices) {
    if (const std::string fault = RulePlantFault(plant); !fault.empty()) {
        TModernRuleResult r;
        r.Rule = rule;
        r.Controller = controller;
        r.Reason = "Modell: " + fault;
        return r;
    }
    switch (rule) {
        case TModernRule::Simc: return Simc(controller, plant, choices.TauC);
        case TModernRule::Amigo: return Amigo(controller, plant);
        case TModernRule::Lambda: return Lambda(plant, choices.Lambda);
    }
    return {};
}

std::vector<TModernRuleResult> ModernRules(const TRulePlant& plant, const TModernRuleChoices& choices) {
    std::vector<TModernRuleResult> rows;
    rows.push_back(ApplyModernRule(TModernRule::Simc, ctPI, plant, choices));
    if (plant.Shape == S::PT2Tt) rows.push_back(ApplyModernRule(TModernRule::Simc, ctPID, plant, choices));
    rows.push_back(ApplyModernRule(TModernRule::Amigo, ctPI, plant, choices));
    rows.push_back(ApplyModernRule(TModernRule::Amigo, ctPID, plant, choices));
    rows.push_back(ApplyModernRule(TModernRule::Lambda, ctPI, plant, choices));
    return rows;
}

std::string ModernRuleName(TModernRule rule) {
    switch (rule) {
        case TModernRule::Simc: return "SIMC";
        case TModernRule::Amigo: return "AMIGO";
        case TModernRule::Lambda: return "Lambda";
    }
    return {};
}

std::string ModernRuleCaption(const TModernRuleResult& result) {
    std::string caption = ModernRuleName(result.Rule);
    if (result.Tuning)
        caption += std::string(result.Rule == TModernRule::Simc ? " (τc = " : " (λ = ") + Number(*result.Tuning) + ")";
    return caption;
}

} // namespace loopsmith
