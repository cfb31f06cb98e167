#include "analysis/ProcessGain.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using test::TRecord;

// 0 at sample 0, height from then on.
test::TSignal StepTo(long double height) {
    return [height](long double t) { return t > 0.0L ? height : 0.0L; };
}

void ExpectStates(const TProcessGainResult& result, bool in, bool out, bool ks, bool kis) {
    ASSERT_TRUE(result.UpdatesEnabledStates);
    EXPECT_EQ(result.States.InEnabled, in);
    EXPECT_EQ(result.States.OutEnabled, out);
    EXPECT_EQ(result.States.KSEnabled, ks);
    EXPECT_EQ(result.States.KISEnabled, kis);
}

TEST(DetermineProcessGain, SelfRegulatingGainIsTheQuotientOfTheEndValues) {
    const TRecord record(0.5L, 20, StepTo(3.0L), StepTo(2.0L));
    const TProcessGainResult result =
        DetermineProcessGain(record.Time, record.In, record.Out, TProcessType::SelfRegulating);
    EXPECT_EQ(result.Code, AnalysisOk);
    EXPECT_EQ(result.KS, 1.5L);
    EXPECT_EQ(result.In, 2.0L);
    EXPECT_EQ(result.Out, 3.0L);
    ExpectStates(result, true, true, true, false);
}

// No input step, no gain: an input ending at 0 (no input at all: a single SIM file of the
// output, --input -) gave KS = 99999 and every rule from it, and KIS a fault. The gain is
// refused, the enabled states follow the type as for −3.
TEST(DetermineProcessGain, WithoutAnInputStepThereIsNoGain) {
    const TRecord endsAtZero(0.5L, 20, StepTo(3.0L), [](long double t) { return t < 5.0L ? 1.0L : 0.0L; });
    const TRecord noInput(0.5L, 20, StepTo(3.0L), test::Constant(0.0L));
    const TRecord ramp(
        0.1L, 20, [](long double t) { return t; }, test::Constant(0.0L));
    const struct {
        const char* Name;
        const TRecord& Record;
        TProcessType Type;
    } cases[] = {
        {"input ends at 0", endsAtZero, TProcessType::SelfRegulating},
        {"no input", noInput, TProcessType::SelfRegulating},
        {"no input, integrating", ramp, TProcessType::Integrating},
    };
    for (const auto& c : cases) {
        const TProcessGainResult result = DetermineProcessGain(c.Record.Time, c.Record.In, c.Record.Out, c.Type);
        EXPECT_EQ(result.Code, AnalysisNoInputStep) << c.Name;
        EXPECT_EQ(result.KS, 0.0L) << c.Name;
        EXPECT_EQ(result.KIS, 0.0L) << c.Name;
        const bool selfRegulating = c.Type == TProcessType::SelfRegulating;
        ExpectStates(result, selfRegulating, selfRegulating, selfRegulating, !selfRegulating);
    }
}

// The step height the user gives replaces the input's end value.
TEST(DetermineProcessGain, AGivenStepSizeServesAsTheInputStep) {
    const TRecord noInput(0.5L, 20, StepTo(3.0L), test::Constant(0.0L));
    const TProcessGainResult gain =
        DetermineProcessGain(noInput.Time, noInput.In, noInput.Out, TProcessType::SelfRegulating, 2.0L);
    EXPECT_EQ(gain.Code, AnalysisOk);
    EXPECT_EQ(gain.KS, 1.5L);
    EXPECT_EQ(gain.In, 2.0L);
    const TRecord ramp(
        0.1L, 100, [](long double t) { return 0.5L * t; }, test::Constant(0.0L));
    const TProcessGainResult slope =
        DetermineProcessGain(ramp.Time, ramp.In, ramp.Out, TProcessType::Integrating, 4.0L);
    EXPECT_EQ(slope.Code, AnalysisOk);
    EXPECT_NEAR(slope.KIS, 0.125L, 1e-5L);
}

TEST(DetermineProcessGain, IntegratingGainIsTheEndSlopePerUnitInput) {
    // y = 0.5·t with u = 2: KIS = 0.5/2.
    const long double dt = 0.1L;
    const TRecord record(
        dt, 100, [](long double t) { return 0.5L * t; }, test::Constant(2.0L));
    const TProcessGainResult result =
        DetermineProcessGain(record.Time, record.In, record.Out, TProcessType::Integrating);
    EXPECT_EQ(result.Code, AnalysisOk);
    // Rounding of the two output and the two time samples of the last interval.
    const long double yEnd = 0.5L * 99 * dt;
    const long double tEnd = 99 * dt;
    const long double tolerance = 0.25L * 2 * test::SingleEps * (yEnd / (0.5L * dt) + tEnd / dt);
    EXPECT_NEAR(result.KIS, 0.25L, tolerance);
    EXPECT_EQ(result.In, 2.0L);
    ExpectStates(result, false, false, false, true);
}

TEST(DetermineProcessGain, IntegratingGainFaultsAreLeftToTheGeneralHandler) {
    TRecord equalStamps(0.1L, 19, [](long double t) { return t; });
    equalStamps.Append(1.8L, 1.0L, 2.0L); // same time as sample 18, higher output
    EXPECT_THROW(DetermineProcessGain(equalStamps.Time, equalStamps.In, equalStamps.Out, TProcessType::Integrating),
                 zx::EZeroDivide);
}

TEST(DetermineProcessGain, UnknownTypeWritesNothingButDisablesAllFour) {
    const TRecord record(0.5L, 20, StepTo(3.0L), StepTo(2.0L));
    const TProcessGainResult result = DetermineProcessGain(record.Time, record.In, record.Out, TProcessType::Unknown);
    EXPECT_EQ(result.Code, AnalysisUnsuitableType);
    EXPECT_EQ(result.KS, 0.0L);
    EXPECT_EQ(result.KIS, 0.0L);
    ExpectStates(result, false, false, false, false);
}

TEST(DetermineProcessGain, RefusalsLeaveTheEnabledStatesAlone) {
    const TRecord nine(0.1L, 9, [](long double t) { return t; });
    const TProcessGainResult tooShort =
        DetermineProcessGain(nine.Time, nine.In, nine.Out, TProcessType::SelfRegulating);
    EXPECT_EQ(tooShort.Code, AnalysisTooFewValues);
    EXPECT_FALSE(tooShort.UpdatesEnabledStates);

    const TRecord ten(0.1L, 10, [](long double t) { return t; });
    EXPECT_EQ(DetermineProcessGain(ten.Time, ten.In, ten.Out, TProcessType::SelfRegulating).Code, AnalysisOk);

    const TRecord negative(0.1L, 20, [](long double t) { return -t; });
    const TProcessGainResult refused =
        DetermineProcessGain(negative.Time, negative.In, negative.Out, TProcessType::Integrating);
    EXPECT_EQ(refused.Code, AnalysisNegativeGain);
    EXPECT_FALSE(refused.UpdatesEnabledStates);
}

TEST(GainFromEndValues, DividesAndSwallowsEveryFault) {
    EXPECT_EQ(GainFromEndValues(3.0L, 2.0L), 1.5L);
    EXPECT_FALSE(GainFromEndValues(0.0L, 0.0L).has_value());
    EXPECT_FALSE(GainFromEndValues(test::NaN, 2.0L).has_value());
}

} // namespace
} // namespace loopsmith
