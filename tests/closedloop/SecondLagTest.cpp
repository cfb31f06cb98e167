// A P-T2-Tt model with two different lags in the loop: the simulation against the closed form
// of P control without dead time, and the same plant written as two equal lags.
#include "closedloop/ClosedLoopFigures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

// KS·KR = K = 0.5 on 1/((1 + 10·s)(1 + 2·s)): the closed loop K/(20·s² + 12·s + 1.5) has the
// real poles s1,2 = (−12 ± √24)/40, so y(t) = y∞·(1 − (s2·e^(s1·t) − s1·e^(s2·t))/(s2 − s1)).
TEST(SecondLag, PControlFollowsTheClosedForm) {
    const TProcessModel process{TProcessModelKind::PT1Tt, 2.0, 10.0, 1, 0.0, 2.0};
    const TLoopCheck check = CheckLoop(process, ControllerOf(ctP, 0.25, 0.0, 0.0, 10.0));
    ASSERT_TRUE(check.Figures.Stable);
    const double s1 = (-12.0 + std::sqrt(24.0)) / 40.0, s2 = (-12.0 - std::sqrt(24.0)) / 40.0;
    const double final = 0.5 / 1.5;
    const TLoopResponse& r = check.Simulation.SetPoint;
    ASSERT_GT(r.Time.size(), 100u);
    for (std::size_t i = 0; i < r.Time.size(); i += 37) {
        const double t = r.Time[i];
        const double exact = final * (1.0 - (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s2 - s1));
        ASSERT_NEAR(r.Output[i], exact, 1e-9) << "t = " << t;
    }
    // The phase of two lags and a dead time: −atan(10·ω) − atan(2·ω) − ω·Tt.
    const TProcessModel delayed{TProcessModelKind::PT1Tt, 2.0, 10.0, 1, 3.0, 2.0};
    const TController p = ControllerOf(ctP, 0.25, 0.0, 0.0, 10.0);
    EXPECT_NEAR(OpenLoopPhase(delayed, p, 0.3), -std::atan(3.0) - std::atan(0.6) - 0.9, 1e-12);
    EXPECT_NEAR(std::abs(OpenLoopResponse(delayed, p, 0.3)), 0.5 / std::sqrt(10.0 * 1.36), 1e-12);
}

// A second lag equal to the first is the PTn model of order 2: same figures, same margins.
TEST(SecondLag, EqualLagsAreTheSecondOrderChain) {
    const TController pi = ControllerOf(ctPI, 1.2, 9.0, 0.0, 10.0);
    const TLoopCheck two = CheckLoop({TProcessModelKind::PT1Tt, 1.5, 4.0, 1, 1.0, 4.0}, pi);
    const TLoopCheck chain = CheckLoop({TProcessModelKind::PTn, 1.5, 4.0, 2, 1.0}, pi);
    ASSERT_TRUE(two.Figures.Stable && chain.Figures.Stable);
    EXPECT_NEAR(two.Figures.Margins.Ms, chain.Figures.Margins.Ms, 1e-9);
    EXPECT_NEAR(*two.Figures.Margins.PhaseMarginDeg, *chain.Figures.Margins.PhaseMarginDeg, 1e-6);
    EXPECT_NEAR(*two.Figures.IaeDisturbance, *chain.Figures.IaeDisturbance, 1e-6 * *chain.Figures.IaeDisturbance);
    EXPECT_NEAR(*two.Figures.OvershootPercent, *chain.Figures.OvershootPercent, 1e-6);
}

} // namespace
} // namespace loopsmith
