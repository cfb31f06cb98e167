#include "analysis/LoopsmithPT1TtApp.h"

#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace loopsmith {
namespace {

using zx::TVector;

// A record sampled every dt from 0 with input 1 and the given outputs.
void Fill(TIdentification& id, const std::vector<double>& outputs, double dt) {
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        id.FitTimes.Add(static_cast<float>(static_cast<double>(k) * dt));
        id.FitInputs.Add(1.0f);
        id.FitOutputs.Add(static_cast<float>(outputs[k]));
    }
}

std::vector<double> Sampled(int count, double dt, double (*f)(double)) {
    std::vector<double> values;
    for (int k = 0; k < count; ++k) values.push_back(f(k * dt));
    return values;
}

void UseFirstOrder(TIdentification& id) {
    id.NumOrder = 0;
    id.DenOrder = 1;
}

TEST(TIdentification, StartsWithTheDefaults) {
    TIdentification id;
    EXPECT_EQ(id.NumOrder, 1);
    EXPECT_EQ(id.DenOrder, 2);
    EXPECT_EQ(id.DeadTimeSteps, 8);
    EXPECT_EQ(id.DeadTimeMin, 0.0L);
    EXPECT_EQ(id.DeadTimeMax, 2.1L);
    EXPECT_EQ(id.Numerator[0], 1.0L);
    EXPECT_EQ(id.Denominator[0], 1.0L);
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(id.Numerator[k], 0.0L);
        EXPECT_EQ(id.Denominator[k], 0.0L);
    }
    EXPECT_EQ(id.DeadTime, 0.0L);
}

TEST(TIdentification, ResetEmptiesTheListsAndTheResult) {
    TIdentification id;
    Fill(id, {0, 1, 2}, 1);
    id.ModelTimes.Add(1);
    id.ModelOutputs.Add(1);
    id.Numerator[0] = 3;
    id.Denominator[1] = 2;
    id.DeadTime = 4;
    id.SquaredError = 5;
    id.Reset();
    EXPECT_EQ(id.FitTimes.Count() + id.FitInputs.Count() + id.FitOutputs.Count(), 0);
    EXPECT_EQ(id.ModelTimes.Count() + id.ModelOutputs.Count(), 0);
    EXPECT_EQ(id.Numerator[0], 1.0L);
    EXPECT_EQ(id.Denominator[1], 0.0L);
    EXPECT_EQ(id.DeadTime, 0.0L);
    EXPECT_EQ(id.SquaredError, 0.0L);
}

TEST(TIdentification, CandidatesFormAnEquidistantGridOfDoubles) {
    // Largest time 10 s: candidates 0, 5/49, 10/49, … 5 s.
    for (int i = 1; i <= 50; ++i) {
        const double expected = static_cast<double>((i - 1) * 5.0L / 49.0L);
        EXPECT_EQ(DeadTimeCandidate(i, 50, 0.0L, 5.0L), expected) << i;
    }
    EXPECT_EQ(DeadTimeCandidate(50, 50, 0.0L, 5.0L), 5.0);
    EXPECT_EQ(DeadTimeCandidate(2, 3, 1.0L, 2.0L), 1.5);
}

TEST(TIdentification, DeadTimeInSamplesRoundsHalvesToEven) {
    EXPECT_EQ(DeadTimeInSamples(0.25L, 0.1L), 2); // 2.5
    EXPECT_EQ(DeadTimeInSamples(2.5L, 1.0L), 2);
    EXPECT_EQ(DeadTimeInSamples(3.5L, 1.0L), 4);
    EXPECT_EQ(DeadTimeInSamples(-2.5L, 1.0L), -2);
    EXPECT_EQ(DeadTimeInSamples(0.0L, 1.0L), 0);
    EXPECT_THROW(DeadTimeInSamples(1.0L, 0.0L), zx::EZeroDivide);
    EXPECT_THROW(DeadTimeInSamples(0.0L, 0.0L), zx::EInvalidOp);
    EXPECT_THROW(DeadTimeInSamples(1.0e10L, 1.0L), zx::EInvalidOp);
}

