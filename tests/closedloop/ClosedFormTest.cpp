// The closed-loop check against closed forms: P control of a first-order lag, and an
// integrator with dead time under P control.
#include "closedloop/ClosedLoopFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace loopsmith {
namespace {

constexpr double Pi = std::numbers::pi;

struct TLagCase {
    double KS, T1, KR;
};

class PControlOfFirstOrderLag : public ::testing::TestWithParam<TLagCase> {};

// y(t) = KR·KS/(1 + KR·KS)·(1 − e^(−(1 + KR·KS)·t/T1)): no overshoot, remaining error
// 1/(1 + KR·KS), and an unbounded gain margin, since the phase stays above −90°.
TEST_P(PControlOfFirstOrderLag, FollowsTheClosedForm) {
    const TLagCase c = GetParam();
    const TProcessModel process{TProcessModelKind::PT1Tt, c.KS, c.T1, 1, 0.0};
    const TLoopCheck check = CheckLoop(process, ControllerOf(ctP, c.KR, 0.0, 0.0, 10.0));
    const double loopGain = c.KR * c.KS;
    const double final = loopGain / (1.0 + loopGain);
    ASSERT_TRUE(check.Figures.Stable);
    EXPECT_DOUBLE_EQ(*check.Figures.RemainingError, 1.0 / (1.0 + loopGain));
    EXPECT_NEAR(*check.Figures.OvershootPercent, 0.0, 1e-9);
    EXPECT_FALSE(check.Figures.Margins.GainMargin.has_value());
    // Without dead time the discretisation is exact: every sample lies on the closed form.
    const TLoopResponse& r = check.Simulation.SetPoint;
    for (std::size_t i = 0; i < r.Time.size(); i += 97) {
        const double exact = final * (1.0 - std::exp(-(1.0 + loopGain) * r.Time[i] / c.T1));
        ASSERT_NEAR(r.Output[i], exact, 1e-9) << "t = " << r.Time[i];
        ASSERT_NEAR(r.Controller[i], c.KR * (1.0 - exact), 1e-9 * c.KR) << "t = " << r.Time[i];
    }
    // Rise time of a first-order response: ln 9 time constants of the closed loop, within the
    // one step that the interpolation between samples may miss.
    EXPECT_NEAR(*check.Figures.RiseTime, std::log(9.0) * c.T1 / (1.0 + loopGain), check.Simulation.Step);
    // The disturbance settles at KS/(1 + KR·KS), which is also its peak; the simulation ends
    // once it has stayed within 1e-4 of it.
    EXPECT_NEAR(*check.Figures.PeakDisturbance, c.KS / (1.0 + loopGain), 1e-4 * c.KS);
}

INSTANTIATE_TEST_SUITE_P(Gains, PControlOfFirstOrderLag,
                         ::testing::Values(TLagCase{1.0, 1.0, 1.0}, TLagCase{2.5, 10.0, 0.4}, TLagCase{0.2, 0.05, 80.0},
                                           TLagCase{4.0, 300.0, 0.01}, TLagCase{1.0, 1.0, 1.0e9}));

struct TIntegratorCase {
    double KIS, Tt, KR;
};

class PControlOfIntegratorWithDeadTime : public ::testing::TestWithParam<TIntegratorCase> {};

// L = KR·KIS·e^(−jω·Tt)/(jω): |L| = 1 at ω = KR·KIS, phase margin 90° − ω·Tt (in degrees,
// wrapped into (−180°, 180°]), phase −180° at ω = π/(2·Tt), there |L| = 2·Tt·KR·KIS/π;
// delay margin π/(2·KR·KIS) − Tt, from the phase followed continuously.
TEST_P(PControlOfIntegratorWithDeadTime, MarginsFollowTheClosedForm) {
    const TIntegratorCase c = GetParam();
    const TProcessModel process{TProcessModelKind::Integrating, c.KIS, 0.0, 0, c.Tt};
    const TLoopMargins m = LoopMargins(process, ControllerOf(ctP, c.KR, 0.0, 0.0, 10.0));
    const double wc = c.KR * c.KIS;
    ASSERT_TRUE(m.GainCrossover && m.PhaseMarginDeg && m.GainMargin && m.DelayMargin);
    EXPECT_NEAR(*m.GainCrossover, wc, 1e-9 * wc);
    // Wrapped by hand: the continuous margin plus the whole turns that bring it into range.
    const double continuous = 90.0 - wc * c.Tt * 180.0 / Pi;
    const double turns = std::ceil((-180.0 - continuous) / 360.0 + 1e-12);
    EXPECT_NEAR(*m.PhaseMarginDeg, continuous + 360.0 * std::max(0.0, turns), 1e-7 * std::max(1.0, turns));
    EXPECT_GT(*m.PhaseMarginDeg, -180.0);
    EXPECT_LE(*m.PhaseMarginDeg, 180.0);
    EXPECT_NEAR(*m.GainMargin, Pi / (2.0 * c.Tt * wc), 1e-9 * Pi / (2.0 * c.Tt * wc));
    EXPECT_NEAR(*m.PhaseCrossover, Pi / (2.0 * c.Tt), 1e-9 / c.Tt);
    EXPECT_NEAR(*m.DelayMargin, Pi / (2.0 * wc) - c.Tt, 1e-9 * Pi / (2.0 * wc));
    // Stable exactly while the gain margin exceeds 1.
    EXPECT_EQ(m.Stable(), wc * c.Tt < Pi / 2.0);
}

INSTANTIATE_TEST_SUITE_P(Gains, PControlOfIntegratorWithDeadTime,
                         ::testing::Values(TIntegratorCase{0.5, 1.0, 0.84}, TIntegratorCase{2.0, 0.1, 1.5},
                                           TIntegratorCase{0.01, 20.0, 2.0}, TIntegratorCase{1.0, 1.0, 1.2},
                                           TIntegratorCase{1.0, 1.0, 1.6}, TIntegratorCase{1.0, 2.0, 3.0},
                                           // 159 turns behind at the crossover: −57206° continuous.
                                           TIntegratorCase{1.0, 100.0, 10.0}));

// Until the dead time has passed twice, y(t) = KIS·KR·(t − Tt) after Tt and 0 before:
// the delay line and the hold between its samples reproduce this ramp exactly.
TEST(DeadTime, FirstRampOfTheIntegratorIsExact) {
    const TProcessModel process{TProcessModelKind::Integrating, 0.5, 0.0, 0, 1.5};
    const TLoopCheck check = CheckLoop(process, ControllerOf(ctP, 0.8, 0.0, 0.0, 10.0));
    const TLoopResponse& r = check.Simulation.SetPoint;
    for (std::size_t i = 0; i < r.Time.size() && r.Time[i] <= 3.0; ++i) {
        const double t = r.Time[i];
        EXPECT_NEAR(r.Output[i], t <= 1.5 ? 0.0 : 0.5 * 0.8 * (t - 1.5), 1e-12) << "t = " << t;
    }
}

// Beyond the limit the loop is named unstable: no time figures, margins still given, and
// the responses stop where they run away instead of being cut off as if settled.
TEST(Unstable, HasMarginsButNoTimeFigures) {
    const TProcessModel process{TProcessModelKind::PT1Tt, 2.0, 10.0, 1, 2.0};
    const TLoopCheck check = CheckLoop(process, ControllerOf(ctPI, 6.0, 4.0, 0.0, 10.0));
    const TLoopFigures& f = check.Figures;
    EXPECT_FALSE(f.Stable);
    EXPECT_GT(f.Margins.UnstablePoles, 0);
    ASSERT_TRUE(f.Margins.GainMargin && f.Margins.PhaseMarginDeg);
    EXPECT_LT(*f.Margins.GainMargin, 1.0);
    EXPECT_LT(*f.Margins.PhaseMarginDeg, 0.0);
    for (const auto& figure : {f.OvershootPercent, f.RiseTime, f.SettlingTime2, f.SettlingTime5, f.RemainingError,
                               f.IaeSetPoint, f.IaeDisturbance, f.PeakDisturbance})
        EXPECT_FALSE(figure.has_value());
    const TLoopResponse& r = check.Simulation.SetPoint;
    double late = 0.0;
    for (std::size_t i = r.Output.size() / 2; i < r.Output.size(); ++i)
        late = std::max(late, std::fabs(r.Output[i] - 1.0));
    EXPECT_GT(late, 1.0);
}

// A PI controller on an integrating process with the rules' TN = 10000 has no integral
// action: its loop has one pole at s = 0, the disturbance leaves 1/KR.
TEST(NoIntegralAction, TenThousandMeansNone) {
    const TController c = ControllerOf(ctPI, 0.6, NoIntegralActionTN, 0.0, 10.0);
    EXPECT_FALSE(c.Integral);
    const TProcessModel process{TProcessModelKind::Integrating, 0.5, 0.0, 0, 1.0};
    const TLoopCheck check = CheckLoop(process, c);
    ASSERT_TRUE(check.Figures.Stable);
    EXPECT_NEAR(check.Simulation.Disturbance.Output.back(), 1.0 / 0.6, 1e-3);
    EXPECT_DOUBLE_EQ(*check.Figures.RemainingError, 0.0);
}

} // namespace
} // namespace loopsmith
