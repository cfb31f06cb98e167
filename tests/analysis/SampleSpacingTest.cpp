#include "analysis/SampleSpacing.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace loopsmith {
namespace {

using test::TRecord;

bool Even(const std::vector<long double>& times) {
    const TRecord record(times, test::Constant(0.0L));
    return IsEvenlySampled(record.Time);
}

TEST(SampleSpacing, RecordsOfTheBlockAreEvenAndLoggerTimeStampsAreNot) {
    // As a run records: k·Δt rounded to single, here far from 0 where a unit is 1/1024 s.
    zx::TSingleList recorded;
    for (int k = 0; k < 5000; ++k) recorded.Add(static_cast<float>(8000.0L + k * 0.01L));
    EXPECT_TRUE(IsEvenlySampled(recorded));
    EXPECT_TRUE(Even({0.0L, 1.0L}));
    EXPECT_TRUE(Even({0.0L, 0.5L, 1.0L, 1.5L}));
    EXPECT_TRUE(Even({0.0L, 0.0L, 0.0L}));
    EXPECT_FALSE(Even({1.0L, 2.01L, 2.99L, 4.0L}));
    // A gap in an otherwise even record.
    EXPECT_FALSE(Even({0.0L, 1.0L, 2.0L, 5.0L, 6.0L}));
    EXPECT_FALSE(Even({0.0L, test::NaN, 2.0L}));
}

// The grid test as the extended reckoning states it, sample by sample.
bool EvenByEachSample(const zx::TSingleList& time) {
    const auto t = time.Samples();
    const std::size_t n = t.size();
    if (n < 3) return true;
    const long double first = t.front();
    const long double step = (static_cast<long double>(t.back()) - first) / static_cast<long double>(n - 1);
    const float largest = std::max(std::fabs(t.front()), std::fabs(t.back()));
    const long double unit =
        std::nextafter(largest, std::numeric_limits<float>::infinity()) - static_cast<long double>(largest);
    const long double tolerance = std::max(4.0L * unit, 1.0e-3L * std::fabs(step));
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (!(std::fabs(static_cast<long double>(t[k]) - (first + static_cast<long double>(k) * step)) <= tolerance))
            return false;
    return true;
}

// Long records, one sample moved to the singles right at the edge of the tolerance, inside
// a block of samples and at the ends of blocks: the answer is the extended one each time.
TEST(SampleSpacing, ASampleAtTheEdgeOfTheToleranceIsJudgedInExtendedPrecision) {
    struct Grid {
        long double First, Step;
    };
    const Grid grids[] = {{0.0L, 0.1L}, {8000.0L, 0.01L}, {0.0L, 1.0L}, {-50.0L, 0.25L}, {1.0e6L, 1.0L}};
    constexpr int Count = 1000;
    int even = 0, uneven = 0;
    for (const Grid& grid : grids)
        for (const int moved : {1, 100, 255, 256, 257, 512, Count - 2})
            for (const int side : {-1, 1})
                for (int units = -3; units <= 3; ++units) {
                    zx::TSingleList time;
                    for (int k = 0; k < Count; ++k) time.Add(static_cast<float>(grid.First + k * grid.Step));
                    const long double last = static_cast<long double>(time.Samples().back());
                    const long double step = (last - grid.First) / (Count - 1);
                    const long double largest = std::max(std::fabs(grid.First), std::fabs(last));
                    const long double unit = std::nextafter(static_cast<float>(largest), INFINITY) -
                                             static_cast<long double>(static_cast<float>(largest));
                    const long double tolerance = std::max(4.0L * unit, 1.0e-3L * step);
                    float edge = static_cast<float>(grid.First + moved * step + side * tolerance);
                    for (int u = 0; u < std::abs(units); ++u)
                        edge = std::nextafter(edge, units > 0 ? INFINITY : -INFINITY);
                    zx::TSingleList shifted;
                    for (int k = 0; k < Count; ++k)
                        shifted.Add(k == moved ? edge : time.Samples()[static_cast<std::size_t>(k)]);
                    const bool expected = EvenByEachSample(shifted);
                    EXPECT_EQ(IsEvenlySampled(shifted), expected)
                        << "first " << static_cast<double>(grid.First) << ", sample " << moved << ", side " << side
                        << ", units " << units;
                    ++(expected ? even : uneven);
                }
    // Both answers occur, so the edge is where the test looks.
    EXPECT_GT(even, 0);
    EXPECT_GT(uneven, 0);
}

TEST(SampleSpacing, FivePointSlopeIsTheCentralDifferenceOnAnEvenGridAndExactForQuarticsOtherwise) {
    const TRecord even(0.5L, {1.0L, 3.0L, 2.0L, 7.0L, 4.0L});
    EXPECT_NEAR(FivePointSlope(even.Time, even.Out, 2), (1.0L - 8.0L * 3.0L + 8.0L * 7.0L - 4.0L) / (12.0L * 0.5L),
                1e-15L);

    const auto quartic = [](long double t) { return 0.5L * t * t * t * t - t * t * t + 2.0L * t - 1.0L; };
    const TRecord uneven({0.0L, 0.3L, 1.0L, 1.25L, 2.5L}, quartic);
    const long double t = uneven.TimeAt(2);
    const long double exact = 2.0L * t * t * t - 3.0L * t * t + 2.0L;
    // Only the rounding of the samples to single precision remains.
    EXPECT_NEAR(FivePointSlope(uneven.Time, uneven.Out, 2), exact, 1e-5L);

    const TRecord repeated({0.0L, 1.0L, 1.0L, 2.0L, 3.0L}, quartic);
    EXPECT_THROW(FivePointSlope(repeated.Time, repeated.Out, 2), zx::EZeroDivide);
}

} // namespace
} // namespace loopsmith
