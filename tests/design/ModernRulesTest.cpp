// SIMC, AMIGO and Lambda against their papers' formulas worked by hand (the header names the
// sources); each expected value below was evaluated from the formula written beside it
// (python3 as the calculator, in double precision), not by the code under test.
#include "design/ModernRules.h"

#include <gtest/gtest.h>

#include <string>

namespace loopsmith {
namespace {

using R = TModernRule;
using S = TRulePlantShape;

// The heater's fit: KS 0.69, T1 148 s, Tt 16 s, τ = 16/164 = 0.0976.
const TRulePlant Heater{S::PT1Tt, 0.69, 148.0, 0.0, 16.0};
// τ = 5/15 = 1/3, inside AMIGO's PID range.
const TRulePlant Balanced{S::PT1Tt, 2.0, 10.0, 0.0, 5.0};
const TRulePlant SecondOrder{S::PT2Tt, 1.5, 20.0, 4.0, 2.0};
const TRulePlant Integrator{S::ITt, 0.05, 0.0, 0.0, 3.0};

struct TCase {
    const char* Name;
    TRulePlant Plant;
    R Rule;
    TControllerType Controller;
    TModernRuleChoices Choices;
    double KR, TN, TV;
};

const TCase Cases[] = {
    // SIMC (Skogestad 2003): KR = T1/(KS·(τc + Tt)), TN = min(T1, 4·(τc + Tt)), τc = Tt.
    {"SIMC PI heater: 148/(0.69·32), min(148, 128)", Heater, R::Simc, ctPI, {}, 6.702898550724638, 128.0, 0.0},
    {"SIMC PI heater τc = 40: 148/(0.69·56), min(148, 224)",
     Heater,
     R::Simc,
     ctPI,
     {40.0, {}},
     3.830227743271222,
     148.0,
     0.0},
    {"SIMC PI balanced: 10/(2·10), min(10, 40)", Balanced, R::Simc, ctPI, {}, 0.5, 10.0, 0.0},
    // PT2-Tt PID: series 20/(1.5·4) = 3.3333, min(20, 16) = 16, T2 = 4; ideal KR·(1 + 4/16),
    // TN 16 + 4, TV 16·4/20.
    {"SIMC PID second order, series to ideal", SecondOrder, R::Simc, ctPID, {}, 4.166666666666667, 20.0, 3.2},
    // τc = 1: series 20/(1.5·3), min(20, 12), 4; ideal 4.4444·(1 + 4/12), 16, 48/16.
    {"SIMC PID second order τc = 1", SecondOrder, R::Simc, ctPID, {1.0, {}}, 5.925925925925926, 16.0, 3.0},
    // PI by the half rule: T1 = 20 + 2, Tt = 2 + 2, τc = 4: 22/(1.5·8), min(22, 32).
    {"SIMC PI second order by the half rule", SecondOrder, R::Simc, ctPI, {}, 1.833333333333333, 22.0, 0.0},
    // I-Tt: KR = 1/(KIS·(τc + Tt)), TN = 4·(τc + Tt): 1/(0.05·6), 24.
    {"SIMC PI integrator", Integrator, R::Simc, ctPI, {}, 3.333333333333333, 24.0, 0.0},
    // AMIGO (Åström/Hägglund 2004) PI: 0.15/KS + (0.35 − Tt·T1/(Tt + T1)²)·T1/(KS·Tt),
    // 0.35·Tt + 13·Tt·T1²/(T1² + 12·Tt·T1 + 7·Tt²). Heater: 0.15/0.69 + (0.35 −
    // 2368/26896)·148/(0.69·16); 5.6 + 13·16·148²/(148² + 12·16·148 + 7·16²).
    {"AMIGO PI heater", Heater, R::Amigo, ctPI, {}, 3.729135952547, 93.02769419711, 0.0},
    // Balanced: 50/225, (0.15 + 0.1277778·2)/2; 1.75 + 6500/875.
    {"AMIGO PI balanced", Balanced, R::Amigo, ctPI, {}, 0.2027777778, 9.178571429, 0.0},
    // PID: (0.2 + 0.45·2)/2, (2 + 8)/(5 + 1)·5, 0.5·50/(1.5 + 10).
    {"AMIGO PID balanced", Balanced, R::Amigo, ctPID, {}, 0.55, 8.333333333, 2.173913043},
    // Integrator: 0.35/(KIS·Tt), 13.4·Tt; 0.45/(KIS·Tt), 8·Tt, 0.5·Tt.
    {"AMIGO PI integrator", Integrator, R::Amigo, ctPI, {}, 2.333333333, 40.2, 0.0},
    {"AMIGO PID integrator", Integrator, R::Amigo, ctPID, {}, 3.0, 24.0, 1.5},
    // Lambda: KR = T1/(KS·(λ + Tt)), TN = T1, λ = max(T1, 3·Tt): 148/(0.69·164), 148.
    {"Lambda PI heater", Heater, R::Lambda, ctPI, {}, 1.307882644, 148.0, 0.0},
    {"Lambda PI balanced, λ = 15: 10/(2·20)", Balanced, R::Lambda, ctPI, {}, 0.25, 10.0, 0.0},
    {"Lambda PI heater λ = 50: 148/(0.69·66)", Heater, R::Lambda, ctPI, {{}, 50.0}, 3.249890206, 148.0, 0.0},
    // Integrator: KR = (2λ + Tt)/(KIS·(λ + Tt)²), TN = 2λ + Tt, λ = 3·Tt = 9: 21/(0.05·144).
    {"Lambda PI integrator", Integrator, R::Lambda, ctPI, {}, 2.916666667, 21.0, 0.0},
};

TEST(ModernRules, ParametersAreThePapersFormulas) {
    for (const TCase& c : Cases) {
        const TModernRuleResult r = ApplyModernRule(c.Rule, c.Controller, c.Plant, c.Choices);
        ASSERT_TRUE(r.Ok()) << c.Name << ": " << r.Reason;
        EXPECT_NEAR(r.KR, c.KR, 1e-8 * c.KR) << c.Name;
        EXPECT_NEAR(r.TN, c.TN, 1e-8 * c.TN) << c.Name;
        EXPECT_NEAR(r.TV, c.TV, 1e-8) << c.Name;
    }
}

TEST(ModernRules, OutsideTheirRangeTheRulesSayWhy) {
    struct TRefusal {
        TRulePlant Plant;
        R Rule;
        TControllerType Controller;
        TModernRuleChoices Choices;
        std::string Reason;
    };
    const TRefusal refusals[] = {
        {Heater, R::Amigo, ctPID, {}, "AMIGO PID: gilt für Tt/(Tt + T1) ≥ 0.1, hier 0.09756"},
        {{S::PT1Tt, 1.0, 10.0, 0.0, 0.0}, R::Amigo, ctPI, {}, "AMIGO: braucht eine Totzeit Tt > 0"},
        {{S::PT1Tt, 1.0, 10.0, 0.0, 0.0}, R::Simc, ctPI, {}, "SIMC: Totzeit 0, τc angeben"},
        {Heater, R::Simc, ctPID, {}, "SIMC: PID nur für PT2-Tt (T2 wird Vorhaltzeit)"},
        {Heater, R::Simc, ctPI, {-1.0, {}}, "SIMC: τc darf nicht negativ sein"},
        {Heater, R::Lambda, ctPI, {{}, 0.0}, "Lambda: λ muss positiv sein"},
        {{S::PT1Tt, -0.5, 10.0, 0.0, 1.0}, R::Lambda, ctPI, {}, "Modell: KS muss positiv sein"},
        {{S::ITt, 0.0, 0.0, 0.0, 1.0}, R::Simc, ctPI, {}, "Modell: KIS muss positiv sein"},
        {{S::PT2Tt, 1.0, 2.0, 5.0, 1.0}, R::Simc, ctPID, {}, "Modell: T2 darf nicht größer als T1 sein"},
        {{S::PT1Tt, 1.0, 10.0, 0.0, -1.0}, R::Amigo, ctPI, {}, "Modell: Tt darf nicht negativ sein"},
    };
    for (const TRefusal& c : refusals) {
        const TModernRuleResult r = ApplyModernRule(c.Rule, c.Controller, c.Plant, c.Choices);
        EXPECT_EQ(r.Reason, c.Reason);
        EXPECT_FALSE(r.Ok());
    }
    // A dead time of 0 is fine for SIMC once the user gives τc: 10/(1·2), min(10, 8).
    const TModernRuleResult r = ApplyModernRule(R::Simc, ctPI, {S::PT1Tt, 1.0, 10.0, 0.0, 0.0}, {2.0, {}});
    ASSERT_TRUE(r.Ok()) << r.Reason;
    EXPECT_DOUBLE_EQ(r.KR, 5.0);
    EXPECT_DOUBLE_EQ(r.TN, 8.0);
}

TEST(ModernRules, RowsForEachPlantWithTheirDefaults) {
    auto names = [](const std::vector<TModernRuleResult>& rows) {
        std::vector<std::string> texts;
        for (const auto& r : rows) texts.push_back(ModernRuleCaption(r) + (r.Controller == ctPID ? " PID" : " PI"));
        return texts;
    };
    EXPECT_EQ(names(ModernRules(Heater)),
              (std::vector<std::string>{"SIMC (τc = 16) PI", "AMIGO PI", "AMIGO PID", "Lambda (λ = 148) PI"}));
    EXPECT_EQ(names(ModernRules(SecondOrder)),
              (std::vector<std::string>{"SIMC (τc = 4) PI", "SIMC (τc = 2) PID", "AMIGO PI", "AMIGO PID",
                                        "Lambda (λ = 22) PI"}));
    EXPECT_EQ(names(ModernRules(Integrator)),
              (std::vector<std::string>{"SIMC (τc = 3) PI", "AMIGO PI", "AMIGO PID", "Lambda (λ = 9) PI"}));
    // The half rule is said where it was used.
    EXPECT_EQ(ModernRules(SecondOrder)[0].Note, "Halbregel: T1 = 22, Tt = 4");
    EXPECT_EQ(ModernRules(SecondOrder)[1].Note, "");
}

} // namespace
} // namespace loopsmith
