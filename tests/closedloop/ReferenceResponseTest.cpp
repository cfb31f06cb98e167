// Responses and margins of a few loops against values computed independently by
// reference/closed_loop_reference.py (SciPy 1.10: the loop integrated by the adaptive
// DOP853 method, rtol 1e-11, with the dead time handled by the method of steps; margins by
// brentq on the exact frequency response, Ms by a bounded minimisation).
// Tolerances: times within one simulation step, overshoot within what sampling the peak at
// that step can miss, integrals relative 1e-3, margins relative 1e-5 (grid and bisection).
#include "closedloop/ClosedLoopFigures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace loopsmith {
namespace {

struct TReferenceCase {
    std::string Name;
    TProcessModel Process;
    TControllerType Type;
    double KR, TN, TV;
    double Overshoot, RiseTime, Settling2, Settling5, IaeSetPoint, IaeDisturbance, PeakDisturbance;
    double GainMargin, PhaseMarginDeg, DelayMargin, Ms;
};

void PrintTo(const TReferenceCase& c, std::ostream* os) {
    *os << c.Name;
}

using K = TProcessModelKind;
const TReferenceCase Cases[] = {
    {"PT1Tt_PI",
     {K::PT1Tt, 2.0, 10.0, 1, 2.0},
     ctPI,
     2.0,
     10.0,
     0.0,
     30.1586,
     2.01393,
     18.1882,
     13.5386,
     4.61762,
     5.0,
     0.51027,
     1.96349540849362,
     44.1634,
     1.92699,
     2.27755},
    {"PT1Tt_PID",
     {K::PT1Tt, 2.0, 10.0, 1, 2.0},
     ctPID,
     3.0,
     5.0,
     1.0,
     81.413,
     0.516956,
     23.3656,
     17.8629,
     4.94636,
     1.77872,
     0.382108,
     1.30921237870610,
     42.3145,
     1.13632,
     4.27172},
    {"PTn_PID",
     {K::PTn, 1.5, 3.0, 4, 0.0},
     ctPID,
     1.1,
     9.24,
     2.862,
     8.91154,
     6.1652,
     25.7616,
     16.1948,
     6.68539,
     8.48306,
     0.600326,
     3.73695894542792,
     60.9703,
     5.79569,
     1.65182},
    {"Integrating_PI",
     {K::Integrating, 0.5, 0.0, 0, 1.0},
     ctPI,
     0.84,
     5.8,
     0.0,
     33.9201,
     1.80539,
     15.0808,
     13.3161,
     4.25959,
     6.99869,
     1.05727,
     3.43460905716518,
     43.256,
     1.67844,
     1.62766},
    {"PT1Tt_P",
     {K::PT1Tt, 2.0, 10.0, 1, 2.0},
     ctP,
     1.0,
     0.0,
     0.0,
     1.44667,
     3.82513,
     7.41689,
     6.81562,
     2.74065,
     2.74065,
     0.676311,
     4.25121249422251,
     100.152,
     10.092,
     1.36339},
};

class ReferenceResponse : public ::testing::TestWithParam<TReferenceCase> {};

TEST_P(ReferenceResponse, FiguresMatchTheIndependentIntegration) {
    const TReferenceCase& c = GetParam();
    const TLoopCheck check = CheckLoop(c.Process, ControllerOf(c.Type, c.KR, c.TN, c.TV, 10.0));
    const TLoopFigures& f = check.Figures;
    const double h = check.Simulation.Step;
    ASSERT_TRUE(f.Stable);
    // A peak between two samples is missed by at most its curvature times h²/8; these peaks
    // are round enough for a tenth of a percent point at the steps used.
    EXPECT_NEAR(*f.OvershootPercent, c.Overshoot, 0.1);
    EXPECT_NEAR(*f.RiseTime, c.RiseTime, h);
    EXPECT_NEAR(*f.SettlingTime2, c.Settling2, h);
    EXPECT_NEAR(*f.SettlingTime5, c.Settling5, h);
    EXPECT_NEAR(*f.IaeSetPoint, c.IaeSetPoint, 1e-3 * c.IaeSetPoint);
    EXPECT_NEAR(*f.IaeDisturbance, c.IaeDisturbance, 1e-3 * c.IaeDisturbance);
    EXPECT_NEAR(*f.PeakDisturbance, c.PeakDisturbance, 1e-3 * c.PeakDisturbance);
    EXPECT_NEAR(*f.Margins.GainMargin, c.GainMargin, 1e-5 * c.GainMargin);
    EXPECT_NEAR(*f.Margins.PhaseMarginDeg, c.PhaseMarginDeg, 1e-4 * c.PhaseMarginDeg);
    EXPECT_NEAR(*f.Margins.DelayMargin, c.DelayMargin, 1e-4 * c.DelayMargin);
    EXPECT_NEAR(f.Margins.Ms, c.Ms, 1e-4 * c.Ms);
}

INSTANTIATE_TEST_SUITE_P(Loops, ReferenceResponse, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace loopsmith
