#include "analysis/AnalysisCommon.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

#include <limits>

namespace loopsmith {
namespace {

TEST(EndValue, IsTheMeanOfTheLastThreeSamples) {
    const test::TRecord record(1.0L, {100, 1, 2, 4});
    EXPECT_NEAR(EndValue(record.Out), 7.0L / 3.0L, 1e-18L);
    const test::TRecord broken(1.0L, {1, 2, test::NaN});
    EXPECT_THROW(EndValue(broken.Out), zx::EInvalidOp);
}

TEST(SampleAt, RejectsSamplesThatAreNoNumbers) {
    test::TRecord record;
    record.Append(0, 0, 0.1L);
    record.Append(1, 0, std::numeric_limits<long double>::infinity());
    EXPECT_EQ(SampleAt(record.Out, 0), static_cast<long double>(0.1f));
    EXPECT_THROW(SampleAt(record.Out, 1), zx::EOverflow);
    EXPECT_THROW(SampleAt(record.Out, 2), zx::EListError);
}

TEST(SingleOf, OverflowsOnlyWhereRoundingWouldGiveInfinity) {
    const long double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(SingleOf(0.1L), 0.1f);
    EXPECT_EQ(SingleOf(-largest), -std::numeric_limits<float>::max());
    // Half a unit above the largest single rounds to infinity, just below it to the largest.
    const long double halfUnit = std::ldexp(1.0L, 103);
    EXPECT_EQ(SingleOf(largest + halfUnit / 2), std::numeric_limits<float>::max());
    EXPECT_THROW(SingleOf(largest + halfUnit), zx::EOverflow);
    EXPECT_THROW(SingleOf(-1.0e39L), zx::EOverflow);
    // NaN is invalid, infinity an overflow, as every checked read raises them.
    EXPECT_THROW(SingleOf(std::numeric_limits<long double>::quiet_NaN()), zx::EInvalidOp);
    EXPECT_THROW(SingleOf(-std::numeric_limits<long double>::infinity()), zx::EOverflow);
}

} // namespace
} // namespace loopsmith
