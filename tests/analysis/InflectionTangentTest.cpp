#include "analysis/InflectionTangent.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

using test::TRecord;

TEST(DetermineInflectionTangent, SecondOrderLagHasItsTangentAtTheInflection) {
    // y = 1 − (1 + t/T)·e^(−t/T) turns at t = T with slope 1/(e·T), where y = 1 − 2/e:
    // Tu = T·(3 − e), Tg = e·T.
    const long double T = 1.0L, dt = 0.01L;
    const TRecord record(dt, 2001, [T](long double t) { return 1.0L - (1.0L + t / T) * std::exp(-t / T); });
    const TInflectionTangentResult result =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_NEAR(result.InflectionIndex, 100, 1);
    EXPECT_NEAR(result.Tu, T * (3.0L - std::exp(1.0L)), dt);
    // Off the inflection by one sample the slope drops by h²/2 relative, h = Δt/T.
    EXPECT_NEAR(result.Tg, std::exp(1.0L) * T, std::exp(1.0L) * T * 1e-4L);
    EXPECT_TRUE(result.TgWritten);
    EXPECT_TRUE(result.TgEnabled);
}

TEST(DetermineInflectionTangent, EqualSteepestSlopesTakeTheLaterSample) {
    // A unit jump between samples 4 and 5 has |0 − 0 + 8 − 1| = 7 at w = 4 and at w = 5.
    std::vector<long double> y(20, 1.0L);
    for (int k = 0; k <= 4; ++k) y[static_cast<std::size_t>(k)] = 0.0L;
    const TRecord record(1.0L, y);
    const TInflectionTangentResult result =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.InflectionIndex, 5);
    EXPECT_NEAR(result.Slope, 7.0L / 12.0L, 1e-15L);
    EXPECT_NEAR(result.Tu, 5.0L - 12.0L / 7.0L, 1e-15L);
    EXPECT_NEAR(result.Tg, 12.0L / 7.0L, 1e-15L);
}

TEST(DetermineInflectionTangent, ImmediateJumpClampsTheDelay) {
    // Steepest at w = 2 with slope 1/12: the tangent crosses zero at 2 − 12 < 0.
    std::vector<long double> y(20, 1.0L);
    y[0] = 0.0L;
    const TRecord record(1.0L, y);
    const TInflectionTangentResult result =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.InflectionIndex, 2);
    EXPECT_EQ(result.Tu, 1e-10L);
    EXPECT_NEAR(result.Tg, 12.0L, 1e-15L);
}

TEST(DetermineInflectionTangent, FlatSelfRegulatingRecordUsesTheSmallestSlope) {
    const TRecord flat(1.0L, std::vector<long double>(10, 0.5L));
    const TInflectionTangentResult result =
        DetermineInflectionTangent(flat.Time, flat.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.InflectionIndex, 7); // all slopes 0: the last tested sample
    EXPECT_EQ(result.Slope, 1e-10L);
    EXPECT_NEAR(result.Tg, 0.5e10L, 1.0L);
    EXPECT_EQ(result.Tu, 1e-10L);
}

TEST(DetermineInflectionTangent, IntegratingDelayIsWhereTheEndAsymptoteCrossesZero) {
    // y = 1 + t/2 crosses zero at t = −2, which is kept (no clamp for this type). Every
    // slope of the ramp is equal, so the last tested sample is the inflection.
    const long double dt = 0.125L;
    const int n = 100;
    const TRecord record(dt, n, [](long double t) { return 1.0L + 0.5L * t; });
    const TInflectionTangentResult result =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::Integrating);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.InflectionIndex, n - 3);
    EXPECT_EQ(result.Tu, -2.0L);
    EXPECT_FALSE(result.TgWritten);
    EXPECT_FALSE(result.TgEnabled);
}

TEST(DetermineInflectionTangent, IntegratingRecordWithAFlatLastIntervalFaults) {
    std::vector<long double> y = test::Ramp(20);
    y[19] = y[18];
    const TRecord record(0.1L, y);
    EXPECT_THROW(DetermineInflectionTangent(record.Time, record.Out, TProcessType::Integrating), zx::EZeroDivide);
}

TEST(DetermineInflectionTangent, UnknownTypeIsRefusedBeforeTheLength) {
    const TRecord five(0.1L, test::Ramp(5));
    EXPECT_EQ(DetermineInflectionTangent(five.Time, five.Out, TProcessType::Unknown).Code, AnalysisUnsuitableType);
    EXPECT_EQ(DetermineInflectionTangent(five.Time, five.Out, TProcessType::SelfRegulating).Code, AnalysisTooFewValues);
    const TRecord negative(0.1L, 20, [](long double t) { return -t; });
    EXPECT_EQ(DetermineInflectionTangent(negative.Time, negative.Out, TProcessType::Integrating).Code,
              AnalysisNegativeGain);
}

TEST(DetermineInflectionTangent, MarkersSitOnTheDisplayedEndsOfTheTangent) {
    const TRecord record(0.5L, 12, [](long double t) { return 0.25L + t; });
    const TInflectionTangentResult selfRegulating =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::SelfRegulating);
    const TTangentMarkers tangent = selfRegulating.Markers(1.5L, 2.25L);
    EXPECT_EQ(tangent.Marker1Time, 1.5f);
    EXPECT_EQ(tangent.Marker1Value, 0.25f);
    EXPECT_EQ(tangent.Marker2Time, 3.75f);
    EXPECT_EQ(tangent.Marker2Value, 5.75f);

    const TInflectionTangentResult integrating =
        DetermineInflectionTangent(record.Time, record.Out, TProcessType::Integrating);
    const TTangentMarkers asymptote = integrating.Markers(1.5L, 2.25L);
    EXPECT_EQ(asymptote.Marker1Time, 1.5f);
    EXPECT_EQ(asymptote.Marker2Time, 5.5f); // the largest sample time
    EXPECT_EQ(asymptote.Marker2Value, 5.75f);
}

} // namespace
} // namespace loopsmith
