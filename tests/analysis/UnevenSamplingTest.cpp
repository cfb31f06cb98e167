// Every analysis on a record whose sampling steps jitter (as a data logger's time stamps
// do) against the same response sampled evenly.
#include "analysis/CriticalPeriod.h"
#include "analysis/InflectionTangent.h"
#include "analysis/PT1TtApproximation.h"
#include "analysis/PTnApproximation.h"
#include "analysis/ProcessGain.h"
#include "analysis/ProcessType.h"
#include "analysis/SumTimeConstant.h"

#include "AnalysisRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

using test::TRecord;

constexpr long double Step = 0.05L;
constexpr int Samples = 801; // 40 s

// Sample k at k·Step, or moved by up to 35 % of a step (sample 0 stays at 0).
std::vector<long double> SampleTimes(bool jittered) {
    std::vector<long double> times;
    for (int k = 0; k < Samples; ++k)
        times.push_back(k * Step + (jittered && k > 0 ? 0.35L * Step * std::sin(2.3L * k) : 0.0L));
    return times;
}

// Gain 2, lags of 3 s and 1 s, dead time 1 s: TΣ = 5 s.
long double SelfRegulating(long double t) {
    const long double tau = t - 1.0L;
    if (tau <= 0.0L) return 0.0L;
    return 2.0L * (1.0L - (3.0L * std::exp(-tau / 3.0L) - std::exp(-tau)) / 2.0L);
}

// Integral gain 0.5 /s behind a lag of 2 s and a dead time of 1 s: the asymptote crosses 0
// at 3 s.
long double Integrating(long double t) {
    const long double tau = t - 1.0L;
    if (tau <= 0.0L) return 0.0L;
    return 0.5L * (tau - 2.0L * (1.0L - std::exp(-tau / 2.0L)));
}

class UnevenSampling : public ::testing::Test {
protected:
    const TRecord EvenSelfRegulating = {SampleTimes(false), SelfRegulating};
    const TRecord JitteredSelfRegulating = {SampleTimes(true), SelfRegulating};
    const TRecord EvenIntegrating = {SampleTimes(false), Integrating};
    const TRecord JitteredIntegrating = {SampleTimes(true), Integrating};
};

TEST_F(UnevenSampling, TheProcessTypeIsFoundAsOnTheEvenRecord) {
    EXPECT_EQ(DetectProcessType(EvenSelfRegulating.Time, EvenSelfRegulating.Out).Type, TProcessType::SelfRegulating);
    EXPECT_EQ(DetectProcessType(JitteredSelfRegulating.Time, JitteredSelfRegulating.Out).Type,
              TProcessType::SelfRegulating);
    EXPECT_EQ(DetectProcessType(EvenIntegrating.Time, EvenIntegrating.Out).Type, TProcessType::Integrating);
    EXPECT_EQ(DetectProcessType(JitteredIntegrating.Time, JitteredIntegrating.Out).Type, TProcessType::Integrating);
}

TEST_F(UnevenSampling, GainsAgreeWithTheEvenRecord) {
    const auto gain = [](const TRecord& r, TProcessType type) {
        return DetermineProcessGain(r.Time, r.In, r.Out, type);
    };
    EXPECT_NEAR(gain(JitteredSelfRegulating, TProcessType::SelfRegulating).KS,
                gain(EvenSelfRegulating, TProcessType::SelfRegulating).KS, 1e-3L);
    // The integrating gain is the slope of the last interval: relative to a few rounding
    // units of the samples over the interval.
    EXPECT_NEAR(gain(JitteredIntegrating, TProcessType::Integrating).KIS,
                gain(EvenIntegrating, TProcessType::Integrating).KIS, 1e-3L);
}

