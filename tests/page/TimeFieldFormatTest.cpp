// The digits of the time fields: the field's own "%8.3g" where it resolves one sample step,
// else as many significant digits as the step needs there.
#include "page/TimeFieldFormat.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

TEST(TimeFieldFormat, AddsTheDigitsThatOneSampleStepNeeds) {
    struct TCase {
        long double Time, Step;
        const char* Format;
    };
    const TCase cases[] = {
        {14237.0L, 1.0L, "%8.5g"},  {28799.5L, 0.5L, "%8.6g"}, {14237.0L, 100.0L, "%8.3g"}, {999.0L, 1.0L, "%8.3g"},
        {1000.0L, 1.0L, "%8.4g"},   {1.23456L, 0.1L, "%8.3g"}, {1.23456L, 0.01L, "%8.3g"},  {1.23456L, 0.001L, "%8.4g"},
        {-14237.0L, 1.0L, "%8.5g"}, {1.7e9L, 0.01L, "%8.9g"}, // at most the digits of a single-precision time
        {0.0L, 1e-6L, "%8.3g"},     {5.0L, 0.0L, "%8.3g"},     {0.00123L, 1e-6L, "%8.4g"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TimeFieldFormat("%8.3g", c.Time, c.Step), c.Format) << c.Time << " step " << c.Step;
    // Formats that are no "%W.Pg" are kept.
    EXPECT_EQ(TimeFieldFormat("%12.4e", 14237.0L, 1.0L), "%12.4e");
    EXPECT_EQ(TimeFieldFormat("%g", 14237.0L, 1.0L), "%g");
    EXPECT_EQ(TimeFieldFormat("t = %-8.3g s", 14237.0L, 1.0L), "t = %-8.5g s");
}

TEST(SampleStepAt, IsTheStepAroundTheTime) {
    zx::TSingleList times;
    for (float t : {0.0f, 1.0f, 3.0f, 7.0f}) times.Add(t);
    const std::pair<long double, long double> cases[] = {{-5.0L, 1.0L}, {0.0L, 1.0L}, {0.5L, 1.0L}, {1.0L, 2.0L},
                                                         {2.0L, 2.0L},  {6.9L, 4.0L}, {7.0L, 4.0L}, {100.0L, 4.0L}};
    for (const auto& [time, step] : cases) EXPECT_EQ(SampleStepAt(times, time), step) << time;
    zx::TSingleList one;
    one.Add(2.0f);
    EXPECT_EQ(SampleStepAt(one, 2.0L), 0.0L);
}

} // namespace
} // namespace loopsmith
