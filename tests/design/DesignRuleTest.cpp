// Every tuning rule against hand-calculated parameters, the combinations without a rule,
// and the arithmetic faults of the evaluation.
#include "design/LoopsmithDesignRule.h"

#include "tests/design/HandValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace loopsmith {
namespace {

using M = TDesignMethod;
using PT = TProcessType;

// Criterion shorthand: "wO", "wA", "zO", "zA" for the pairs of "Chien, Hrones und Reswick",
// "N" and "F" for the T-sum rule, "" where the method has none.
TDesignPageState Page(M method, PT process, std::string criterion, TControllerType type) {
    TDesignPageState page;
    page.Method = method;
    page.Process = process;
    page.Controller = type;
    if (criterion.size() == 2) {
        page.SetPointCriterion = criterion[0] == 'w';
        page.OvershootCriterion = criterion[1] == 'O';
    }
    page.NormalSetting = criterion != "F";
    return page;
}

constexpr long double None = -1.0L; // the rule does not define the parameter

struct TRuleCase {
    M Method;
    PT Process;
    std::string Criterion;
    TControllerType Type;
    std::int32_t n;
    long double KR, TN, TV;
    int Picture;
};

const std::vector<TRuleCase>& RuleCases() {
    const PT SR = PT::SelfRegulating, IN = PT::Integrating;
    const auto CHR = M::ChienHronesReswick;
    static const std::vector<TRuleCase> cases{
        // Table A: KR = k · 2.5.
        {CHR, SR, "wO", ctP, 0, 1.75L, None, None, 10},
        {CHR, SR, "wO", ctPI, 0, 1.5L, 10.0L, None, 14},
        {CHR, SR, "wO", ctPID, 0, 2.375L, 13.5L, 0.94L, 18},
        {CHR, SR, "wA", ctP, 0, 0.75L, None, None, 12},
        {CHR, SR, "wA", ctPI, 0, 0.875L, 12.0L, None, 16},
        {CHR, SR, "wA", ctPID, 0, 1.5L, 10.0L, 1.0L, 20},
        {CHR, SR, "zO", ctP, 0, 1.75L, None, None, 9},
        {CHR, SR, "zO", ctPI, 0, 1.75L, 4.6L, None, 13},
        {CHR, SR, "zO", ctPID, 0, 3.0L, 4.0L, 0.84L, 17},
        {CHR, SR, "zA", ctP, 0, 0.75L, None, None, 11},
        {CHR, SR, "zA", ctPI, 0, 1.5L, 8.0L, None, 15},
        {CHR, SR, "zA", ctPID, 0, 2.375L, 4.8L, 0.84L, 19},
        // Table B: KR = k · 2; no reset time for good set-point behaviour.
        {CHR, IN, "wO", ctP, 0, 1.4L, None, None, 22},
        {CHR, IN, "wO", ctPI, 0, 1.2L, 10000.0L, None, 26},
        {CHR, IN, "wO", ctPID, 0, 1.9L, 10000.0L, 0.94L, 30},
        {CHR, IN, "wA", ctP, 0, 0.6L, None, None, 24},
        {CHR, IN, "wA", ctPI, 0, 0.7L, 10000.0L, None, 28},
        {CHR, IN, "wA", ctPID, 0, 1.2L, 10000.0L, 1.0L, 32},
        {CHR, IN, "zO", ctP, 0, 1.4L, None, None, 21},
        {CHR, IN, "zO", ctPI, 0, 1.4L, 4.6L, None, 25},
        {CHR, IN, "zO", ctPID, 0, 2.4L, 4.0L, 0.84L, 29},
        {CHR, IN, "zA", ctP, 0, 0.6L, None, None, 23},
        {CHR, IN, "zA", ctPI, 0, 1.2L, 8.0L, None, 27},
        {CHR, IN, "zA", ctPID, 0, 1.9L, 4.8L, 0.84L, 31},
        // Table C.
        {M::Oppelt, SR, "", ctP, 0, 2.5L, None, None, 33},
        {M::Oppelt, SR, "", ctPI, 0, 2.0L, 6.0L, None, 34},
        {M::Oppelt, SR, "", ctPID, 0, 3.0L, 4.0L, 0.84L, 35},
        {M::Rosenberg, SR, "", ctP, 0, 2.5L, None, None, 43},
        {M::Rosenberg, SR, "", ctPI, 0, 2.275L, 6.6L, None, 44},
        {M::Rosenberg, SR, "", ctPID, 0, 3.0L, 4.0L, 0.88L, 45},
        {M::ZieglerNichols, SR, "", ctP, 0, 2.0L, None, None, 36},
        {M::ZieglerNichols, SR, "", ctPI, 0, 1.8L, 16.5L, None, 37},
        {M::ZieglerNichols, SR, "", ctPID, 0, 2.4L, 10.0L, 2.5L, 38},
        // Table D.
        {M::Faustformeln, SR, "", ctP, 0, 2.5L, None, None, 1},
        {M::Faustformeln, SR, "", ctPI, 0, 2.0L, 6.0L, None, 2},
        {M::Faustformeln, SR, "", ctPD, 0, 3.0L, None, 0.5L, 3},
        {M::Faustformeln, SR, "", ctPID, 0, 3.0L, 4.0L, 0.84L, 4},
        {M::Faustformeln, IN, "", ctP, 0, 1.0L, None, None, 5},
        {M::Faustformeln, IN, "", ctPI, 0, 0.84L, 11.6L, None, 6},
        {M::Faustformeln, IN, "", ctPD, 0, 1.0L, None, 1.0L, 7},
        {M::Faustformeln, IN, "", ctPID, 0, 0.8L, 6.4L, 1.6L, 8},
        // Table E, on every process type.
        {M::ZieglerNicholsCritical, SR, "", ctP, 0, 2.0L, None, None, 39},
        {M::ZieglerNicholsCritical, IN, "", ctPI, 0, 1.8L, 6.8L, None, 41},
        {M::ZieglerNicholsCritical, PT::Unknown, "", ctPD, 0, 3.2L, None, 0.96L, 40},
        {M::ZieglerNicholsCritical, SR, "", ctPID, 0, 2.4L, 4.0L, 0.96L, 42},
        // Table F.
        {M::TSumRule, SR, "N", ctP, 0, 0.5L, None, None, 46},
        {M::TSumRule, SR, "N", ctPI, 0, 0.25L, 3.0L, None, 48},
        {M::TSumRule, SR, "N", ctPD, 0, 0.5L, None, 1.98L, 47},
        {M::TSumRule, SR, "N", ctPID, 0, 0.5L, 3.96L, 1.002L, 49},
        {M::TSumRule, SR, "F", ctPI, 0, 0.5L, 4.2L, None, 50},
        {M::TSumRule, SR, "F", ctPID, 0, 1.0L, 4.8L, 1.164L, 51},
        // Table G: 9 / 4.2 = 15/7, 12 / 4.4 = 30/11, 2 · 2.1² / 2.2 = 441/110.
        {M::Takahashi, SR, "", ctP, 0, 25.0L / 11.0L, None, None, 52},
        {M::Takahashi, SR, "", ctPI, 0, 15.0L / 7.0L, 6.993L, None, 53},
        {M::Takahashi, SR, "", ctPID, 0, 30.0L / 11.0L, 441.0L / 110.0L, 1.1L, 54},
        // Table H: KR = a / 2, TN = b · 3, TV = c · 3.
        {M::Betragsoptimum, SR, "", ctPI, 2, 0.652L, 4.662L, None, 55},
        {M::Betragsoptimum, SR, "", ctPI, 3, 0.4045L, 5.886L, None, 56},
        {M::Betragsoptimum, SR, "", ctPI, 4, 0.31L, 6.897L, None, 57},
        {M::Betragsoptimum, SR, "", ctPI, 5, 0.257L, 7.779L, None, 58},
        {M::Betragsoptimum, SR, "", ctPI, 6, 0.222L, 8.574L, None, 59},
        {M::Betragsoptimum, SR, "", ctPI, 7, 0.1965L, 9.3L, None, 60},
        {M::Betragsoptimum, SR, "", ctPI, 8, 0.178L, 9.972L, None, 61},
        {M::Betragsoptimum, SR, "", ctPI, 9, 0.163L, 10.602L, None, 62},
        {M::Betragsoptimum, SR, "", ctPI, 10, 0.151L, 11.199L, None, 63},
        {M::Betragsoptimum, SR, "", ctPID, 3, 1.375L, 7.809L, 2.25L, 64},
        {M::Betragsoptimum, SR, "", ctPID, 4, 0.825L, 9.24L, 2.862L, 65},
        {M::Betragsoptimum, SR, "", ctPID, 5, 0.61L, 10.53L, 3.375L, 66},
        {M::Betragsoptimum, SR, "", ctPID, 6, 0.4865L, 11.64L, 3.81L, 67},
        {M::Betragsoptimum, SR, "", ctPID, 7, 0.4065L, 12.66L, 4.23L, 68},
        {M::Betragsoptimum, SR, "", ctPID, 8, 0.351L, 13.59L, 4.59L, 69},
        {M::Betragsoptimum, SR, "", ctPID, 9, 0.311L, 14.49L, 4.95L, 70},
        {M::Betragsoptimum, SR, "", ctPID, 10, 0.28L, 15.3L, 5.289L, 71},
    };
    return cases;
}

// Extended arithmetic against a decimal literal: a few units in the last place.
void ExpectParameter(const std::optional<long double>& actual, long double expected, const char* name) {
    if (expected == None) {
        EXPECT_FALSE(actual.has_value()) << name << " must not be set";
        return;
    }
    ASSERT_TRUE(actual.has_value()) << name << " missing";
    EXPECT_NEAR(static_cast<double>(*actual), static_cast<double>(expected),
                1e-15 * std::fabs(static_cast<double>(expected)))
        << name;
}

class RuleTableTest : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(RuleTableTest, ComputesTheHandCalculatedParameters) {
    const TRuleCase& c = GetParam();
    TCharacteristics values = HandValues();
    values.n = c.n;
    const TDesignResult result = EvaluateDesignRule(Page(c.Method, c.Process, c.Criterion, c.Type), values);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Outcome, TDesignOutcome::Ok);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.Picture, c.Picture);
    ExpectParameter(result.KR, c.KR, "KR");
    ExpectParameter(result.TN, c.TN, "TN");
    ExpectParameter(result.TV, c.TV, "TV");
    EXPECT_FALSE(DesignMessage(result).has_value());
}

