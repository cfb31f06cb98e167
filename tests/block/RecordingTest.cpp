// Recording a host run through the exports: sample count, time axis, enable rule and the
// signal set at the end of the run.
#include "tests/block/BlockFixture.h"

#include "ui/widgets/zxcomps.h"
#include "tests/ui/FormWidgets.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace loopsmith::test {
namespace {

using RecordingTest = BlockFixture;

TEST_F(RecordingTest, RunOfNStepsRecordsNSamplesWithoutGaps) {
    ASSERT_NE(Window, nullptr);
    const TFormWidgets widgets(*Window);
    Init(0.01L, 0.1L, 0.0L);
    for (int k = 1; k < 1000; ++k) Step(0.01L, 0.1L, k, 0.0L, 12345.0L * k);
    EXPECT_EQ(widgets.StatusPanel0->text(), "Rechne...");
    End();
    ASSERT_EQ(Signals().TimeList.Count(), 1000);
    ASSERT_EQ(Signals().InList.Count(), 1000);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(Signals().TimeList.Value(k), static_cast<float>(k * 0.01L)) << k;
        ASSERT_EQ(Signals().OutList.Value(k), static_cast<float>(k));
    }
    EXPECT_EQ(Signals().InList.Value(0), 0.1f) << "the single nearest to 0.1";
    EXPECT_EQ(widgets.tEndEdit->text(), "9.99");
    EXPECT_EQ(Signals().TimeNormList.Count(), 1000);
    EXPECT_EQ(widgets.StatusPanel0->text(), "Fertig.");
}

TEST_F(RecordingTest, EnableInputMustExceedTwoAndAHalf) {
    Window->EnableInputActive = true;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double justAbove = std::nextafter(2.5L, 3.0L);
    Init(0.1L, 1.0L, 0.0L, 0.0L);
    for (int k = 1; k <= 100; ++k) Step(0.1L, 1.0L, k, 0.0L); // blocked
    Step(0.1L, 1.0L, 101.0L, 5.0L);                           // first recorded: time 0
    Step(0.1L, 1.0L, 102.0L, 2.5L);                           // exactly 2.5 blocks
    Step(0.1L, 1.0L, 103.0L, nan);                            // so does NaN
    Step(0.1L, 1.0L, 104.0L, justAbove);
    Step(0.1L, 1.0L, 105.0L, 2.5000001L);
    End();
    ASSERT_EQ(Signals().OutList.Count(), 3);
    EXPECT_EQ(Signals().OutList.Value(0), 101.0f);
    EXPECT_EQ(Signals().OutList.Value(1), 104.0f);
    EXPECT_EQ(Signals().OutList.Value(2), 105.0f);
    // The time axis counts recorded samples: no gap where the enable input blocked.
    EXPECT_EQ(Signals().TimeList.Value(0), 0.0f);
    EXPECT_EQ(Signals().TimeList.Value(2), static_cast<float>(2 * 0.1L));
}

TEST_F(RecordingTest, WithoutTheOptionTheEnableInputIsNotRead) {
    Init(0.1L, 1.0L, 0.0L, 0.0L);
    Step(0.1L, 1.0L, 1.0L, std::numeric_limits<long double>::quiet_NaN());
    End();
    EXPECT_EQ(Signals().OutList.Count(), 2);
}

TEST_F(RecordingTest, HostValuesAreRecordedAsTheyCome) {
    Init(1.0L, std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN());
    Step(1.0L, 1e300L, -1e-300L);
    End();
    EXPECT_TRUE(std::isinf(Signals().InList.Value(0)));
    EXPECT_TRUE(std::isnan(Signals().OutList.Value(0)));
    EXPECT_TRUE(std::isinf(Signals().InList.Value(1))) << "beyond the single range";
    EXPECT_EQ(Signals().OutList.Value(1), -0.0f);
}

