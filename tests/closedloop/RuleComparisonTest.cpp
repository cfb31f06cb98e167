// The comparison table: which rules get a row, their parameters from the design rules, the
// page's rule marked, rules without their values named as such.
#include "closedloop/RuleComparison.h"
#include "tests/closedloop/SampleProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace loopsmith {
namespace {

using test::SampleCharacteristics;
const TProcessModel& Fit = test::SampleFit;

std::vector<std::string> Names(const std::vector<TRuleComparisonRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.Name);
    return names;
}

TEST(RuleComparison, SelfRegulatingPIHasEveryRuleAndCriterion) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Controller = ctPI;
    const auto rows = CompareRules(page, SampleCharacteristics(), Fit, 10.0);
    const std::vector<std::string> expected = {"Chien, Hrones und Reswick: Führung, 20% Überschwingen",
                                               "Chien, Hrones und Reswick: Führung, aperiodisch",
                                               "Chien, Hrones und Reswick: Störung, 20% Überschwingen",
                                               "Chien, Hrones und Reswick: Störung, aperiodisch",
                                               "Oppelt",
                                               "Faustformeln",
                                               "Rosenberg",
                                               "Ziegler/Nichols",
                                               "Ziegler/Nichols (Schwingversuch)",
                                               "T-Summen-Regel: normal",
                                               "T-Summen-Regel: schnell",
                                               "Takahashi (Abtast-PID-Regler)",
                                               "Betragsoptimum"};
    EXPECT_EQ(Names(rows), expected);
    for (const auto& row : rows) EXPECT_EQ(row.Failure, "") << row.Name;
}

// Parameters by hand from the rule books: KR = 0.6·Tg/(KS·Tu), TN = Tg; Takahashi at the
// page's sample time: KR = 0.9·Tg/(KS·(Tu + T/2)), TN = 3.33·(Tu + T/2); T-sum fast:
// KR = 1/KS, TN = 0.7·TSum.
TEST(RuleComparison, ParametersAreTheRulesAndThePageRuleIsMarked) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Controller = ctPI;
    page.Method = TDesignMethod::Takahashi;
    const auto rows = CompareRules(page, SampleCharacteristics(), Fit, 10.0);
    struct TExpected {
        const char* Name;
        double KR, TN;
    };
    for (const TExpected e : {TExpected{"Chien, Hrones und Reswick: Führung, 20% Überschwingen", 2.4, 8.0},
                              TExpected{"Takahashi (Abtast-PID-Regler)", 0.9 * 8.0 / (2.0 * 1.1), 3.33 * 1.1},
                              TExpected{"T-Summen-Regel: schnell", 0.5, 6.3}}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name == e.Name; });
        ASSERT_NE(row, rows.end()) << e.Name;
        EXPECT_NEAR(row->KR, e.KR, 1e-12) << e.Name;
        ASSERT_TRUE(row->TN.has_value());
        EXPECT_NEAR(*row->TN, e.TN, 1e-12) << e.Name;
        EXPECT_FALSE(row->TV.has_value());
        EXPECT_EQ(row->IsPageRule, e.Name == std::string("Takahashi (Abtast-PID-Regler)")) << e.Name;
        EXPECT_TRUE(row->Check.Figures.Margins.GainMargin.has_value()) << e.Name;
    }
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.IsPageRule; }), 1);
}

// Without the oscillation test its rule has no values: a row that says so, not a loop with
// KR = 0. The set-point rules for integrating processes keep TN = 10000 and act as P.
TEST(RuleComparison, IntegratingPIMarksMissingValuesAndKeepsNoResetTime) {
    TDesignPageState page;
    page.Process = TProcessType::Integrating;
    page.Controller = ctPI;
    TCharacteristics values = SampleCharacteristics();
    values.KRkrit = 0.0L;
    values.Tkrit = 0.0L;
    const TProcessModel model{TProcessModelKind::Integrating, 0.5, 0.0, 0, 1.0};
    const auto rows = CompareRules(page, values, model, 10.0);
    const std::vector<std::string> expected = {"Chien, Hrones und Reswick: Führung, 20% Überschwingen",
                                               "Chien, Hrones und Reswick: Führung, aperiodisch",
                                               "Chien, Hrones und Reswick: Störung, 20% Überschwingen",
                                               "Chien, Hrones und Reswick: Störung, aperiodisch",
                                               "Faustformeln",
                                               "Ziegler/Nichols (Schwingversuch)"};
    EXPECT_EQ(Names(rows), expected);
    EXPECT_EQ(rows.back().Failure.rfind("KRkrit fehlt (Schwingversuch)", 0), 0u) << rows.back().Failure;
    ASSERT_TRUE(rows.front().TN.has_value());
    EXPECT_EQ(*rows.front().TN, NoIntegralActionTN);
    EXPECT_FALSE(rows.front().Controller.Integral);
    EXPECT_TRUE(rows[2].Controller.Integral);
    EXPECT_TRUE(rows.front().Check.Figures.Stable);
}

