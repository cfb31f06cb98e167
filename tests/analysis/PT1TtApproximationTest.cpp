#include "analysis/PT1TtApproximation.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace loopsmith {
namespace {

// The normalised signal set of a step response: times k·dt, input 1, outputs f(t).
struct SignalSet {
    zx::TSingleList Times, Inputs, Outputs;

    SignalSet(int count, double dt, double (*f)(double), float input = 1.0f) {
        for (int k = 0; k < count; ++k) {
            Times.Add(static_cast<float>(k * dt));
            Inputs.Add(input);
            Outputs.Add(static_cast<float>(f(k * dt)));
        }
    }
    PT1TtApproximationResult Fit(const PT1TtProgress& progress = {}) const {
        return DeterminePT1TtApproximation(Times, Inputs, Outputs, progress);
    }
};

double FirstOrder(double t) {
    return 1 - std::exp(-t);
}

void ExpectFailure(const PT1TtApproximationResult& r) {
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Tt, 0.0L);
    EXPECT_EQ(r.T1, 0.0L);
}

TEST(PT1TtApproximation, FirstOrderResponseHasNoDeadTime) {
    // 999 samples of 0.01 s are used as they are. T1 carries the bias of the first
    // trapezoid (input integrated from a zero sample), about two thirds of a step.
    const SignalSet set(999, 0.01, FirstOrder);
    const PT1TtApproximationResult r = set.Fit();
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Tt, 0.0L);
    EXPECT_NEAR(static_cast<double>(r.T1), 1.0, 0.01);
    EXPECT_EQ(r.FirstOutput, set.Outputs.Value(0));
    EXPECT_EQ(r.LastOutput, set.Outputs.Value(998));
}

TEST(PT1TtApproximation, KnownDeadTimeIsFoundOnTheGrid) {
    // Dead time 0.4 s, T1 = 2 s, 10 s record thinned to every 10th sample (0.1 s). The grid
    // runs from 0 to 5 s in steps of 5/49; only 20/49 s rounds to the 4 samples of 0.4 s.
    const SignalSet set(1001, 0.01, [](double t) { return t < 0.4 ? 0.0 : 1 - std::exp(-(t - 0.4) / 2); });
    const PT1TtApproximationResult r = set.Fit();
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Tt, static_cast<long double>(static_cast<double>(4 * 5.0L / 49)));
    EXPECT_NEAR(static_cast<double>(r.Tt), 0.4, 0.1); // within one fitted sample
    EXPECT_NEAR(static_cast<double>(r.T1), 2.0, 0.1);
}

TEST(PT1TtApproximation, ModelCurveIsTheThinnedRecordPlusOneSample) {
    struct Case {
        int count;
        int step;
    };
    for (const Case k : {Case{999, 1}, Case{1000, 10}, Case{9999, 10}, Case{10000, 100}}) {
        EXPECT_EQ(PT1TtThinningStep(k.count), k.step) << k.count;
        const double dt = 10.0 / k.count;
        const SignalSet set(k.count, dt, FirstOrder);
        const PT1TtApproximationResult r = set.Fit();
        ASSERT_TRUE(r.Ok) << k.count;
        ASSERT_TRUE(r.CurveReplaced);
        const int fitted = (k.count - 1) / k.step + 1;
        ASSERT_EQ(r.ApproxTimes.size(), static_cast<std::size_t>(fitted + 1)) << k.count;
        ASSERT_EQ(r.ApproxOutputs.size(), r.ApproxTimes.size());
        // Spacing of the curve: the sampling step of the fitted samples, time of sample step.
        EXPECT_FLOAT_EQ(r.ApproxTimes[1] - r.ApproxTimes[0], set.Times.Value(k.step)) << k.count;
    }
    EXPECT_EQ(PT1TtThinningStep(1), 1);
    EXPECT_EQ(PT1TtThinningStep(10000000), 100);
}

TEST(PT1TtApproximation, ReportsProgressForEachOfTheFiftyCandidates) {
    const SignalSet set(200, 0.05, FirstOrder);
    std::vector<std::string> texts;
    set.Fit([&](int i, int count) { texts.push_back(PT1TtProgressText(i, count)); });
    ASSERT_EQ(texts.size(), 50u);
    EXPECT_EQ(texts.front(), "1/50");
    EXPECT_EQ(texts[6], "7/50");
    EXPECT_EQ(texts.back(), "50/50");
}