TEST(TIdentification, IntegralsRunOverTheUsedSamplesFromAZeroSample) {
    // Unit input, step 0.5: the first trapezoid integrates from 0, so after M samples the
    // integral is (2M − 1)·0.25 and one sample earlier (2M − 3)·0.25. With Tt = 1 the last
    // two samples lie beyond the largest time minus Tt and do not count: M = 8 of 10.
    TIdentification id;
    UseFirstOrder(id);
    Fill(id, Sampled(10, 0.5, [](double t) { return 1 - std::exp(-t); }), 0.5);
    id.SampleTime = 0.5L;
    TVector b{}, a{};
    ASSERT_TRUE(id.Estimate(1.0L, b, a));
    EXPECT_EQ(id.InputIntegrals[20], 1.0L);
    EXPECT_EQ(id.InputIntegrals[19], 15 * 0.25L);
    EXPECT_EQ(id.PrevInputIntegrals[19], 13 * 0.25L);
    // The advanced output of the last used sample 7 is sample 9.
    EXPECT_EQ(id.OutputIntegrals[20], id.FitOutputs.Value(9));
    EXPECT_EQ(a[1], 1.0L);
}

TEST(TIdentification, EstimateRecoversAFirstOrderModel) {
    // y = 2·(1 − e^(−t/0.5)): G = 4/(2 + s). Trapezoidal integration of finely sampled data
    // gives the coefficients to the accuracy of the rule and the single-precision samples.
    TIdentification id;
    UseFirstOrder(id);
    Fill(id, Sampled(2001, 0.001, [](double t) { return 2 * (1 - std::exp(-t / 0.5)); }), 0.001);
    id.SampleTime = static_cast<long double>(id.FitTimes.Value(1)) - id.FitTimes.Value(0);
    TVector b{}, a{};
    ASSERT_TRUE(id.Estimate(0.0L, b, a));
    EXPECT_NEAR(static_cast<double>(a[0]), 2.0, 0.01);
    EXPECT_NEAR(static_cast<double>(b[0]), 4.0, 0.02);
    EXPECT_EQ(a[1], 1.0L);
}

TEST(TIdentification, ShiftRunningPastTheEndCountsAsZeroOutput) {
    // Uneven times make the shift of Tt = 2 (4 samples of the first step 0.5) run past the
    // end for the last used samples; that must equal fitting the explicitly padded record.
    const std::vector<float> times = {0, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<float> outputs = {0, 0.2f, 0.4f, 0.6f, 0.7f, 0.8f, 0.85f, 0.9f, 0.92f, 0.94f, 0.95f, 0.96f};
    TIdentification shifted;
    UseFirstOrder(shifted);
    for (std::size_t k = 0; k < times.size(); ++k) {
        shifted.FitTimes.Add(times[k]);
        shifted.FitInputs.Add(1.0f);
        shifted.FitOutputs.Add(outputs[k]);
    }
    shifted.SampleTime = 0.5L;
    TVector b{}, a{};
    ASSERT_TRUE(shifted.Estimate(2.0L, b, a));

    // Used samples: times up to 10 − 2 = 8, indices 0 … 9; advanced output index + 4.
    TIdentification padded;
    UseFirstOrder(padded);
    for (std::size_t k = 0; k <= 9; ++k) {
        padded.FitTimes.Add(times[k]);
        padded.FitInputs.Add(1.0f);
        padded.FitOutputs.Add(k + 4 < outputs.size() ? outputs[k + 4] : 0.0f);
    }
    padded.SampleTime = 0.5L;
    TVector pb{}, pa{};
    ASSERT_TRUE(padded.Estimate(0.0L, pb, pa));
    EXPECT_EQ(a[0], pa[0]);
    EXPECT_EQ(b[0], pb[0]);
}

TEST(TIdentification, NegativeDeadTimeAdvancesFromZeros) {
    // Tt = −1 s is −2 samples: ỹ = (0, 0, y0 … y7), the same as the padded record at Tt = 0.
    const std::vector<double> outputs = Sampled(10, 0.5, [](double t) { return 1 - std::exp(-t); });
    TIdentification advanced;
    UseFirstOrder(advanced);
    Fill(advanced, outputs, 0.5);
    advanced.SampleTime = 0.5L;
    TVector b{}, a{};
    ASSERT_TRUE(advanced.Estimate(-1.0L, b, a));

    std::vector<double> padded = {0, 0};
    padded.insert(padded.end(), outputs.begin(), outputs.end() - 2);
    TIdentification reference;
    UseFirstOrder(reference);
    Fill(reference, padded, 0.5);
    reference.SampleTime = 0.5L;
    TVector rb{}, ra{};
    ASSERT_TRUE(reference.Estimate(0.0L, rb, ra));
    EXPECT_EQ(a[0], ra[0]);
    EXPECT_EQ(b[0], rb[0]);

    // Simulating it steps f = −2 … 9 with the inputs f + 2: after ten steps the input list
    // ends and the read past it fails; the curve then holds t0 and the ten outputs.
    TVector unit{}, lag{};
    unit[0] = 1;
    lag[0] = 1;
    lag[1] = 1;
    EXPECT_THROW(advanced.Simulate(0.0L, -1.0L, unit, lag), zx::EListError);
    ASSERT_EQ(advanced.ModelOutputs.Count(), 11);
    EXPECT_EQ(advanced.ModelTimes.Value(0), 0.0f);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(advanced.ModelTimes.Value(i), static_cast<float>((i - 2) * 0.5L)) << i;
        EXPECT_NEAR(advanced.ModelOutputs.Value(i), 1 - std::exp(-0.5 * i), 1e-6) << i;
    }
}