// A zero delay time where a rule divides by it is a row with the reason, not a fault.
TEST(RuleComparison, ArithmeticFaultOfARuleIsItsRow) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Controller = ctP;
    TCharacteristics values = SampleCharacteristics();
    values.Tu = 0.0L;
    const auto rows = CompareRules(page, values, Fit, 10.0);
    const auto oppelt = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Name == "Oppelt"; });
    ASSERT_NE(oppelt, rows.end());
    EXPECT_EQ(oppelt->Failure, "Kennwerte fehlen (Fließkommafehler in der Regel)");
    const auto tsum =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Name == "T-Summen-Regel: normal"; });
    ASSERT_NE(tsum, rows.end());
    EXPECT_EQ(tsum->Failure, "");
}

// The page's rule comes first when it could be checked; else the first row that could.
TEST(RuleComparison, PreferredRowIsThePagesRuleOrTheFirstChecked) {
    std::vector<TRuleComparisonRow> rows(4);
    rows[0].Failure = "Kennwerte fehlen (Parameter nicht positiv)";
    rows[3].IsPageRule = true;
    EXPECT_EQ(PreferredRow(rows), 3);
    rows[3].Failure = rows[0].Failure;
    EXPECT_EQ(PreferredRow(rows), 1);
    for (auto& row : rows) row.Failure = rows[0].Failure;
    EXPECT_EQ(PreferredRow(rows), -1);
    EXPECT_EQ(PreferredRow({}), -1);
}

// The page's rule checked alone is its row of the whole comparison, for every rule of every
// controller type, and a method without a rule for the type has none.
TEST(RuleComparison, PageRuleAloneIsItsRowOfTheComparison) {
    for (TControllerType controller : {ctP, ctPI, ctPD, ctPID}) {
        TDesignPageState page;
        page.Process = TProcessType::SelfRegulating;
        page.Controller = controller;
        const auto rows = CompareRules(page, SampleCharacteristics(), Fit, 10.0);
        for (const TRuleComparisonRow& row : rows) {
            SCOPED_TRACE(row.Name + " " + std::to_string(controller));
            const auto alone = CheckPageRule(row.Page, SampleCharacteristics(), Fit, 10.0);
            ASSERT_TRUE(alone.has_value());
            EXPECT_TRUE(alone->IsPageRule);
            EXPECT_EQ(alone->Name, row.Name);
            EXPECT_EQ(alone->Failure, row.Failure);
            EXPECT_EQ(alone->KR, row.KR);
            EXPECT_EQ(alone->TN, row.TN);
            EXPECT_EQ(alone->TV, row.TV);
            EXPECT_EQ(alone->Check.Figures.Stable, row.Check.Figures.Stable);
            EXPECT_EQ(alone->Check.Figures.IaeSetPoint, row.Check.Figures.IaeSetPoint);
            EXPECT_EQ(alone->Check.Figures.Margins.PhaseMarginDeg, row.Check.Figures.Margins.PhaseMarginDeg);
        }
    }
    TDesignPageState pd;
    pd.Process = TProcessType::SelfRegulating;
    pd.Controller = ctPD;
    const auto rows = CompareRules(pd, SampleCharacteristics(), Fit, 10.0);
    int withoutRule = 0;
    for (int m = 1; m <= DesignMethodCount; ++m) {
        pd.Method = static_cast<TDesignMethod>(m);
        const bool hasRow =
            std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.Key.Method == pd.Method; });
        withoutRule += hasRow ? 0 : 1;
        EXPECT_EQ(CheckPageRule(pd, SampleCharacteristics(), Fit, 10.0).has_value(), hasRow) << m;
    }
    EXPECT_GT(withoutRule, 0);
}

} // namespace
} // namespace loopsmith