// The rectangles of TΣ are one step wide: the results may differ by about half a step.
TEST_F(UnevenSampling, SumTimeAgreesWithinHalfAStep) {
    const TSumTimeResult even =
        DetermineSumTime(EvenSelfRegulating.Time, EvenSelfRegulating.Out, TProcessType::SelfRegulating);
    const TSumTimeResult jittered =
        DetermineSumTime(JitteredSelfRegulating.Time, JitteredSelfRegulating.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(jittered.Code, AnalysisOk);
    EXPECT_NEAR(even.TSum, 5.0L, Step);
    EXPECT_NEAR(jittered.TSum, even.TSum, Step / 2.0L);
}

// The steepest point may move by a sample; its time and slope come from the samples.
TEST_F(UnevenSampling, InflectionTangentAgreesWithinAStep) {
    for (const auto& [even, jittered, type] :
         {std::tuple{&EvenSelfRegulating, &JitteredSelfRegulating, TProcessType::SelfRegulating},
          std::tuple{&EvenIntegrating, &JitteredIntegrating, TProcessType::Integrating}}) {
        const TInflectionTangentResult a = DetermineInflectionTangent(even->Time, even->Out, type);
        const TInflectionTangentResult b = DetermineInflectionTangent(jittered->Time, jittered->Out, type);
        ASSERT_EQ(b.Code, AnalysisOk);
        EXPECT_NEAR(b.Tu, a.Tu, Step) << static_cast<int>(type);
        EXPECT_NEAR(b.Tg, a.Tg, Step) << static_cast<int>(type);
    }
    EXPECT_NEAR(
        DetermineInflectionTangent(JitteredIntegrating.Time, JitteredIntegrating.Out, TProcessType::Integrating).Tu,
        3.0L, Step);
}

// Crossings are interpolated between two samples: within a fraction of a step.
TEST_F(UnevenSampling, PTnCrossingsAgreeWithinAFractionOfAStep) {
    std::array<long double, 3> times{}, levels{};
    const TPTnApproximationResult even = DeterminePTnApproximation(EvenSelfRegulating.Time, EvenSelfRegulating.Out,
                                                                   TProcessType::SelfRegulating, times, levels);
    const TPTnApproximationResult jittered = DeterminePTnApproximation(
        JitteredSelfRegulating.Time, JitteredSelfRegulating.Out, TProcessType::SelfRegulating, times, levels);
    ASSERT_EQ(jittered.Code, AnalysisOk);
    EXPECT_NEAR(jittered.T10, even.T10, Step / 10.0L);
    EXPECT_NEAR(jittered.T50, even.T50, Step / 10.0L);
    EXPECT_NEAR(jittered.T90, even.T90, Step / 10.0L);
    EXPECT_EQ(jittered.n, even.n);
    EXPECT_NEAR(jittered.T, even.T, Step / 10.0L);
}

// The fit chooses among 50 dead times about 20 s / 49 apart (the grid follows the last
// time, which the jitter moves); the jittered record must choose the same one, and a time
// constant within a step.
TEST_F(UnevenSampling, PT1TtFitAgreesWithTheEvenRecord) {
    const PT1TtApproximationResult even =
        DeterminePT1TtApproximation(EvenSelfRegulating.Time, EvenSelfRegulating.In, EvenSelfRegulating.Out);
    const PT1TtApproximationResult jittered =
        DeterminePT1TtApproximation(JitteredSelfRegulating.Time, JitteredSelfRegulating.In, JitteredSelfRegulating.Out);
    ASSERT_TRUE(even.Ok);
    ASSERT_TRUE(jittered.Ok);
    EXPECT_NEAR(jittered.Tt, even.Tt, Step);
    EXPECT_NEAR(jittered.T1, even.T1, Step);
}

TEST_F(UnevenSampling, CriticalPeriodAgreesWithinAStep) {
    const auto oscillation = [](long double t) { return std::sin(2.0L * 3.14159265358979L * t / 5.0L); };
    const TRecord even(SampleTimes(false), oscillation);
    const TRecord jittered(SampleTimes(true), oscillation);
    const TCriticalPeriodResult a = DetermineCriticalPeriod(even.Time, even.Out);
    const TCriticalPeriodResult b = DetermineCriticalPeriod(jittered.Time, jittered.Out);
    ASSERT_TRUE(b.Ok);
    EXPECT_NEAR(a.TPkrit, 5.0L, Step);
    EXPECT_NEAR(b.TPkrit, a.TPkrit, 2.0L * Step);
}

} // namespace
} // namespace loopsmith