TEST(TIdentification, SimulateWritesTheDeadTimeThenTheModel) {
    // 1/(1 + s) with Tt = 2 samples of 0.1: the curve starts with three zeros at t0, t0 + 0.1,
    // t0 + 0.2, then follows 1 − e^(−(t − t0 − 0.2)) and has one sample more than the record.
    TIdentification id;
    UseFirstOrder(id);
    for (int k = 0; k < 20; ++k) {
        id.FitTimes.Add(static_cast<float>(3 + 0.1 * k));
        id.FitInputs.Add(1.0f);
        id.FitOutputs.Add(0.0f);
    }
    id.SampleTime = 0.1L;
    TVector b{}, a{};
    b[0] = 1;
    a[0] = 1;
    a[1] = 1;
    id.Simulate(3.0L, 0.2L, b, a);
    ASSERT_EQ(id.ModelTimes.Count(), 21);
    ASSERT_EQ(id.ModelOutputs.Count(), 21);
    long double squares = 0;
    for (int i = 0; i <= 20; ++i) {
        EXPECT_EQ(id.ModelTimes.Value(i), static_cast<float>(3.0L + i * 0.1L)) << i;
        const double expected = i <= 2 ? 0.0 : 1 - std::exp(-0.1 * (i - 2));
        EXPECT_NEAR(id.ModelOutputs.Value(i), expected, 1e-6) << i;
        if (i < 20) squares += static_cast<long double>(id.ModelOutputs.Value(i)) * id.ModelOutputs.Value(i);
    }
    EXPECT_EQ(id.SquaredError, squares);
}

TEST(TIdentification, DivergingSimulationStopsAndFailsTheComparison) {
    // 1/(s − 1) grows like e^t and passes 1e15 near t = 34.5, before the record ends at 40.
    TIdentification id;
    UseFirstOrder(id);
    Fill(id, Sampled(401, 0.1, [](double t) { return std::exp(t) - 1; }), 0.1);
    id.SampleTime = static_cast<long double>(id.FitTimes.Value(1)) - id.FitTimes.Value(0);
    TVector b{}, a{};
    b[0] = 1;
    a[0] = -1;
    a[1] = 1;
    EXPECT_THROW(id.Simulate(0.0L, 0.0L, b, a), zx::EListError);
    ASSERT_LT(id.ModelOutputs.Count(), 401);
    EXPECT_GT(id.ModelOutputs.Count(), 300);
    EXPECT_LE(id.ModelOutputs.Value(id.ModelOutputs.Count() - 1), 1e15f);

    // Both candidates (Tt = 0) diverge: each counts with the fault error, none is found.
    id.DeadTimeSteps = 2;
    id.DeadTimeMin = 0;
    id.DeadTimeMax = 0;
    EXPECT_FALSE(id.Identify());
    EXPECT_EQ(id.SquaredError, TIdentification::FaultError);
}

