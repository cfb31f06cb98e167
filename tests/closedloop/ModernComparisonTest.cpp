// Today's rules and the optimum as rows of the comparison, the robustness mark and the
// recommendation.
#include "closedloop/ComparisonTable.h"
#include "closedloop/ModernComparison.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using K = TProcessModelKind;

const TProcessModel Heater{K::PT1Tt, 0.69, 148.0, 1, 16.0};

std::vector<std::string> Names(const std::vector<TRuleComparisonRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.Name + (row.Failure.empty() ? "" : " – " + row.Failure));
    return names;
}

TEST(ModernComparison, RowsForEachControllerTypeOnTheHeater) {
    const auto pi = CompareModernRules(Heater, ctPI, {});
    EXPECT_EQ(Names(pi),
              (std::vector<std::string>{"SIMC (τc = 16)", "AMIGO", "Lambda (λ = 148)", "Optimum (Ms ≤ 1.4)"}));
    const auto pid = CompareModernRules(Heater, ctPID, {});
    EXPECT_EQ(Names(pid), (std::vector<std::string>{"AMIGO – AMIGO PID: gilt für Tt/(Tt + T1) ≥ 0.1, hier 0.09756",
                                                    "Optimum (Ms ≤ 1.4)"}));
    EXPECT_TRUE(CompareModernRules(Heater, ctP, {}).empty());
    EXPECT_TRUE(CompareModernRules(Heater, ctPD, {}).empty());
    // Each checked row carries the rule's parameters in the loop and every figure.
    for (const auto& row : pi) {
        ASSERT_EQ(row.Failure, "") << row.Name;
        EXPECT_EQ(row.Controller.KR, row.KR);
        EXPECT_EQ(row.Controller.TN, *row.TN);
        EXPECT_FALSE(row.TV.has_value());
        EXPECT_TRUE(row.Check.Figures.Stable) << row.Name;
        EXPECT_TRUE(row.Check.Figures.IaeDisturbance.has_value()) << row.Name;
    }
    // SIMC's values (6.703, 128) and the optimum at its bound.
    EXPECT_NEAR(pi[0].KR, 148.0 / (0.69 * 32.0), 1e-12);
    EXPECT_NEAR(pi.back().Check.Figures.Margins.Ms, 1.4, 0.014);
    EXPECT_EQ(pi.back().Method, "Optimum");
    EXPECT_EQ(pi[0].Method, "SIMC");
}

TEST(ModernComparison, ModelsAsTheRulesReadThem) {
    std::string note;
    const auto ptn = RulePlantOf({K::PTn, 2.0, 3.0, 4, 0.0}, &note);
    ASSERT_TRUE(ptn.has_value());
    // Four lags of 3: T1 = 3 + 3/2, T2 = 3, Tt = 3 + 3/2.
    EXPECT_EQ(ptn->Shape, TRulePlantShape::PT2Tt);
    EXPECT_DOUBLE_EQ(ptn->T1, 4.5);
    EXPECT_DOUBLE_EQ(ptn->T2, 3.0);
    EXPECT_DOUBLE_EQ(ptn->Tt, 4.5);
    EXPECT_EQ(note, "Halbregel: PT4 als PT2-Tt");
    const auto twoLags = RulePlantOf({K::PT1Tt, 1.5, 4.0, 1, 2.0, 20.0});
    ASSERT_TRUE(twoLags.has_value());
    EXPECT_EQ(twoLags->Shape, TRulePlantShape::PT2Tt);
    EXPECT_DOUBLE_EQ(twoLags->T1, 20.0); // the larger lag first
    EXPECT_DOUBLE_EQ(twoLags->T2, 4.0);
    EXPECT_EQ(RulePlantOf({K::Integrating, 0.5, 0.0, 0, 1.0})->Shape, TRulePlantShape::ITt);
    EXPECT_FALSE(RulePlantOf({K::PT1Tt, 0.0, 4.0, 1, 1.0}).has_value());
    // SIMC's PID row appears for two lags.
    const auto pid = CompareModernRules({K::PT1Tt, 1.5, 20.0, 1, 2.0, 4.0}, ctPID, {});
    EXPECT_EQ(pid.front().Name, "SIMC (τc = 2)");
    EXPECT_EQ(pid.front().Failure, "");
    ASSERT_TRUE(pid.front().TV.has_value());
    EXPECT_DOUBLE_EQ(*pid.front().TV, 3.2);
}

TEST(ModernComparison, WeakRobustnessByEachOfItsThreeFigures) {
    struct TCase {
        double Ms;
        std::optional<double> GainMargin, PhaseMargin;
        bool Weak;
    };
    for (const TCase& c : {TCase{1.4, 3.0, 60.0, false}, TCase{2.01, 3.0, 60.0, true}, TCase{1.9, 1.99, 60.0, true},
                           TCase{1.9, 2.0, 30.0, false}, TCase{1.5, {}, 29.9, true}, TCase{1.5, {}, {}, false}}) {
        TLoopFigures f;
        f.Margins.Ms = c.Ms;
        f.Margins.GainMargin = c.GainMargin;
        f.Margins.PhaseMarginDeg = c.PhaseMargin;
        EXPECT_EQ(WeaklyRobust(f), c.Weak) << c.Ms;
    }
}

// The optimum when there is one; else the stable row within the bound with the least IAE
// after the disturbance, which an unstable or too sensitive row cannot be.
TEST(ModernComparison, RecommendationTakesTheOptimumElseTheBestRobustRow) {
    const auto pi = CompareModernRules(Heater, ctPI, {});
    const TRecommendation optimum = Recommend(pi, 1.4);
    EXPECT_EQ(optimum.Row, 3);
    EXPECT_EQ(optimum.Reason.rfind("größte Integralverstärkung KR/TN = ", 0), 0u) << optimum.Reason;

    std::vector<TRuleComparisonRow> rules(pi.begin(), pi.end() - 1);
    // SIMC has the least IAE of the three but Ms above 1.4; Lambda is the most robust.
    ASSERT_GT(rules[0].Check.Figures.Margins.Ms, 1.4);
    const TRecommendation best = Recommend(rules, 1.4);
    ASSERT_GE(best.Row, 1);
    for (int i = 1; i < 3; ++i) {
        if (rules[i].Check.Figures.Margins.Ms <= 1.4) {
            EXPECT_LE(*rules[best.Row].Check.Figures.IaeDisturbance, *rules[i].Check.Figures.IaeDisturbance);
        }
    }
    EXPECT_EQ(best.Reason.rfind("kleinstes IAE nach einer Störung (", 0), 0u) << best.Reason;
    // With a looser bound SIMC qualifies and has the least IAE.
    EXPECT_EQ(Recommend(rules, 2.0).Row, 0);
    // A P controller keeps part of the disturbance; its IAE about that remainder is small but
    // it is not the row to take.
    TRuleComparisonRow p;
    p.Name = "P";
    p.Controller = ControllerOf(ctP, 0.5, 0.0, 0.0, 10.0);
    p.Check = CheckLoop(Heater, p.Controller);
    ASSERT_TRUE(p.Check.Figures.Stable);
    ASSERT_LT(p.Check.Figures.Margins.Ms, 1.4);
    rules.push_back(p);
    EXPECT_EQ(Recommend(rules, 1.4).Row, best.Row);
    EXPECT_EQ(Recommend({}, 1.4).Reason, "kein stabiler Regelkreis mit Ms ≤ 1.4");
    EXPECT_EQ(Recommend({}, 1.4).Row, -1);
}

} // namespace
} // namespace loopsmith
