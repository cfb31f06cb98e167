// The host's process simulation against closed-form responses at the sample times.
#include "simhost/ProcessRun.h"

#include "OneLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace simhost {
namespace {

THostModel Model(const std::string& text) {
    const THostModelResult result = ParseHostModel(text);
    if (!result.Model) ADD_FAILURE() << result.Error;
    return result.Model.value_or(THostModel{});
}

std::vector<THostSample> Samples(const THostModel& model) {
    TProcessRun run(model);
    std::vector<THostSample> samples;
    THostSample sample;
    while (run.Next(sample)) samples.push_back(sample);
    return samples;
}

constexpr long double Tolerance = 1e-12L;

TEST(ProcessRun, FirstOrderLagFollowsItsExponential) {
    const THostModel model =
        Model("gain 2\nlags 1.5\noperating_point 1\nstep_time 1\nstep_height 0.5\nstep_size 0.01\nduration 10\n");
    const std::vector<THostSample> samples = Samples(model);
    ASSERT_EQ(samples.size(), 1001u);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const long double t = static_cast<long double>(k) * 0.01L;
        const bool stepped = k >= 100;
        const long double expected = 2.0L + (stepped ? 2.0L * 0.5L * (1.0L - std::exp(-(t - 1.0L) / 1.5L)) : 0.0L);
        ASSERT_NEAR(samples[k].Time, t, Tolerance);
        ASSERT_EQ(samples[k].ProcessInput, stepped ? 1.5L : 1.0L) << k;
        ASSERT_NEAR(samples[k].ProcessOutput, expected, Tolerance) << k;
        ASSERT_EQ(samples[k].Enable, EnableWithoutSchedule);
    }
}

// Step responses worked out by partial fractions, for a unit step at t = 0.
struct TClosedForm {
    const char* Process;
    long double (*Response)(long double t);
};

void PrintTo(const TClosedForm& c, std::ostream* os) {
    *os << OneLine(c.Process);
}

class ProcessRunClosedForm : public testing::TestWithParam<TClosedForm> {};

TEST_P(ProcessRunClosedForm, MatchesTheStepResponse) {
    const THostModel model = Model(std::string(GetParam().Process) + "step_size 0.05\nduration 20\n");
    const std::vector<THostSample> samples = Samples(model);
    ASSERT_EQ(samples.size(), 401u);
    for (std::size_t k = 0; k < samples.size(); ++k)
        ASSERT_NEAR(samples[k].ProcessOutput, GetParam().Response(samples[k].Time), 1e-11L) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Processes, ProcessRunClosedForm,
    testing::Values(
        // 2/(1+s)^3: 2 (1 - e^-t (1 + t + t^2/2))
        TClosedForm{"gain 2\nlags 1 1 1\n",
                    [](long double t) { return 2.0L * (1.0L - std::exp(-t) * (1.0L + t + t * t / 2.0L)); }},
        // 1/((1+2s)(1+0.5s)): 1 - (4/3) e^(-t/2) + (1/3) e^(-2t)
        TClosedForm{
            "numerator 1\ndenominator 1 2.5 1\n",
            [](long double t) { return 1.0L - 4.0L / 3.0L * std::exp(-t / 2.0L) + std::exp(-2.0L * t) / 3.0L; }},
        // (1 - 2s)/(1 + s) = -2 + 3/(1 + s): jumps to -2, then 1 - 3 e^-t
        TClosedForm{"numerator -2 1\ndenominator 1 1\n", [](long double t) { return 1.0L - 3.0L * std::exp(-t); }},
        // 0.5/s: a ramp
        TClosedForm{"gain 0.5\nintegrating yes\n", [](long double t) { return 0.5L * t; }},
        // 1/(s (1 + 2s)): t - 2 (1 - e^(-t/2))
        TClosedForm{"gain 1\nlags 2\nintegrating yes\n",
                    [](long double t) { return t - 2.0L * (1.0L - std::exp(-t / 2.0L)); }},
        // 1/s^2: t^2/2
        TClosedForm{"numerator 1\ndenominator 1 0 0\n", [](long double t) { return t * t / 2.0L; }}));

TEST(ProcessRun, IntegratingProcessRampsFromTheStep) {
    const THostModel model = Model(
        "gain 0.4\nintegrating yes\noperating_point 2 10\nstep_time 2\nstep_height 3\nstep_size 0.1\nduration 10\n");
    const std::vector<THostSample> samples = Samples(model);
    for (const THostSample& s : samples)
        ASSERT_NEAR(s.ProcessOutput, 10.0L + (s.Time > 2.0L ? 0.4L * 3.0L * (s.Time - 2.0L) : 0.0L), 1e-12L) << s.Time;
}

struct TDeadTimeCase {
    const char* DeadTime;
    std::size_t Steps; // the dead time rounded to whole samples
};

void PrintTo(const TDeadTimeCase& c, std::ostream* os) {
    *os << "dead_time " << c.DeadTime;
}

class ProcessRunDeadTime : public testing::TestWithParam<TDeadTimeCase> {};