// The candidates after the best stop their simulation once their error reaches the best one's;
// where a singular candidate then ends the identification, the error left is still the
// whole error of the candidate before it, as Estimate and Simulate give it.
// A single is above a value exactly when it is above the largest single not above it.
TEST(TIdentification, LargestSingleNotAboveAValue) {
    const float third = 1.0f / 3.0f;
    const struct {
        long double Value;
        float Single;
    } cases[] = {
        {1.0L, 1.0f},                                                            // a single itself
        {static_cast<long double>(third) + 1e-12L, third},                       // just above a single
        {static_cast<long double>(third) - 1e-12L, std::nextafter(third, 0.0f)}, // just below
        {-0.1L, -0.1f},                             // the single nearest to −0.1 lies below it
        {1e39L, std::numeric_limits<float>::max()}, // beyond the single range
        {-1e39L, -std::numeric_limits<float>::infinity()},
        {HUGE_VALL, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Value));
        const float single = LargestSingleNotAbove(c.Value);
        EXPECT_EQ(single, c.Single);
        EXPECT_LE(static_cast<long double>(single), c.Value);
        if (std::isfinite(single)) { EXPECT_GT(static_cast<long double>(std::nextafter(single, HUGE_VALF)), c.Value); }
    }
    EXPECT_TRUE(std::isnan(LargestSingleNotAbove(std::numeric_limits<long double>::quiet_NaN())));
}

// The used samples are those whose time lies within the record's largest minus the dead
// time, in their order, wherever they stand: a record whose largest time stands amid the
// others gives the estimate of the same record without that sample.
TEST(TIdentification, EstimateUsesTheSamplesWithinTheTimeWhereverTheyStand) {
    const auto fill = [](TIdentification& id, bool withLate) {
        UseFirstOrder(id);
        for (int k = 0; k < 100; ++k) {
            if (withLate && k == 50) {
                id.FitTimes.Add(10.0f); // the largest time, out of order
                id.FitInputs.Add(1.0f);
                id.FitOutputs.Add(0.9f);
            }
            id.FitTimes.Add(static_cast<float>(0.1 * k));
            id.FitInputs.Add(1.0f);
            id.FitOutputs.Add(static_cast<float>(1.0 - std::exp(-0.1 * k) + 0.01 * std::sin(3.0 * k)));
        }
        id.SampleTime = 0.1L;
    };
    TIdentification unsorted, sorted;
    fill(unsorted, true);
    fill(sorted, false);
    sorted.FitTimes.Add(10.0f); // the largest time last, where no dead time below a step reaches it
    sorted.FitInputs.Add(1.0f);
    sorted.FitOutputs.Add(0.9f);
    ASSERT_FALSE(unsorted.FitTimes.IsAscending());
    ASSERT_TRUE(sorted.FitTimes.IsAscending());
    // 0.04 s: no shift, but the sample at 10 s lies beyond 10 s − 0.04 s.
    TVector b1{}, a1{}, b2{}, a2{};
    ASSERT_TRUE(unsorted.Estimate(0.04L, b1, a1));
    ASSERT_TRUE(sorted.Estimate(0.04L, b2, a2));
    EXPECT_EQ(b1[0], b2[0]);
    EXPECT_EQ(a1[0], a2[0]);
    EXPECT_EQ(a1[1], a2[1]);
    EXPECT_EQ(unsorted.OutputIntegrals, sorted.OutputIntegrals);
    EXPECT_EQ(unsorted.InputIntegrals, sorted.InputIntegrals);
}

TEST(TIdentification, ErrorLeftBeforeASingularCandidateIsWhole) {
    const auto record = [](TIdentification& id) {
        UseFirstOrder(id);
        Fill(id, Sampled(101, 0.1, [](double t) { return 1 - std::exp(-t); }), 0.1);
    };
    TIdentification id;
    record(id);
    id.DeadTimeSteps = 4;
    id.DeadTimeMin = 0;
    id.DeadTimeMax = 12; // 0, 4 and 8 s fit the 10 s record, 12 s leaves no sample
    EXPECT_FALSE(id.Identify());

    TIdentification alone;
    record(alone);
    alone.SampleTime = static_cast<long double>(alone.FitTimes.Value(1)) - alone.FitTimes.Value(0);
    TVector b{}, a{};
    ASSERT_TRUE(alone.Estimate(8.0L, b, a));
    alone.Simulate(0.0L, 8.0L, b, a);
    EXPECT_EQ(id.SquaredError, alone.SquaredError);
    // It is worse than the first candidate's, the true dead time: its simulation had stopped.
    TIdentification best;
    record(best);
    best.SampleTime = alone.SampleTime;
    ASSERT_TRUE(best.Estimate(0.0L, b, a));
    best.Simulate(0.0L, 0.0L, b, a);
    EXPECT_GT(alone.SquaredError, 10.0L * best.SquaredError);
}

