// Rule selection and the arithmetic of the rules, every step checked so that a zero
// divisor or an overflow interrupts the rule instead of leaving an infinity behind.
#include "design/LoopsmithDesignRule.h"

#include "common/ZXFault.h"
#include "design/RuleAssumptions.h"

namespace loopsmith {
namespace {

long double Mul(long double a, long double b) {
    return zx::Checked(a * b);
}
long double Add(long double a, long double b) {
    return zx::Checked(a + b);
}

} // namespace

long double RuleTermValue(TTerm term, const TCharacteristics& v) {
    switch (term) {
        case TTerm::KS: return v.KS;
        case TTerm::KIS: return v.KIS;
        case TTerm::Tu: return v.Tu;
        case TTerm::Tg: return v.Tg;
        case TTerm::T1: return v.T1;
        case TTerm::Tt: return v.Tt;
        case TTerm::KRkrit: return v.KRkrit;
        case TTerm::Tkrit: return v.Tkrit;
        case TTerm::TSum: return v.TSum;
        case TTerm::Tn1: return v.Tn1;
        case TTerm::TuPlusHalfT: return Add(v.Tu, Mul(HalfSampleTimeFactor, v.T));
        case TTerm::TuPlusT: return Add(v.Tu, v.T);
        case TTerm::None: break;
    }
    throw zx::EInvalidOp(); // a row that reads no quantity where it needs one
}

namespace {

long double GainValue(const TGainRule& rule, const TCharacteristics& v) {
    long double value = rule.k;
    if (rule.Gain != TTerm::None) value = zx::Div(value, RuleTermValue(rule.Gain, v));
    if (rule.Numerator != TTerm::None) value = Mul(value, RuleTermValue(rule.Numerator, v));
    if (rule.Denominator != TTerm::None) value = zx::Div(value, RuleTermValue(rule.Denominator, v));
    return value;
}

long double TimeValue(const TTimeRule& rule, const TCharacteristics& v) {
    switch (rule.Form) {
        case TTimeForm::Fixed: return rule.c;
        case TTimeForm::Product: return Mul(rule.c, RuleTermValue(rule.Base, v));
        case TTimeForm::SquareRatio: {
            const long double base = RuleTermValue(rule.Base, v);
            return zx::Div(Mul(Mul(base, base), rule.c), RuleTermValue(rule.Divisor, v));
        }
        case TTimeForm::Undefined: break;
    }
    throw zx::EInvalidOp();
}

TCriterion ChienHronesReswickCriterion(const TDesignPageState& page) {
    if (page.SetPointCriterion)
        return page.OvershootCriterion ? TCriterion::SetPointOvershoot : TCriterion::SetPointAperiodic;
    return page.OvershootCriterion ? TCriterion::DisturbanceOvershoot : TCriterion::DisturbanceAperiodic;
}

} // namespace

TControllerType SelectedControllerType(bool pChecked, bool piChecked, bool pdChecked, bool /*pidChecked*/) {
    if (pChecked) return ctP;
    if (piChecked) return ctPI;
    if (pdChecked) return ctPD;
    return ctPID;
}

bool MethodAcceptsProcess(TDesignMethod method, TProcessType process) {
    switch (method) {
        case TDesignMethod::ChienHronesReswick:
        case TDesignMethod::Faustformeln: return process != TProcessType::Unknown;
        case TDesignMethod::ZieglerNicholsCritical: return true;
        default: return process == TProcessType::SelfRegulating;
    }
}

TRuleKey SelectedRuleKey(const TDesignPageState& page, std::int32_t n) {
    TRuleKey key;
    key.Method = page.Method;
    key.Controller = page.Controller;
    switch (page.Method) {
        case TDesignMethod::ChienHronesReswick: key.Criterion = ChienHronesReswickCriterion(page); [[fallthrough]];
        case TDesignMethod::Faustformeln:
            key.Column = page.Process == TProcessType::SelfRegulating ? TProcessColumn::SelfRegulating
                                                                      : TProcessColumn::Integrating;
            break;
        case TDesignMethod::ZieglerNicholsCritical: key.Column = TProcessColumn::Any; break;
        case TDesignMethod::TSumRule: key.Criterion = page.NormalSetting ? TCriterion::Normal : TCriterion::Fast; break;
        case TDesignMethod::Betragsoptimum: key.Order = n; break;
        default: break;
    }
    return key;
}

TDesignResult EvaluateDesignRule(const TDesignPageState& page, const TCharacteristics& values) {
    TDesignResult result;
    if (!MethodAcceptsProcess(page.Method, page.Process)) return result;
    result.Found = true;
    const TRuleRow* rule = FindRule(SelectedRuleKey(page, values.n));
    if (rule == nullptr) {
        result.Outcome = TDesignOutcome::NoRule;
        return result;
    }
    result.Reason = RuleAssumptionViolation(*rule, values);
    if (!result.Reason.empty()) {
        result.Outcome = TDesignOutcome::UnsuitableValues;
        return result;
    }
    try {
        result.KR = GainValue(rule->KR, values);
        if (rule->TN.Form != TTimeForm::Undefined) result.TN = TimeValue(rule->TN, values);
        if (rule->TV.Form != TTimeForm::Undefined) result.TV = TimeValue(rule->TV, values);
        result.Picture = rule->Picture;
    } catch (const zx::EMathError&) { result.Outcome = TDesignOutcome::ArithmeticError; }
    return result;
}

std::optional<TDesignMessage> DesignMessage(const TDesignResult& result) {
    switch (result.Outcome) {
        case TDesignOutcome::ArithmeticError:
            return TDesignMessage{std::string(DesignArithmeticErrorText), zx::TMsgIcon::Error};
        case TDesignOutcome::NoRule: return TDesignMessage{std::string(DesignNoRuleText), zx::TMsgIcon::Information};
        case TDesignOutcome::UnsuitableValues: return TDesignMessage{result.Reason, zx::TMsgIcon::Information};
        case TDesignOutcome::Ok: break;
    }
    return std::nullopt;
}

} // namespace loopsmith
