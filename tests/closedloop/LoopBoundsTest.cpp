// The closed-loop check within bounds: what cannot be computed soundly within the frequency
// grid's and the simulation's limits is refused with the reason, never shown as a figure.
#include "closedloop/ClosedLoopFigures.h"
#include "closedloop/LoopAsRun.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

struct TUnsoundCase {
    const char* Name;
    TProcessModel Process;
    double KR;
    const char* ReasonStart;
};

class UnsoundLoopTest : public ::testing::TestWithParam<TUnsoundCase> {};

TEST_P(UnsoundLoopTest, GivesTheReasonAndNoFigure) {
    const TUnsoundCase& c = GetParam();
    const TLoopCheck check = CheckLoop(c.Process, ControllerOf(ctP, c.KR, 0.0, 0.0, 10.0));
    EXPECT_EQ(check.Unsound.rfind(c.ReasonStart, 0), 0u) << check.Unsound;
    EXPECT_FALSE(check.Figures.Stable);
    // An optimiser that asks the margins alone must not take such a loop for a stable one.
    if (check.Figures.Margins.Unsound.empty()) {
        EXPECT_FALSE(check.Simulation.Refused.empty());
    } else {
        EXPECT_FALSE(check.Figures.Margins.Stable());
    }
    EXPECT_FALSE(check.Figures.OvershootPercent || check.Figures.IaeSetPoint || check.Figures.RiseTime);
    EXPECT_LE(check.Simulation.SetPoint.Time.size(), static_cast<std::size_t>(SimulationStepLimit) + 1);
    EXPECT_LE(check.Simulation.Disturbance.Time.size(), static_cast<std::size_t>(SimulationStepLimit) + 1);
    // The loop as it will run builds on the linear check and gives its reason, not "instabil".
    const TLoopAsRun run = RunLoopAsItWill(c.Process, ControllerOf(ctP, c.KR, 0.0, 0.0, 10.0), check, {});
    EXPECT_EQ(run.Failure, check.Unsound);
}

INSTANTIATE_TEST_SUITE_P(Limits, UnsoundLoopTest,
                         ::testing::Values(
                             // The horizon of 10^5 steps of Tg/20 ended long before the dead time: "stable", no
                             // overshoot, IAE 0.
                             TUnsoundCase{"HorizonShorterThanTheDeadTime",
                                          {TProcessModelKind::Tangent, 1.0, 0.055, 1, 1010.0},
                                          0.5,
                                          "Die Zeiten des Modells liegen zu weit auseinander"},
                             // Tt/h beyond the int range: the delay line's length was undefined. |L| stays below a
                             // quarter, where the grid needs no fine steps for the dead time.
                             TUnsoundCase{"DeadTimeBeyondTheIntRange",
                                          {TProcessModelKind::Tangent, 1.0, 1.0e-3, 1, 1.0e12},
                                          0.1,
                                          "Die Zeiten des Modells liegen zu weit auseinander"},
                             // |L| ≈ 10^9 where the grid of 10^6 points ended: Ms came out near 1e-11.
                             TUnsoundCase{"GridEndsWhereTheGainIsHuge",
                                          {TProcessModelKind::PT1Tt, 35.0, 0.0018, 1, 1.529},
                                          3.0e7,
                                          "Der Frequenzgang ist nicht zu Ende abzutasten"},
                             // A delay line of 1.3·10^9 samples: past 300 s and 10 GB before it was bounded.
                             TUnsoundCase{"DeadTimeOfElevenDays",
                                          {TProcessModelKind::Tangent, 1.0, 0.015, 1, 1.0e6},
                                          0.5,
                                          "Der Frequenzgang ist nicht zu Ende abzutasten"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A dead time long against the lag is still simulated, at a coarser step that keeps the
// delay line and the horizon within the limit and the horizon beyond a few dead times.
TEST(LoopBounds, ALongDeadTimeIsSimulatedAtACoarserStep) {
    const TProcessModel process{TProcessModelKind::Tangent, 1.0, 1.0, 1, 2000.0};
    const TLoopCheck check = CheckLoop(process, ControllerOf(ctPI, 0.2, 500.0, 0.0, 10.0));
    ASSERT_TRUE(check.Unsound.empty()) << check.Unsound;
    EXPECT_GT(check.Simulation.Step, 1.0 / 20.0);
    EXPECT_LE(check.Simulation.Step, 1.0 / 5.0);
    EXPECT_LE(check.Simulation.SetPoint.Time.size(), static_cast<std::size_t>(SimulationStepLimit) + 1);
    EXPECT_GE(check.Simulation.SetPoint.Time.back(), 4.0 * process.DeadTime);
    ASSERT_TRUE(check.Figures.Stable);
    EXPECT_TRUE(check.Figures.IaeSetPoint.has_value());
}

// |S| → 1 where L vanishes, so Ms is at least 1 even where the grid's samples all lie below:
// P control of a lag without dead time has |S| = |1 + jω|/|2 + jω| < 1 at every finite ω.
TEST(LoopBounds, MsIsNeverBelowOne) {
    const TLoopMargins margins =
        LoopMargins({TProcessModelKind::PT1Tt, 1.0, 1.0, 1, 0.0}, ControllerOf(ctP, 1.0, 0.0, 0.0, 10.0));
    EXPECT_TRUE(margins.Unsound.empty());
    EXPECT_EQ(margins.Ms, 1.0);
}

} // namespace
} // namespace loopsmith
