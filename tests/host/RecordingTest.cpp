// Recording a host run through the exports: sample count, time axis, enable rule and the
// signal set at the end of the run.
#include "tests/host/BlockFixture.h"

#include "common/zxcomps.h"

#include <cmath>
#include <limits>

namespace loopsmith::test {
namespace {

using RecordingTest = BlockFixture;

TEST_F(RecordingTest, RunOfNStepsRecordsNSamplesWithoutGaps) {
    ASSERT_NE(Window, nullptr);
    Init(0.01L, 0.1L, 0.0L);
    for (int k = 1; k < 1000; ++k) Step(0.01L, 0.1L, k, 0.0L, 12345.0L * k);
    EXPECT_EQ(Window->StatusText(), "Rechne...");
    End();
    ASSERT_EQ(Window->TimeList.Count(), 1000);
    ASSERT_EQ(Window->SampleCount, 1000);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(Window->TimeList.Value(k), static_cast<float>(k * 0.01L)) << k;
        ASSERT_EQ(Window->OutList.Value(k), static_cast<float>(k));
    }
    EXPECT_EQ(Window->InList.Value(0), 0.1f) << "the single nearest to 0.1";
    EXPECT_EQ(Window->tEndEdit->text(), "9.99");
    EXPECT_EQ(Window->TimeNormList.Count(), 1000);
    EXPECT_EQ(Window->StatusText(), "Fertig.");
}

TEST_F(RecordingTest, EnableInputMustExceedTwoAndAHalf) {
    Window->EnableInputActive = true;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double justAbove = std::nextafter(2.5L, 3.0L);
    Init(0.1L, 1.0L, 0.0L, 0.0L);
    for (int k = 1; k <= 100; ++k) Step(0.1L, 1.0L, k, 0.0L);  // blocked
    Step(0.1L, 1.0L, 101.0L, 5.0L);                            // first recorded: time 0
    Step(0.1L, 1.0L, 102.0L, 2.5L);                            // exactly 2.5 blocks
    Step(0.1L, 1.0L, 103.0L, nan);                             // so does NaN
    Step(0.1L, 1.0L, 104.0L, justAbove);
    Step(0.1L, 1.0L, 105.0L, 2.5000001L);
    End();
    ASSERT_EQ(Window->OutList.Count(), 3);
    EXPECT_EQ(Window->OutList.Value(0), 101.0f);
    EXPECT_EQ(Window->OutList.Value(1), 104.0f);
    EXPECT_EQ(Window->OutList.Value(2), 105.0f);
    // The time axis counts recorded samples: no gap where the enable input blocked.
    EXPECT_EQ(Window->TimeList.Value(0), 0.0f);
    EXPECT_EQ(Window->TimeList.Value(2), static_cast<float>(2 * 0.1L));
}

TEST_F(RecordingTest, WithoutTheOptionTheEnableInputIsNotRead) {
    Init(0.1L, 1.0L, 0.0L, 0.0L);
    Step(0.1L, 1.0L, 1.0L, std::numeric_limits<long double>::quiet_NaN());
    End();
    EXPECT_EQ(Window->OutList.Count(), 2);
}

TEST_F(RecordingTest, HostValuesAreRecordedAsTheyCome) {
    Init(1.0L, std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN());
    Step(1.0L, 1e300L, -1e-300L);
    End();
    EXPECT_TRUE(std::isinf(Window->InList.Value(0)));
    EXPECT_TRUE(std::isnan(Window->OutList.Value(0)));
    EXPECT_TRUE(std::isinf(Window->InList.Value(1))) << "beyond the single range";
    EXPECT_EQ(Window->OutList.Value(1), -0.0f);
}

TEST_F(RecordingTest, NewRunStartsAfreshAndKeepsTheOldNormalisedSignalsUntilItsEnd) {
    Init(1.0L, 1.0L, 1.0L);
    Step(1.0L, 1.0L, 2.0L);
    End();
    Init(1.0L, 1.0L, 7.0L);
    EXPECT_EQ(Window->TimeList.Count(), 1);
    EXPECT_EQ(Window->OutNormList.Count(), 2) << "the previous run's normalised signals stay";
    Init(1.0L, 1.0L, 8.0L);  // a second start without an end
    End();
    ASSERT_EQ(Window->OutList.Count(), 1);
    EXPECT_EQ(Window->OutList.Value(0), 8.0f);
    EXPECT_EQ(Window->OutNormList.Value(0), 8.0f);
}

TEST_F(RecordingTest, RunWithoutSamplesLeavesEmptyLists) {
    Window->EnableInputActive = true;
    Init(0.1L, 1.0L, 1.0L, 0.0L);
    Step(0.1L, 1.0L, 1.0L, 0.0L);
    End();
    EXPECT_EQ(Window->TimeList.Count(), 0);
    EXPECT_EQ(Window->TimeNormList.Count(), 0);
    EXPECT_EQ(Window->tEndEdit->text(), "0");
}

} // namespace
} // namespace loopsmith::test