INSTANTIATE_TEST_SUITE_P(AllRules, RuleTableTest, ::testing::ValuesIn(RuleCases()),
                         [](const auto& info) { return "Picture" + std::to_string(info.param.Picture); });

TEST(RuleTableCoverage, TheCasesVisitEveryPictureOnce) {
    std::multiset<int> pictures;
    for (const TRuleCase& c : RuleCases()) pictures.insert(c.Picture);
    for (int n = 1; n <= 71; ++n) EXPECT_EQ(pictures.count(n), 1u) << "picture " << n;
    EXPECT_EQ(pictures.size(), 71u);
}

TEST(DesignRuleExamples, ChienHronesReswickSetPointOvershootPID) {
    TCharacteristics values;
    values.KS = 2.0L;
    values.Tu = 1.0L;
    values.Tg = 10.0L;
    const TDesignResult result =
        EvaluateDesignRule(Page(M::ChienHronesReswick, PT::SelfRegulating, "wO", ctPID), values);
    ASSERT_TRUE(result.Succeeded());
    ExpectParameter(result.KR, 4.75L, "KR");
    ExpectParameter(result.TN, 13.5L, "TN");
    ExpectParameter(result.TV, 0.47L, "TV");
    EXPECT_EQ(result.Picture, 18);
}

