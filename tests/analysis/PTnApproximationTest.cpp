#include "analysis/PTnApproximation.h"

#include "AnalysisRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

using test::TRecord;

// MarkTimes and MarkLevels as the window holds them, with values that show untouched marks.
struct TMarks {
    std::array<long double, 3> Times{-1.0L, -1.0L, -1.0L};
    std::array<long double, 3> Levels{-1.0L, -1.0L, -1.0L};
};

TEST(DeterminePTnApproximation, FirstOrderLagIsOrderOneWithItsTimeConstant) {
    // y = 1 − e^(−t/2): y reaches p·y∞ at −2·ln(1 − p·y∞).
    const long double dt = 0.001L;
    const int n = 30001;
    const TRecord record(dt, n, [](long double t) { return 1.0L - std::exp(-t / 2.0L); });
    const long double yInf = 1.0L - std::exp(-(n - 2) * dt / 2.0L);
    auto crossing = [yInf](long double p) { return -2.0L * std::log(1.0L - p * yInf); };
    TMarks marks;
    const TPTnApproximationResult result =
        DeterminePTnApproximation(record.Time, record.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_NEAR(result.T10, crossing(0.1L), dt);
    EXPECT_NEAR(result.T50, crossing(0.5L), dt);
    EXPECT_NEAR(result.T90, crossing(0.9L), dt);
    EXPECT_NEAR(result.T10, 0.211L, 0.001L);
    EXPECT_NEAR(result.T90, 4.605L, 0.001L);
    EXPECT_EQ(result.n, 1);
    // The factors of the order table carry three decimals, γ(1) = 0.434 the fewest digits:
    // about 0.1 % of T.
    EXPECT_NEAR(result.T, 2.0L, 2.0L * 1e-3L);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(marks.Levels[k], PTnLevelFractions[k] * yInf, 1e-6L);
        EXPECT_NEAR(marks.Times[k], crossing(PTnLevelFractions[k]), dt);
    }
}

TEST(DeterminePTnApproximation, LevelsOnSamplesCrossAtTheirTimes) {
    // 1, 2, …, 10 then 10: y∞ = 10, the levels 1, 5 and 9 are samples 0, 4 and 8. Level 1
    // equals the first sample of the first pair: the left comparison includes equality.
    std::vector<long double> y;
    for (int k = 0; k < 20; ++k) y.push_back(std::min(k + 1, 10));
    const TRecord record(1.0L, y);
    TMarks marks;
    const TPTnApproximationResult result =
        DeterminePTnApproximation(record.Time, record.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    ASSERT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.T10, 0.0L);
    EXPECT_EQ(result.T50, 4.0L);
    EXPECT_EQ(result.T90, 8.0L);
    // q = 0 is nearest to R(1); T = (9.491·0 + 1.443·4 + 0.434·8)/3.
    EXPECT_EQ(result.n, 1);
    EXPECT_NEAR(result.T, (1.443L * 4 + 0.434L * 8) / 3.0L, 1e-15L);
    EXPECT_EQ(marks.Levels[0], 1.0L);
    EXPECT_EQ(marks.Levels[2], 9.0L);
}

TEST(DeterminePTnApproximation, MissingCrossingKeepsTheMarksFoundBefore) {
    // 0, 1/16, …, 1 (sample 16), 1, 1, then 4: y∞ = 2. The 50 % level 1 is reached at
    // sample 16 on a flat top (the right comparison includes equality); the 90 % level 1.8
    // is crossed only by the last pair, which a search looks at only as its first pair.
    std::vector<long double> y;
    for (int k = 0; k <= 16; ++k) y.push_back(k / 16.0L);
    y.insert(y.end(), {1.0L, 1.0L, 4.0L});
    const TRecord record(1.0L, y);
    TMarks marks;
    const TPTnApproximationResult result =
        DeterminePTnApproximation(record.Time, record.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    EXPECT_EQ(result.Code, AnalysisTooFewValues);
    EXPECT_TRUE(result.OrderCleared);
    // 0.2 between 3/16 and 4/16.
    EXPECT_NEAR(marks.Times[0], 3.2L, 1e-15L);
    EXPECT_NEAR(marks.Levels[0], 0.2L, 1e-18L);
    EXPECT_EQ(marks.Times[1], 16.0L);
    EXPECT_EQ(marks.Levels[1], 1.0L);
    EXPECT_EQ(marks.Times[2], -1.0L);
    EXPECT_EQ(marks.Levels[2], -1.0L);
}

TEST(DeterminePTnApproximation, ResponseStartingAboveTenPercentFindsNoCrossing) {
    const TRecord record(0.01L, 2000, [](long double t) { return 0.3L + 0.7L * (1.0L - std::exp(-t)); });
    TMarks marks;
    const TPTnApproximationResult result =
        DeterminePTnApproximation(record.Time, record.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    EXPECT_EQ(result.Code, AnalysisTooFewValues);
    EXPECT_TRUE(result.OrderCleared);
    EXPECT_EQ(marks.Times, TMarks().Times);
    EXPECT_EQ(marks.Levels, TMarks().Levels);
}

TEST(DeterminePTnApproximation, RefusalsBeforeTheSearchChangeNothing) {
    const TRecord five(0.1L, test::Ramp(5));
    TMarks marks;
    // The type comes first, then the length.
    const TPTnApproximationResult integrating =
        DeterminePTnApproximation(five.Time, five.Out, TProcessType::Integrating, marks.Times, marks.Levels);
    EXPECT_EQ(integrating.Code, AnalysisUnsuitableType);
    EXPECT_FALSE(integrating.OrderCleared);
    EXPECT_EQ(DeterminePTnApproximation(five.Time, five.Out, TProcessType::Unknown, marks.Times, marks.Levels).Code,
              AnalysisUnsuitableType);
    const TPTnApproximationResult tooShort =
        DeterminePTnApproximation(five.Time, five.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    EXPECT_EQ(tooShort.Code, AnalysisTooFewValues);
    EXPECT_FALSE(tooShort.OrderCleared);

    const TRecord negative(0.1L, 20, [](long double t) { return -t; });
    const TPTnApproximationResult refused =
        DeterminePTnApproximation(negative.Time, negative.Out, TProcessType::SelfRegulating, marks.Times, marks.Levels);
    EXPECT_EQ(refused.Code, AnalysisNegativeGain);
    EXPECT_FALSE(refused.OrderCleared);
    EXPECT_EQ(marks.Times, TMarks().Times);
}

TEST(PTnOrder, EqualDistancesGoToTheSmallerOrder) {
    const long double r2 = PTnOrderTable[1].R, r3 = PTnOrderTable[2].R;
    // Both neighbours of the midpoint lie in the same binade, so the distances are exact.
    const long double midpoint = (r2 + r3) / 2.0L;
    ASSERT_EQ(midpoint - r2, r3 - midpoint);
    EXPECT_EQ(PTnOrder(midpoint), 2);
    EXPECT_EQ(PTnOrder(std::nextafter(midpoint, 1.0L)), 3);
    EXPECT_EQ(PTnOrder(0.0L), 1);
    EXPECT_EQ(PTnOrder(1.0L), 10);
}

} // namespace
} // namespace loopsmith
