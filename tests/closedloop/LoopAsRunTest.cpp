// The loop as it will run: without limits it is the linear loop; the set-point weight and the
// derivative on the measurement remove the kick; limits hold u and the integral does not wind
// up; the noise reaches the actuator as the controller's gain says.
#include "closedloop/LoopAsRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace loopsmith {
namespace {

using K = TProcessModelKind;

const TProcessModel Heater{K::PT1Tt, 0.69, 148.0, 1, 16.0};
// AMIGO's PI and a PID near the bounded optimum of the heater.
const TController PI = ControllerOf(ctPI, 3.729, 93.03, 0.0, 10.0);
const TController PID = ControllerOf(ctPID, 5.7, 40.8, 7.4, 10.0);

TEST(LoopAsRun, WithoutLimitsWithTheErrorEverywhereItIsTheLinearLoop) {
    for (const TController& c : {PI, PID}) {
        const TLoopCheck linear = CheckLoop(Heater, c);
        TLoopAsRunChoices choices;
        choices.Derivative = TDerivativeInput::Error;
        const TLoopAsRun run = RunLoopAsItWill(Heater, c, linear, choices);
        ASSERT_EQ(run.Failure, "");
        EXPECT_FALSE(run.Saturated);
        // The sampled controller lags the continuous one by about half a step.
        EXPECT_NEAR(*run.OvershootPercent, *linear.Figures.OvershootPercent, 1.0);
        EXPECT_NEAR(*run.Iae, *linear.Figures.IaeSetPoint, 0.02 * *linear.Figures.IaeSetPoint);
        EXPECT_NEAR(*run.SettlingTime2, *linear.Figures.SettlingTime2, 0.05 * *linear.Figures.SettlingTime2);
    }
}

TEST(LoopAsRun, SetPointWeightAndDerivativeOnTheMeasurementTakeTheKickAway) {
    const TLoopCheck linear = CheckLoop(Heater, PID);
    TLoopAsRunChoices onError;
    onError.Derivative = TDerivativeInput::Error;
    TLoopAsRunChoices industrial; // b = 0, derivative on the measurement
    industrial.SetPointWeight = 0.0;
    const TLoopAsRun kick = RunLoopAsItWill(Heater, PID, linear, onError);
    const TLoopAsRun calm = RunLoopAsItWill(Heater, PID, linear, industrial);
    // At t = 0: KR·(1 + N) on the error; nothing with b = 0 and y still 0.
    EXPECT_NEAR(kick.SetPoint.Controller[0], PID.KR * (1.0 + PID.N), 1e-12);
    EXPECT_EQ(calm.SetPoint.Controller[0], 0.0);
    EXPECT_LT(*calm.OvershootPercent, *kick.OvershootPercent);
    // b = 1 with the derivative on the measurement: the P kick alone.
    TLoopAsRunChoices proportional;
    EXPECT_NEAR(RunLoopAsItWill(Heater, PID, linear, proportional).SetPoint.Controller[0], PID.KR, 1e-12);
}

TEST(LoopAsRun, LimitsHoldTheOutputAndTheIntegralDoesNotWindUp) {
    const TLoopCheck linear = CheckLoop(Heater, PI);
    TLoopAsRunChoices choices;
    choices.Limits = TActuatorLimits{0.0, 100.0, 20.0};
    const TLoopAsRun run = RunLoopAsItWill(Heater, PI, linear, choices);
    ASSERT_EQ(run.Failure, "");
    // Half the room: 0.69·(100 − 20)/2 = 27.6; P kick 3.729·27.6 = 103 > 80.
    EXPECT_NEAR(run.SetPointStep, 27.6, 1e-12);
    EXPECT_TRUE(run.Saturated);
    const auto [lo, hi] = std::minmax_element(run.SetPoint.Controller.begin(), run.SetPoint.Controller.end());
    EXPECT_GE(*lo, -20.0);
    EXPECT_LE(*hi, 80.0);
    EXPECT_DOUBLE_EQ(*hi, 80.0);
    // Back-calculation: it still settles at the set-point, and overshoots little more than
    // the linear loop.
    ASSERT_TRUE(run.SettlingTime2.has_value());
    EXPECT_NEAR(run.SetPoint.Output.back(), 27.6, 0.02 * 27.6);
    EXPECT_LT(*run.OvershootPercent, *linear.Figures.OvershootPercent + 5.0);
    // Room enough: no saturation.
    choices.SetPointStep = 1.0;
    EXPECT_FALSE(RunLoopAsItWill(Heater, PI, linear, choices).Saturated);
}

TEST(LoopAsRun, ChoicesOutsideTheirRangeAreRefused) {
    const TLoopCheck linear = CheckLoop(Heater, PI);
    auto fault = [&](TLoopAsRunChoices c) { return RunLoopAsItWill(Heater, PI, linear, c).Failure; };
    TLoopAsRunChoices c;
    c.Limits = TActuatorLimits{100.0, 0.0, 50.0};
    EXPECT_EQ(fault(c), "Stellgrenzen: untere muss kleiner als obere sein");
    c.Limits = TActuatorLimits{0.0, 100.0, 100.0};
    EXPECT_EQ(fault(c), "Arbeitspunkt der Stellgröße muss innerhalb der Stellgrenzen liegen");
    c.Limits.reset();
    c.SetPointWeight = 1.5;
    EXPECT_EQ(fault(c), "Sollwertgewichtung b muss zwischen 0 und 1 liegen");
    c.SetPointWeight = 1.0;
    c.SetPointStep = -2.0;
    EXPECT_EQ(fault(c), "Sollwertsprung muss positiv sein");
    c.SetPointStep.reset();
    c.NoiseSampleTime = 0.0;
    EXPECT_EQ(fault(c), "Abtastzeit des Rauschens muss positiv sein");
}

// Where |L| ≪ 1 at every frequency, S = 1 and a P controller passes KR·σy; derivative action
// passes up to KR·(1 + N)·σy.
TEST(LoopAsRun, NoiseAtTheActuator) {
    const TProcessModel weak{K::PT1Tt, 1.0e-9, 10.0, 1, 1.0};
    EXPECT_NEAR(NoiseAtActuator(weak, ControllerOf(ctP, 4.0, 0.0, 0.0, 10.0), 0.05, 1.0), 0.2, 1e-6);
    const double pi = NoiseAtActuator(Heater, PI, 0.05, 1.0);
    const double pid = NoiseAtActuator(Heater, PID, 0.05, 1.0);
    EXPECT_GT(pi, 0.05 * PI.KR * 0.9);
    EXPECT_GT(pid, 3.0 * pi);
    EXPECT_LT(pid, 0.05 * PID.KR * (1.0 + PID.N));
    TLoopAsRunChoices choices;
    choices.NoiseStd = 0.05;
    choices.NoiseSampleTime = 1.0;
    EXPECT_DOUBLE_EQ(*RunLoopAsItWill(Heater, PID, CheckLoop(Heater, PID), choices).NoiseStdU, pid);
}

TEST(LoopAsRun, NoiseOfARecordedResponse) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<float> samples;
    for (int i = 0; i < 5000; ++i)
        samples.push_back(static_cast<float>(10.0 * (1.0 - std::exp(-i / 300.0)) + noise(random)));
    const auto sigma = NoiseOfSamples(samples);
    ASSERT_TRUE(sigma.has_value());
    EXPECT_NEAR(*sigma, 0.05, 0.0025);
    EXPECT_FALSE(NoiseOfSamples(std::vector<float>(5, 1.0f)).has_value());
    EXPECT_EQ(*NoiseOfSamples(std::vector<float>(50, 1.0f)), 0.0);
}

} // namespace
} // namespace loopsmith