TEST_F(RecordingTest, NewRunStartsAfreshAndKeepsTheOldNormalisedSignalsUntilItsEnd) {
    Init(1.0L, 1.0L, 1.0L);
    Step(1.0L, 1.0L, 2.0L);
    End();
    Init(1.0L, 1.0L, 7.0L);
    EXPECT_EQ(Signals().TimeList.Count(), 1);
    EXPECT_EQ(Signals().OutNormList.Count(), 2) << "the previous run's normalised signals stay";
    Init(1.0L, 1.0L, 8.0L); // a second start without an end
    End();
    ASSERT_EQ(Signals().OutList.Count(), 1);
    EXPECT_EQ(Signals().OutList.Value(0), 8.0f);
    EXPECT_EQ(Signals().OutNormList.Value(0), 8.0f);
}

// The lists' summaries are extended while the run goes on; whatever the batch boundaries,
// the extremes, ranges and order they give must be those of the samples recorded.
TEST_F(RecordingTest, SummariesMadeDuringTheRunAgreeWithTheSamples) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    const int batch = TForm1::SummaryBatch;
    struct TCase {
        const char* What;
        int Steps;
        int TimeFallsAt; // the step size turns negative from here; -1: never
    };
    const TCase cases[] = {{"one short of a batch", batch - 1, -1},
                           {"exactly a batch", batch, -1},
                           {"three batches and some", 3 * batch + 77, -1},
                           {"time falls in the third batch", 3 * batch + 77, 2 * batch + 5},
                           {"time falls in the last block", 2 * batch + 10, 2 * batch + 3}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        zx::TSingleList expectedTime, expectedIn, expectedOut;
        std::uint32_t state = 12345u;
        for (int k = 0; k < c.Steps; ++k) {
            state = state * 1664525u + 1013904223u;
            const long double noise = static_cast<long double>(state >> 8) / (1 << 23) - 1.0L;
            // NaN, infinities and zeros of both signs at places that move against the batches.
            const long double out = k % 1013 == 17 ? nan
                                    : k % 777 == 5 ? inf
                                    : k % 555 == 9 ? -inf
                                    : k % 7 == 3   ? (k % 2 == 0 ? 0.0L : -0.0L)
                                                   : noise;
            const long double in = k < c.Steps / 2 ? 0.0L : 1.0L + noise / 8;
            const long double dt = c.TimeFallsAt >= 0 && k >= c.TimeFallsAt ? -0.001L : 0.001L;
            if (k == 0)
                Init(dt, in, out);
            else
                Step(dt, in, out);
            expectedTime.Add(static_cast<float>(static_cast<long double>(k) * dt));
            expectedIn.Add(static_cast<float>(in));
            expectedOut.Add(static_cast<float>(out));
        }
        End();
        ASSERT_EQ(Signals().OutList.Count(), c.Steps);
        EXPECT_EQ(Signals().TimeList.IsAscending(), expectedTime.IsAscending());
        EXPECT_EQ(Signals().TimeList.IsAscending(), c.TimeFallsAt < 0);
        for (const auto& [recorded, expected] :
             {std::pair{&Signals().InList, &expectedIn}, std::pair{&Signals().OutList, &expectedOut},
              std::pair{&Signals().TimeList, &expectedTime}}) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded->Minimum()),
                      std::bit_cast<std::uint32_t>(expected->Minimum()));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded->Maximum()),
                      std::bit_cast<std::uint32_t>(expected->Maximum()));
            for (int first = 0; first < c.Steps; first += 611) {
                for (int last : {first + 3, first + 64, first + 1000, first + batch + 1, c.Steps - 1}) {
                    const zx::TSampleRange got = recorded->Range(first, last), want = expected->Range(first, last);
                    SCOPED_TRACE(std::to_string(first) + " … " + std::to_string(last));
                    EXPECT_EQ(got.HasNaN, want.HasNaN);
                    EXPECT_EQ(got.Min, want.Min);
                    EXPECT_EQ(got.Max, want.Max);
                }
            }
        }
    }
}

TEST_F(RecordingTest, RunWithoutSamplesLeavesEmptyLists) {
    Window->EnableInputActive = true;
    Init(0.1L, 1.0L, 1.0L, 0.0L);
    Step(0.1L, 1.0L, 1.0L, 0.0L);
    End();
    EXPECT_EQ(Signals().TimeList.Count(), 0);
    EXPECT_EQ(Signals().TimeNormList.Count(), 0);
    EXPECT_EQ(TFormWidgets(*Window).tEndEdit->text(), "0");
}

} // namespace
} // namespace loopsmith::test