TEST(DesignRuleExamples, Takahashi) {
    TCharacteristics values;
    values.KS = 1.0L;
    values.Tg = 10.0L;
    values.Tu = 1.0L;
    values.T = 0.1L;
    const auto evaluate = [&](TControllerType type) {
        return EvaluateDesignRule(Page(M::Takahashi, PT::SelfRegulating, "", type), values);
    };
    const TDesignResult pi = evaluate(ctPI);
    ExpectParameter(pi.KR, 9.0L / 1.05L, "KR");
    ExpectParameter(pi.TN, 3.33L * 1.05L, "TN");
    const TDesignResult pid = evaluate(ctPID);
    ExpectParameter(pid.KR, 12.0L / 1.1L, "KR");
    ExpectParameter(pid.TN, 2.0L * 1.05L * 1.05L / 1.1L, "TN");
    ExpectParameter(pid.TV, 0.55L, "TV");
    for (long double t : {0.1L, 0.0L, 7.0L}) {
        values.T = t;
        ExpectParameter(evaluate(ctP).KR, 10.0L / (1.0L + t), "KR");
    }
}

// The sampled rule of Takahashi is the step-response rule of Ziegler and Nichols with the
// delay lengthened by the sample time: at T = 0 and the same delay and time constant
// (Tu = Tt, Tg = T1) both must give the same P and PID controller.
TEST(DesignRuleExamples, ZieglerNicholsIsTakahashiWithoutSampling) {
    TCharacteristics values = HandValues();
    values.T = 0.0L;
    values.Tu = values.Tt;
    values.Tg = values.T1;
    for (TControllerType type : {ctP, ctPID}) {
        const TDesignResult zn = EvaluateDesignRule(Page(M::ZieglerNichols, PT::SelfRegulating, "", type), values);
        const TDesignResult sampled = EvaluateDesignRule(Page(M::Takahashi, PT::SelfRegulating, "", type), values);
        ASSERT_TRUE(zn.Succeeded() && sampled.Succeeded()) << type;
        ExpectParameter(zn.KR, *sampled.KR, "KR");
        if (type == ctPID) {
            ExpectParameter(zn.TN, *sampled.TN, "TN");
            ExpectParameter(zn.TV, *sampled.TV, "TV");
        }
    }
}