TEST(PT1TtApproximation, ApplyCurveReplacesTheWindowsLists) {
    const SignalSet set(300, 0.05, FirstOrder);
    const PT1TtApproximationResult r = set.Fit();
    ASSERT_TRUE(r.CurveReplaced);
    zx::TSingleList times, outputs;
    times.Add(-1);
    r.ApplyCurve(times, outputs);
    ASSERT_EQ(times.Count(), 301);
    ASSERT_EQ(outputs.Count(), 301);
    EXPECT_EQ(times.Value(0), 0.0f);
    EXPECT_EQ(outputs.Value(0), 0.0f);
    EXPECT_EQ(outputs.Value(300), r.ApproxOutputs[300]);

    PT1TtApproximationResult kept;
    kept.ApplyCurve(times, outputs);
    EXPECT_EQ(times.Count(), 301);
}

TEST(PT1TtApproximation, ShortAndConstantRecordsAreRefused) {
    // No minimum length: 9 samples are fitted. Two samples leave the second candidate with a
    // single used sample (singular); 0 and 1 cannot give a sampling step. Constant records
    // give singular normal equations.
    for (int count : {0, 1, 2}) {
        const SignalSet set(count, 0.1, FirstOrder);
        int calls = 0;
        const PT1TtApproximationResult r = set.Fit([&](int, int) { ++calls; });
        ExpectFailure(r);
        EXPECT_FALSE(r.CurveReplaced) << count;
        EXPECT_EQ(calls, count < 2 ? 0 : 2) << count;
    }
    const PT1TtApproximationResult nine = SignalSet(9, 1.0, [](double t) { return 1 - std::exp(-t / 2); }).Fit();
    EXPECT_TRUE(nine.Ok);
    EXPECT_EQ(nine.Tt, 0.0L);
    EXPECT_GT(nine.T1, 0.0L);

    ExpectFailure(SignalSet(100, 0.1, [](double) { return 0.0; }).Fit());
    ExpectFailure(SignalSet(100, 0.1, [](double) { return 1.0; }).Fit());
    ExpectFailure(SignalSet(100, 0.1, FirstOrder, 0.0f).Fit());
}

TEST(PT1TtApproximation, NaNInTheOutputFailsEveryCandidate) {
    SignalSet set(0, 0.1, FirstOrder);
    for (int k = 0; k < 100; ++k) {
        set.Times.Add(static_cast<float>(k * 0.1));
        set.Inputs.Add(1.0f);
        set.Outputs.Add(k == 60 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(FirstOrder(k * 0.1)));
    }
    int calls = 0;
    const PT1TtApproximationResult r = set.Fit([&](int, int) { ++calls; });
    ExpectFailure(r);
    EXPECT_FALSE(r.CurveReplaced);
    EXPECT_EQ(calls, 50); // each candidate faults and counts as the worst; none is singular
}

TEST(PT1TtApproximation, UnstableFitIsRefusedAfterTheCurveWasReplaced) {
    // e^t − 1 over 5 s fits a0 ≈ −1: T1 < 0 fails the check, but the curve came first.
    const PT1TtApproximationResult r = SignalSet(501, 0.01, [](double t) { return std::exp(t) - 1; }).Fit();
    ExpectFailure(r);
    EXPECT_TRUE(r.CurveReplaced);
    EXPECT_EQ(r.ApproxTimes.size(), 502u);
}

TEST(PT1TtApproximation, DivergingFitsOverALongRecordFail) {
    // e^t − 1 over 40 s: the fitted models pass the divergence limit before the record ends.
    int calls = 0;
    const PT1TtApproximationResult r =
        SignalSet(4001, 0.01, [](double t) { return std::exp(t) - 1; }).Fit([&](int, int) { ++calls; });
    ExpectFailure(r);
    EXPECT_FALSE(r.CurveReplaced);
    EXPECT_EQ(calls, 50);
}

TEST(PT1TtApproximation, TimeConstantOfTheDenominator) {
    zx::TVector a{};
    a[0] = 0.5L;
    a[1] = 1;
    EXPECT_EQ(PT1TtTimeConstant(a), 2.0L);
    a[0] = 0;
    EXPECT_EQ(PT1TtTimeConstant(a), PT1TtFaultTimeConstant);
    EXPECT_EQ(PT1TtFaultTimeConstant, 99999.99L);
}

} // namespace
} // namespace loopsmith
