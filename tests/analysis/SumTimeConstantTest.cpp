#include "analysis/SumTimeConstant.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

using test::TRecord;

TEST(DetermineSumTime, FirstOrderResponseMatchesTheClosedFormOfTheRectangleSum) {
    // y = 1 − e^(−t/T): the sum over i = 1 … N−1 of (y∞ − 1 + e^(−iΔt/T))·Δt is a geometric
    // series; continuous, TΣ would be T, the rectangles from sample 1 on give about T − Δt/2.
    const long double T = 2.0L, dt = 0.01L;
    const int n = 4001;
    const TRecord record(dt, n, [T](long double t) { return 1.0L - std::exp(-t / T); });
    const long double yInf = static_cast<float>(
        (record.Out.Value(n - 1) + static_cast<long double>(record.Out.Value(n - 2)) + record.Out.Value(n - 3)) / 3.0L);
    const long double r = std::exp(-dt / T);
    const long double area = (n - 1) * (yInf - 1.0L) * dt + dt * r * (1.0L - std::pow(r, n - 1)) / (1.0L - r);
    const long double expected = area / yInf;

    const TSumTimeResult result = DetermineSumTime(record.Time, record.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(result.Code, AnalysisOk);
    // The sum is kept in single precision: each of the N additions may round by half a unit
    // of the running sum (at most the area).
    EXPECT_NEAR(result.TSum, expected, n * test::SingleEps * area);
    EXPECT_NEAR(result.TSum, T - dt / 2.0L, dt);
}

TEST(DetermineSumTime, HandCalculatedRecord) {
    // y∞ = 1, y[0] = 0; the rectangles: (1 − 0.5)·2 + (1 − 0.75)·2 = 1.5 for a step of 1.
    std::vector<long double> y{0.0L, 0.5L, 0.75L};
    y.resize(12, 1.0L);
    const TRecord record(2.0L, y);
    const TSumTimeResult result = DetermineSumTime(record.Time, record.Out, TProcessType::SelfRegulating);
    EXPECT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.TSum, 1.5L);
}

TEST(DetermineSumTime, RefusesUnsuitableRecordsAndTypes) {
    const TRecord step(0.1L, 20, [](long double t) { return t > 0.0L ? 1.0L : 0.0L; });
    EXPECT_EQ(DetermineSumTime(step.Time, step.Out, TProcessType::Integrating).Code, AnalysisUnsuitableType);
    EXPECT_EQ(DetermineSumTime(step.Time, step.Out, TProcessType::Unknown).Code, AnalysisUnsuitableType);

    const TRecord negative(0.1L, 20, [](long double t) { return -t; });
    EXPECT_EQ(DetermineSumTime(negative.Time, negative.Out, TProcessType::SelfRegulating).Code, AnalysisNegativeGain);
}

TEST(DetermineSumTime, EndValueEqualToTheStartFaults) {
    // Up and back down: the area is not 0, the step height is.
    std::vector<long double> y(20, 0.0L);
    y[5] = 1.0L;
    const TRecord record(0.1L, y);
    EXPECT_THROW(DetermineSumTime(record.Time, record.Out, TProcessType::SelfRegulating), zx::EZeroDivide);
}

} // namespace
} // namespace loopsmith
