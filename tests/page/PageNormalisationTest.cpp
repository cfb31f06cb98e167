// The "Norm." parameters as the page takes them: each shown in its format and read back as
// shown before the normalised lists are built, the window end with the digits that the
// record's sample step needs.
#include "page/TextPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace loopsmith {
namespace {

class PageNormalisation : public ::testing::Test {
protected:
    // A run of samples with step dt, input 0 before and 1 after the step time, the output the
    // time itself, recorded and adopted as the window records a run.
    void Run(int samples, long double dt, long double stepTime = 1.0L) {
        std::vector<float> time, input, output;
        for (int k = 0; k < samples; ++k) {
            const long double t = k * dt;
            time.push_back(static_cast<float>(static_cast<long double>(k) * dt));
            input.push_back(t >= stepTime ? 1.0f : 0.0f);
            output.push_back(static_cast<float>(t));
        }
        Page.Page.RecordSamples(time, input, output);
        Page.Page.AdoptRecording();
    }
    float LastNormTime() const { return Page.TimeNormList.Value(Page.TimeNormList.Count() - 1); }

    TTextPage Page;
};

TEST_F(PageNormalisation, TheParametersAreTakenAsDisplayed) {
    // Last time 12.34 (1234 steps of 0.01): "%8.3g" resolves 0.1 there, not one step, so the
    // window end shows the four digits the step needs.
    Run(1235, 0.01L);
    EXPECT_FLOAT_EQ(LastNormTime(), 12.34f);
    EXPECT_EQ(Page.Fields.Text(TPageField::tEndEdit), "12.34");
    Page.Page.Normalise(TPageField::InOffsetEdit, 0.25L); // the end is read back as 12.34
    EXPECT_EQ(Page.Fields.Text(TPageField::InOffsetEdit), "0.25");
    // The sample at 12.34 lies a little above the extended 12.34 in single precision.
    EXPECT_FLOAT_EQ(LastNormTime(), 12.33f);
    EXPECT_EQ(Page.InNormList.Value(0), -0.25f);
    // An end between two samples is shown, and read back, to the step's digits: 12.3 + 0.004
    // keeps the sample at 12.30 and drops the one at 12.31.
    Page.Page.Normalise(TPageField::tEndEdit, 12.3041L);
    EXPECT_EQ(Page.Fields.Text(TPageField::tEndEdit), "12.3");
    EXPECT_LE(LastNormTime(), 12.3041f);
    EXPECT_GE(LastNormTime(), 12.29f);
}

TEST_F(PageNormalisation, RoundedWindowEndCanKeepEverySample) {
    Run(1998, 0.01L); // last time 19.97, shown with the digits of its step
    EXPECT_EQ(Page.Fields.Text(TPageField::tEndEdit), "19.97");
    Page.Page.Normalise(TPageField::tStartEdit, 0.0L);
    EXPECT_EQ(Page.TimeNormList.Count(), 1998);
}

} // namespace
} // namespace loopsmith