TEST(DesignRuleExamples, BetragsoptimumOrderTwo) {
    TCharacteristics values;
    values.KS = 2.0L;
    values.Tn1 = 1.0L;
    values.n = 2;
    const TDesignResult pi = EvaluateDesignRule(Page(M::Betragsoptimum, PT::SelfRegulating, "", ctPI), values);
    ASSERT_TRUE(pi.Succeeded());
    ExpectParameter(pi.KR, 0.652L, "KR");
    ExpectParameter(pi.TN, 1.554L, "TN");
    EXPECT_EQ(pi.Picture, 55);
    const TDesignResult pid = EvaluateDesignRule(Page(M::Betragsoptimum, PT::SelfRegulating, "", ctPID), values);
    EXPECT_EQ(pid.Outcome, TDesignOutcome::NoRule);
}

struct TNoRuleCase {
    M Method;
    PT Process;
    std::string Criterion;
    TControllerType Type;
    std::int32_t n;
};

class NoRuleTest : public ::testing::TestWithParam<TNoRuleCase> {};

TEST_P(NoRuleTest, ReportsNoRuleWithPictureZero) {
    const TNoRuleCase& c = GetParam();
    TCharacteristics values = HandValues();
    values.n = c.n;
    const TDesignResult result = EvaluateDesignRule(Page(c.Method, c.Process, c.Criterion, c.Type), values);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Outcome, TDesignOutcome::NoRule);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Picture, 0);
    EXPECT_FALSE(result.KR || result.TN || result.TV);
    const auto message = DesignMessage(result);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Text,
              "Für den gewählten Reglertyp existiert im gewählten Entwurfsverfahren keine Einstellregel.");
    EXPECT_EQ(message->Icon, zx::TMsgIcon::Information);
}