TEST(TIdentification, CandidateLongerThanTheRecordFailsTheWholeIdentification) {
    // Candidates 0, 10, 20 and 30 s on a 10 s record: from 20 s on no sample is left, the
    // normal equations are singular, and the good first candidates do not count.
    TIdentification id;
    UseFirstOrder(id);
    Fill(id, Sampled(101, 0.1, [](double t) { return 1 - std::exp(-t); }), 0.1);
    id.DeadTimeSteps = 4;
    id.DeadTimeMin = 0;
    id.DeadTimeMax = 30;
    std::vector<int> progress;
    id.OnProgress = [&](int i, int count) {
        EXPECT_EQ(count, 4);
        progress.push_back(i);
    };
    EXPECT_FALSE(id.Identify());
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));

    TVector b{}, a{};
    b[0] = 7;
    a[0] = 7;
    EXPECT_FALSE(id.Estimate(30.0L, b, a));
    EXPECT_EQ(b[0], 7.0L);
    EXPECT_EQ(a[0], 7.0L);
}

TEST(TIdentification, IdentifyKeepsTheBestCandidateAndItsCurve) {
    // y = 1 − e^(−(t − 0.6)), 1001 samples of 0.01 s; candidates 0, 0.2, … 1.4.
    TIdentification id;
    UseFirstOrder(id);
    Fill(id, Sampled(1001, 0.01, [](double t) { return t < 0.6 ? 0.0 : 1 - std::exp(-(t - 0.6)); }), 0.01);
    id.DeadTimeSteps = 8;
    id.DeadTimeMin = 0;
    id.DeadTimeMax = 1.4L;
    std::vector<int> progress;
    id.OnProgress = [&](int i, int) { progress.push_back(i); };
    ASSERT_TRUE(id.Identify());
    EXPECT_EQ(progress.size(), 8u);
    EXPECT_EQ(id.DeadTime, static_cast<long double>(static_cast<double>(3 * 1.4L / 7)));
    // The first trapezoid integrates the input from a zero sample: T1 comes out about two
    // thirds of a sample step long.
    EXPECT_NEAR(static_cast<double>(id.Denominator[1] / id.Denominator[0]), 1.0, 0.02);
    EXPECT_EQ(id.Numerator[1], 0.0L);
    EXPECT_EQ(id.Denominator[2], 0.0L);
    EXPECT_EQ(id.ModelOutputs.Count(), 1002);
    EXPECT_LT(id.SquaredError, 1e-3L);
}

TEST(TIdentification, RefusesMissingDataAndSettingsOutsideTheModel) {
    TIdentification empty;
    EXPECT_FALSE(empty.Identify());

    const auto filled = [](int num, int den, int steps) {
        auto id = std::make_unique<TIdentification>();
        Fill(*id, Sampled(50, 0.1, [](double t) { return 1 - std::exp(-t); }), 0.1);
        id->NumOrder = num;
        id->DenOrder = den;
        id->DeadTimeSteps = steps;
        return id;
    };
    EXPECT_FALSE(filled(2, 1, 8)->Identify());  // numerator above the denominator
    EXPECT_FALSE(filled(0, 21, 8)->Identify()); // beyond the state dimension
    EXPECT_FALSE(filled(-1, 1, 8)->Identify());
    EXPECT_FALSE(filled(0, 1, 1)->Identify()); // a grid needs two candidates

    TIdentification oneTime;
    oneTime.FitTimes.Add(0);
    oneTime.FitInputs.Add(1);
    oneTime.FitOutputs.Add(1);
    EXPECT_THROW(oneTime.Identify(), zx::EListError);
}

} // namespace
} // namespace loopsmith
