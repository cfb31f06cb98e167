#include "analysis/CriticalPeriod.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace loopsmith {
namespace {

using test::TRecord;

TEST(DetermineCriticalPeriod, SineHasItsPeriodBetweenTheFirstTwoPeaks) {
    // sin(2π·t/4) sampled every 0.1 s over 0 … 10 s peaks at t = 1, 5 and 9.
    const TRecord record(0.1L, 101,
                         [](long double t) { return std::sin(2.0L * std::numbers::pi_v<long double> * t / 4.0L); });
    const TCriticalPeriodResult result = DetermineCriticalPeriod(record.Time, record.Out);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.Ta, record.Time.Value(10));
    EXPECT_EQ(result.Tb, record.Time.Value(50));
    EXPECT_NEAR(result.TPkrit, 4.0L, 5.0L * test::SingleEps * 2.0L);
}

// Strict maxima that are dents of a rising record, or of noise on a step response, are no
// oscillation: the first two of them gave Tkrit = 39 s, 2 s and 20 s on three logs.
TEST(DetermineCriticalPeriod, DentsOfAStepResponseAreNoOscillation) {
    const TRecord dents(0.5L, {0, 1, 2, 2.001L, 2.0005L, 3, 3.5L, 3.4L, 4, 5, 6, 7});
    // A first-order step response with noise of 0.5 % of its step (a fixed pseudo-random
    // sequence), sampled every 0.5 s: hundreds of strict maxima.
    unsigned state = 12345u;
    const TRecord noisy(0.5L, 400, [&](long double t) {
        long double sum = 0.0L;
        for (int i = 0; i < 12; ++i) {
            state = state * 1103515245u + 12345u;
            sum += static_cast<long double>((state >> 8) & 0xFFFFu) / 65536.0L;
        }
        return 1.0L - std::exp(-t / 20.0L) + 0.005L * (sum - 6.0L);
    });
    for (const TRecord* record : {&dents, &noisy}) {
        const TCriticalPeriodResult result = DetermineCriticalPeriod(record->Time, record->Out);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.NoSustainedOscillation);
        EXPECT_EQ(CriticalPeriodMessage(result), CriticalPeriodNoOscillationMessage);
    }
}

// The same noise on a sustained oscillation: the period of its swings, not of the noise.
TEST(DetermineCriticalPeriod, NoisyOscillationHasThePeriodOfItsSwings) {
    unsigned state = 777u;
    const TRecord record(0.1L, 401, [&](long double t) {
        state = state * 1103515245u + 12345u;
        const long double noise = static_cast<long double>((state >> 8) & 0xFFFFu) / 65536.0L - 0.5L;
        return 0.5L + std::sin(2.0L * std::numbers::pi_v<long double> * t / 8.0L) + 0.02L * noise;
    });
    const TCriticalPeriodResult result = DetermineCriticalPeriod(record.Time, record.Out);
    ASSERT_TRUE(result.Ok);
    EXPECT_NEAR(result.TPkrit, 8.0L, 0.3L);
    EXPECT_NEAR(result.Ta, 2.0f, 0.3f);
}

// sin(2π·t/4) every 0.1 s peaks at samples 10, 50 and 90: the third completes two periods
// at N − 3, the last sample searched, but not at N − 2.
TEST(DetermineCriticalPeriod, APeakAtTheThirdLastSampleCompletesTwoPeriods) {
    const auto sine = [](long double t) { return std::sin(2.0L * std::numbers::pi_v<long double> * t / 4.0L); };
    const TRecord record(0.1L, 93, sine);
    const TCriticalPeriodResult result = DetermineCriticalPeriod(record.Time, record.Out);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.Ta, record.Time.Value(10));
    EXPECT_EQ(result.Tb, record.Time.Value(50));
    const TRecord shorter(0.1L, 92, sine);
    const TCriticalPeriodResult cut = DetermineCriticalPeriod(shorter.Time, shorter.Out);
    EXPECT_FALSE(cut.Ok);
    EXPECT_TRUE(cut.NoSustainedOscillation);
}

// A host's step size so large that the time axis leaves the single range, or no number at
// all: the period is a fault for the window's handler, never an infinite or NaN field.
TEST(DetermineCriticalPeriod, ATimeAxisBeyondTheSingleRangeIsAFault) {
    const std::vector<long double> peaksAtOneThirteenFifteen = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                0, 0, 0, 2, 0, 2, 0, 0, 0};
    const TRecord overflowing(3e37L, peaksAtOneThirteenFifteen);
    ASSERT_TRUE(std::isinf(overflowing.Time.Value(13)));
    EXPECT_THROW(DetermineCriticalPeriod(overflowing.Time, overflowing.Out), zx::EOverflow);
    const TRecord noNumber(std::numeric_limits<long double>::quiet_NaN(), peaksAtOneThirteenFifteen);
    EXPECT_THROW(DetermineCriticalPeriod(noNumber.Time, noNumber.Out), zx::EInvalidOp);
}

struct TNoPeriodCase {
    const char* Name;
    std::vector<long double> Output;
};

class CriticalPeriodFailure : public ::testing::TestWithParam<TNoPeriodCase> {};

TEST_P(CriticalPeriodFailure, Fails) {
    const TRecord record(0.1L, GetParam().Output);
    EXPECT_FALSE(DetermineCriticalPeriod(record.Time, record.Out).Ok);
}

INSTANTIATE_TEST_SUITE_P(Records, CriticalPeriodFailure,
                         ::testing::Values(TNoPeriodCase{"MonotoneStepResponse",
                                                         {0, 0.5L, 0.75L, 0.875L, 0.94L, 0.97L, 0.98L, 0.99L, 1, 1, 1,
                                                          1}},
                                           // One period only.
                                           TNoPeriodCase{"TwoPeaks", {0, 2, 2, 0, 0, 3, 3, 0, 0, 0, 0, 0}},
                                           TNoPeriodCase{"NineSamplesWithTwoPeaks", {0, 1, 0, 1, 0, 1, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace loopsmith