std::vector<TNoRuleCase> NoRuleCases() {
    std::vector<TNoRuleCase> cases;
    for (PT process : {PT::SelfRegulating, PT::Integrating})
        for (const char* criterion : {"wO", "wA", "zO", "zA"})
            cases.push_back({M::ChienHronesReswick, process, criterion, ctPD, 0});
    for (M method : {M::Oppelt, M::Rosenberg, M::ZieglerNichols, M::Takahashi})
        cases.push_back({method, PT::SelfRegulating, "", ctPD, 0});
    cases.push_back({M::TSumRule, PT::SelfRegulating, "F", ctP, 0});
    cases.push_back({M::TSumRule, PT::SelfRegulating, "F", ctPD, 0});
    cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctP, 5});
    cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctPD, 5});
    for (std::int32_t n : {-1, 0, 1}) cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctPI, n});
    for (std::int32_t n : {-1, 0, 1, 2}) cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctPID, n});
    // Orders beyond the table (typed by hand) have no rule either, rather than keeping the
    // parameters of an earlier evaluation.
    for (std::int32_t n : {11, 1000}) {
        cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctPI, n});
        cases.push_back({M::Betragsoptimum, PT::SelfRegulating, "", ctPID, n});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Summary, NoRuleTest, ::testing::ValuesIn(NoRuleCases()));

TEST(DesignRuleDisabledMethod, IsNotFoundAndSilent) {
    // The window's start: "unbekannt" with "Chien, Hrones und Reswick" checked.
    const TDesignResult start = EvaluateDesignRule(TDesignPageState{}, TCharacteristics{});
    EXPECT_FALSE(start.Found);
    EXPECT_FALSE(start.Succeeded());
    EXPECT_EQ(start.Picture, 0);
    EXPECT_FALSE(DesignMessage(start).has_value());

    for (M method : {M::Oppelt, M::Rosenberg, M::ZieglerNichols, M::TSumRule, M::Takahashi, M::Betragsoptimum}) {
        const TDesignResult integrating = EvaluateDesignRule(Page(method, PT::Integrating, "N", ctPI), HandValues());
        EXPECT_FALSE(integrating.Found) << static_cast<int>(method);
        EXPECT_FALSE(integrating.KR.has_value());
        EXPECT_FALSE(DesignMessage(integrating).has_value());
    }
    EXPECT_FALSE(EvaluateDesignRule(Page(M::Faustformeln, PT::Unknown, "", ctP), HandValues()).Found);
}

struct TFaultCase {
    const char* Name;
    M Method;
    PT Process;
    TControllerType Type;
    void (*Spoil)(TCharacteristics&);
};

class ArithmeticFaultTest : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(ArithmeticFaultTest, ReportsTheErrorAndComputesNothing) {
    const TFaultCase& c = GetParam();
    TCharacteristics values = HandValues();
    values.n = 4;
    c.Spoil(values);
    const TDesignResult result = EvaluateDesignRule(Page(c.Method, c.Process, "N", c.Type), values);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Outcome, TDesignOutcome::ArithmeticError);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Picture, 0);
    EXPECT_FALSE(result.KR || result.TN || result.TV);
    const auto message = DesignMessage(result);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Text, "Fließkommafehler bei der Berechnung der Reglerparameter.");
    EXPECT_EQ(message->Icon, zx::TMsgIcon::Error);
}