TEST_P(ProcessRunDeadTime, ShiftsTheResponseByWholeSteps) {
    const std::string process = "gain 1.5\nlags 0.8\nstep_time 0.5\nstep_size 0.01\nduration 5\n";
    const std::vector<THostSample> plain = Samples(Model(process));
    const THostModel delayedModel = Model(process + "dead_time " + GetParam().DeadTime + "\n");
    TProcessRun delayedRun(delayedModel);
    EXPECT_NEAR(delayedRun.EffectiveDeadTime(), static_cast<long double>(GetParam().Steps) * 0.01L, 1e-15L);
    const std::vector<THostSample> delayed = Samples(delayedModel);
    ASSERT_EQ(delayed.size(), plain.size());
    const std::size_t d = GetParam().Steps;
    for (std::size_t k = 0; k < delayed.size(); ++k) {
        ASSERT_EQ(delayed[k].ProcessInput, plain[k].ProcessInput) << k;
        ASSERT_NEAR(delayed[k].ProcessOutput, k >= d ? plain[k - d].ProcessOutput : 0.0L, 1e-15L) << k;
    }
    // And against the closed form of the delayed lag itself.
    const long double tt = static_cast<long double>(d) * 0.01L;
    for (const THostSample& s : delayed) {
        const long double since = s.Time - 0.5L - tt;
        ASSERT_NEAR(s.ProcessOutput, since > 0.0L ? 1.5L * (1.0L - std::exp(-since / 0.8L)) : 0.0L, 1e-12L);
    }
}

INSTANTIATE_TEST_SUITE_P(DeadTimes, ProcessRunDeadTime,
                         testing::Values(TDeadTimeCase{"0.5", 50}, TDeadTimeCase{"0.013", 1}, TDeadTimeCase{"0.016", 2},
                                         TDeadTimeCase{"0.004", 0}, TDeadTimeCase{"5", 500}));

TEST(ProcessRun, LoopRoundsItsDeadTimeToTheControllersSubsteps) {
    TProcessRun run(Model("gain 1\nlags 1\ndead_time 0.01314\np_controller 1\nstep_size 0.01\nduration 1\n"));
    EXPECT_EQ(run.SubstepsPerStep(), TProcessRun::SubstepsInLoop);
    // 0.01314 / (0.01 / 50) = 65.7 internal steps, rounded to 66.
    EXPECT_NEAR(run.EffectiveDeadTime(), 66.0L * 0.01L / 50.0L, 1e-15L);
}

// A P controller at the critical gain Kp = 8 of 1/(1+s)^3: the closed loop's poles are
// s = -3 and s = +-j sqrt(3), so after a step of the set point the output settles into
// 8/9 + (4 / (3 sqrt 3)) cos(sqrt(3) t + phi), the amplitude being twice the residue at j sqrt 3.
TEST(ProcessRun, LoopAtTheCriticalGainOscillatesSteadily) {
    const THostModel model =
        Model("gain 1\nlags 1 1 1\np_controller 8\noperating_point 0.5 2\nstep_time 1\nstep_size 0.01\nduration 40\n");
    const std::vector<THostSample> samples = Samples(model);
    ASSERT_EQ(samples.size(), 4001u);

    for (const THostSample& s : samples) {
        const long double setPoint = 2.0L + (s.Time >= 1.0L - 1e-9L ? 1.0L : 0.0L);
        ASSERT_NEAR(s.ProcessInput, 0.5L + 8.0L * (setPoint - s.ProcessOutput), 1e-12L) << s.Time;
    }

    const long double centre = 2.0L + 8.0L / 9.0L;
    const long double amplitude = 4.0L / (3.0L * std::sqrt(3.0L));
    const long double period = 2.0L * std::numbers::pi_v<long double> / std::sqrt(3.0L);
    std::vector<long double> peaks;
    std::vector<long double> upCrossings;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        if (samples[k].Time < 6.0L) continue; // e^(-3 t) has died out by then
        const long double y = samples[k].ProcessOutput - centre;
        const long double previous = samples[k - 1].ProcessOutput - centre;
        if (y >= previous && y > samples[k + 1].ProcessOutput - centre) peaks.push_back(y);
        if (previous < 0.0L && y >= 0.0L)
            upCrossings.push_back(samples[k - 1].Time + 0.01L * previous / (previous - y));
    }
    ASSERT_GE(peaks.size(), 8u);
    ASSERT_GE(upCrossings.size(), 8u);
    // The controller's substeps leave a drift of about 0.04 % per period (see ProcessRun.cpp).
    for (long double peak : peaks) EXPECT_NEAR(peak, amplitude, 0.01L * amplitude);
    EXPECT_NEAR(peaks.back() / peaks.front(), 1.0L, 0.01L);
    for (std::size_t i = 1; i < upCrossings.size(); ++i)
        EXPECT_NEAR(upCrossings[i] - upCrossings[i - 1], period, 1e-3L);
}

TEST(ProcessRun, EnableScheduleSetsInputThreeFromEachEntryOn) {
    const std::vector<THostSample> samples =
        Samples(Model("gain 1\nenable 0.3 5\nenable 0.604 0\nenable 0.8 2.5\nstep_size 0.1\nduration 1\n"));
    const long double expected[] = {0, 0, 0, 5, 5, 5, 0, 0, 2.5, 2.5, 2.5};
    ASSERT_EQ(samples.size(), std::size(expected));
    for (std::size_t k = 0; k < samples.size(); ++k) EXPECT_EQ(samples[k].Enable, expected[k]) << k;
}

TEST(ProcessRun, UnstableProcessStopsBeforeItLeavesTheRecordableRange) {
    // y = e^t - 1 passes the largest single-precision value near t = 88.7.
    TProcessRun run(Model("numerator 1\ndenominator 1 -1\nstep_size 0.1\nduration 200\n"));
    THostSample sample;
    long double lastTime = 0.0L;
    try {
        while (run.Next(sample)) lastTime = sample.Time;
        FAIL() << "the run went through";
    } catch (const EHostSimulation& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Die Simulation bricht bei t = 88.8 ab", 0), 0u) << e.what();
        EXPECT_NEAR(lastTime, 88.7L, 1e-9L);
    }
}

} // namespace
} // namespace simhost