INSTANTIATE_TEST_SUITE_P(
    ZeroDivisors, ArithmeticFaultTest,
    ::testing::Values(
        TFaultCase{"KSZeroTangent", M::ChienHronesReswick, PT::SelfRegulating, ctPID,
                   [](TCharacteristics& v) { v.KS = 0; }},
        TFaultCase{"KSZeroTSum", M::TSumRule, PT::SelfRegulating, ctPI, [](TCharacteristics& v) { v.KS = 0; }},
        TFaultCase{"KSZeroOptimum", M::Betragsoptimum, PT::SelfRegulating, ctPID,
                   [](TCharacteristics& v) { v.KS = 0; }},
        TFaultCase{"KISZero", M::Faustformeln, PT::Integrating, ctPI, [](TCharacteristics& v) { v.KIS = 0; }},
        TFaultCase{"TuZero", M::Oppelt, PT::SelfRegulating, ctPI, [](TCharacteristics& v) { v.Tu = 0; }},
        TFaultCase{"TtZero", M::ZieglerNichols, PT::SelfRegulating, ctP, [](TCharacteristics& v) { v.Tt = 0; }},
        TFaultCase{"TuPlusTZero", M::Takahashi, PT::SelfRegulating, ctPID,
                   [](TCharacteristics& v) {
                       v.Tu = 0.0L;
                       v.T = 0.0L;
                   }},
        TFaultCase{"AllZero", M::Rosenberg, PT::SelfRegulating, ctPID,
                   [](TCharacteristics& v) { v = TCharacteristics{}; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DesignRuleFaults, KeepsTheParametersComputedBeforeTheFault) {
    // KR stays finite, but the square of Tu + 0.5 · T in TN leaves the extended range.
    TCharacteristics values;
    values.KS = 1.0L;
    values.Tg = 2.0e4900L;
    values.Tu = 1.0e4900L;
    values.T = 0.1L;
    const TDesignResult result = EvaluateDesignRule(Page(M::Takahashi, PT::SelfRegulating, "", ctPID), values);
    EXPECT_EQ(result.Outcome, TDesignOutcome::ArithmeticError);
    ASSERT_TRUE(result.KR.has_value());
    EXPECT_NEAR(static_cast<double>(*result.KR), 2.4, 1e-12); // 1.2 · 2e4900 / 1e4900
    EXPECT_FALSE(result.TN.has_value());
    EXPECT_FALSE(result.TV.has_value());
    EXPECT_EQ(result.Picture, 0);
}

// Values outside what a rule assumes: the rule computes nothing, "Ermitteln" shows the
// reason, and no negative or absurd parameter reaches FKR, FTN, FTV.
struct TUnsuitableCase {
    const char* Name;
    M Method;
    PT Process;
    TControllerType Type;
    void (*Spoil)(TCharacteristics&);
    const char* ReasonStart;
};

class UnsuitableValuesTest : public ::testing::TestWithParam<TUnsuitableCase> {};

TEST_P(UnsuitableValuesTest, RefusesTheRuleWithTheReason) {
    const TUnsuitableCase& c = GetParam();
    TCharacteristics values = HandValues();
    values.n = 4;
    c.Spoil(values);
    const TDesignResult result = EvaluateDesignRule(Page(c.Method, c.Process, "N", c.Type), values);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(result.Outcome, TDesignOutcome::UnsuitableValues);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Picture, 0);
    EXPECT_FALSE(result.KR || result.TN || result.TV);
    EXPECT_EQ(result.Reason.rfind(c.ReasonStart, 0), 0u) << result.Reason;
    const auto message = DesignMessage(result);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Text, result.Reason);
    EXPECT_EQ(message->Icon, zx::TMsgIcon::Information);
}

INSTANTIATE_TEST_SUITE_P(
    OutsideTheRulesAssumptions, UnsuitableValuesTest,
    ::testing::Values(
        // The tangent of a noisy record typed "ohne Ausgleich": Tu = −82.26 gave KR = −0.92.
        TUnsuitableCase{"NegativeTuIntegrating", M::ChienHronesReswick, PT::Integrating, ctP,
                        [](TCharacteristics& v) { v.Tu = -82.26L; },
                        "Die Einstellregel setzt Tu > 0 voraus (Tu = -82.26)"},
        TUnsuitableCase{"NegativeTuRuleOfThumb", M::Faustformeln, PT::Integrating, ctPI,
                        [](TCharacteristics& v) { v.Tu = -82.26L; }, "Die Einstellregel setzt Tu > 0 voraus"},
        TUnsuitableCase{"NegativeTuSampled", M::Takahashi, PT::SelfRegulating, ctPID,
                        [](TCharacteristics& v) {
                            v.Tu = -0.25L;
                            v.T = 0.25L;
                        },
                        "Die Einstellregel setzt Tu > 0"},
        // A record without a step: the tangent's floor gave KR = 7E19.
        TUnsuitableCase{"TuAtTheFloor", M::Oppelt, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) {
                            v.Tu = 1.0e-10L;
                            v.Tg = 5.0e9L;
                        },
                        "Die Einstellregel teilt durch Tu, doch Tu = 1E-10"},
        TUnsuitableCase{"TtAtTheFloor", M::ZieglerNichols, PT::SelfRegulating, ctP,
                        [](TCharacteristics& v) { v.Tt = 1.0e-10L; },
                        "Die Einstellregel teilt durch Tt, doch Tt = 1E-10"},
        TUnsuitableCase{"TgNotAboveTu", M::ChienHronesReswick, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) { v.Tg = v.Tu; },
                        "Die Einstellregel gilt für Strecken mit Tg > Tu (Tg = 2, Tu = 2)"},
        TUnsuitableCase{"NegativeGain", M::TSumRule, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) { v.KS = -2.0L; },
                        "Die Einstellregeln setzen eine positive Streckenverstärkung voraus (KS = -2)"},
        TUnsuitableCase{"NegativeIntegralGain", M::Faustformeln, PT::Integrating, ctPID,
                        [](TCharacteristics& v) { v.KIS = -0.25L; },
                        "Die Einstellregeln setzen eine positive Streckenverstärkung voraus (KIS = -0.25)"},
        TUnsuitableCase{"NegativeSumTime", M::TSumRule, PT::SelfRegulating, ctPID,
                        [](TCharacteristics& v) { v.TSum = -6.0L; }, "Die Einstellregel setzt TΣ > 0 voraus"},
        TUnsuitableCase{"NegativeSampleTime", M::Takahashi, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) { v.T = -0.1L; },
                        "Die Abtastzeit T darf nicht negativ sein (T = -0.1)"},
        // The oscillation test only multiplies: without it KR was 0 as a result.
        TUnsuitableCase{"NoOscillationTest", M::ZieglerNicholsCritical, PT::Unknown, ctPID,
                        [](TCharacteristics& v) { v = TCharacteristics{}; }, "KRkrit fehlt (Schwingversuch)"},
        TUnsuitableCase{"NoCriticalPeriod", M::ZieglerNicholsCritical, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) { v.Tkrit = 0.0L; },
                        "Es fehlt der Kennwert Tkrit (Schwingversuch nach Ziegler/Nichols): noch 0."},
        TUnsuitableCase{"NoRiseTime", M::Rosenberg, PT::SelfRegulating, ctP, [](TCharacteristics& v) { v.Tg = 0.0L; },
                        "Es fehlt der Kennwert Tg (Wendetangenten-Methode): noch 0."},
        TUnsuitableCase{"NoOrderTime", M::Betragsoptimum, PT::SelfRegulating, ctPI,
                        [](TCharacteristics& v) { v.Tn1 = 0.0L; }, "Es fehlt der Kennwert T1 (Betragsoptimum-Methode"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The checks leave the hand-calculated values of every table alone (the table test above),
// and a delay just above the floor is a measured one.
TEST(UnsuitableValues, ADelayAboveTheFloorIsUsed) {
    TCharacteristics values = HandValues();
    values.Tu = 1.0e-9L;
    values.Tg = 1.0L;
    const TDesignResult result = EvaluateDesignRule(Page(M::Oppelt, PT::SelfRegulating, "", ctP), values);
    ASSERT_TRUE(result.Succeeded()) << result.Reason;
    EXPECT_NEAR(static_cast<double>(*result.KR), 1.0 / (2.0 * 1.0e-9), 1.0);
}

TEST(SelectedControllerType, FollowsTheCheckedButton) {
    EXPECT_EQ(SelectedControllerType(true, false, false, false), ctP);
    EXPECT_EQ(SelectedControllerType(false, true, false, false), ctPI);
    EXPECT_EQ(SelectedControllerType(false, false, true, false), ctPD);
    EXPECT_EQ(SelectedControllerType(false, false, false, true), ctPID);
    static_assert(ctP == 0 && ctPI == 1 && ctPD == 2 && ctPID == 3);
}

} // namespace
} // namespace loopsmith
