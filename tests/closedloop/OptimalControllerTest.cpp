// The bounded optimum against a brute-force search: on a grid of KR (and TV for the PID),
// the largest KI whose loop keeps Ms ≤ Ms_max, Ms taken as the maximum of 1/|1 + L| over a
// frequency grid twice as fine as the optimiser's. The optimum must reach the best KI
// of the grid and its Ms must sit at the bound.
#include "closedloop/OptimalController.h"

#include "closedloop/ClosedLoopFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

using K = TProcessModelKind;

// Maximum sensitivity by its definition, on a dense grid.
double DenseMs(const TProcessModel& p, const TController& c) {
    double slowest = std::max({p.Lag, p.SecondLag, p.DeadTime, p.IsIntegrating() ? 1.0 / p.Gain : 0.0});
    double fastest = HUGE_VAL;
    for (double t : {p.IsIntegrating() ? 0.0 : p.Lag, p.SecondLag, p.DeadTime})
        if (t > 0.0) fastest = std::min(fastest, t);
    double ms = 0.0;
    for (double w = 1.0e-3 / slowest; w < 1.0e2 / fastest; w *= 1.005)
        ms = std::max(ms, 1.0 / std::abs(1.0 + OpenLoopResponse(p, c, w)));
    return ms;
}

// The largest KI of a stable loop with Ms ≤ msMax and TV ≤ TN for KR and TV: KI walks up from
// nearly 0 in steps of 15 % until the bound breaks, then bisection; 0 when the smallest KI
// already breaks it. An unstable loop may keep its Nyquist curve far from −1, so stability
// is the Nyquist count of the closed-loop check.
double BruteIntegralGain(const TProcessModel& p, double KR, double TV, double msMax, double slowest) {
    auto ms = [&](double KI) {
        const TController c = ControllerOf(TV > 0.0 ? ctPID : ctPI, KR, KR / KI, TV, DefaultDerivativeFilter);
        return LoopMargins(p, c).Stable() ? DenseMs(p, c) : HUGE_VAL;
    };
    double lo = 1.0e-3 * KR / slowest;
    if (ms(lo) > msMax) return 0.0;
    double hi = lo;
    while (ms(hi) <= msMax && hi < 1.0e6) {
        lo = hi;
        hi *= 1.15;
    }
    for (int i = 0; i < 14; ++i) ((ms(0.5 * (lo + hi)) <= msMax) ? lo : hi) = 0.5 * (lo + hi);
    return TV > 0.0 ? std::min(lo, KR / TV) : lo;
}

struct TOptimumCase {
    const char* Name;
    TProcessModel Model;
    double MsMax;
    double KRLimit; // the brute force searches KR up to here
};

const TOptimumCase Cases[] = {
    {"heater", {K::PT1Tt, 0.69, 148.0, 1, 16.0}, 1.4, 12.0},
    {"balanced", {K::PT1Tt, 2.0, 10.0, 1, 5.0}, 1.4, 1.5},
    {"four lags", {K::PTn, 1.0, 1.0, 4, 0.0}, 1.6, 2.0},
    {"integrator", {K::Integrating, 0.05, 0.0, 0, 3.0}, 1.4, 8.0},
    {"two lags", {K::PT1Tt, 1.5, 20.0, 1, 2.0, 4.0}, 2.0, 6.0},
    // Dead time four times the lag: the PID's high-frequency gain meets the dead time's turns.
    {"dead time dominant", {K::PT1Tt, 2.0, 5.0, 1, 20.0}, 1.4, 0.6},
};

class BoundedOptimum : public ::testing::TestWithParam<TOptimumCase> {};

TEST_P(BoundedOptimum, PIReachesTheBestOfTheGridWithMsAtItsBound) {
    const TOptimumCase& c = GetParam();
    const TOptimalController optimum = OptimalController(c.Model, ctPI, {c.MsMax, {}});
    ASSERT_TRUE(optimum.Found()) << optimum.Reason;
    double brute = 0.0;
    const double slowest = std::max({c.Model.Lag, c.Model.SecondLag, c.Model.DeadTime});
    for (int i = 1; i <= 30; ++i)
        brute = std::max(brute, BruteIntegralGain(c.Model, c.KRLimit * i / 30.0, 0.0, c.MsMax, slowest));
    EXPECT_GE(optimum.IntegralGain, 0.995 * brute);
    EXPECT_LE(optimum.IntegralGain, 1.01 * brute) << "the grid should come within a percent of the optimum";
    EXPECT_DOUBLE_EQ(optimum.IntegralGain, optimum.Controller.KR / optimum.Controller.TN);
    // The bound is active: Ms within 1 % below it, by the check's margins and by definition.
    const TLoopMargins margins = LoopMargins(c.Model, optimum.Controller);
    EXPECT_TRUE(margins.Stable());
    EXPECT_LE(margins.Ms, c.MsMax * (1.0 + 1e-9));
    EXPECT_GE(margins.Ms, 0.99 * c.MsMax);
    EXPECT_NEAR(optimum.Ms, margins.Ms, 1e-12);
    EXPECT_NEAR(DenseMs(c.Model, optimum.Controller), c.MsMax, 0.01 * c.MsMax);
}

TEST_P(BoundedOptimum, PIDReachesTheBestOfTheGridAndBeatsThePI) {
    const TOptimumCase& c = GetParam();
    const TOptimalController pid = OptimalController(c.Model, ctPID, {c.MsMax, {}});
    const TOptimalController pi = OptimalController(c.Model, ctPI, {c.MsMax, {}});
    ASSERT_TRUE(pid.Found()) << pid.Reason;
    EXPECT_GE(pid.IntegralGain, pi.IntegralGain);
    const double slowest = std::max({c.Model.Lag, c.Model.SecondLag, c.Model.DeadTime});
    double brute = 0.0;
    for (int t = 0; t < 8; ++t) {
        const double TV = slowest * std::pow(10.0, -2.0 + 2.3 * t / 7.0);
        for (int i = 1; i <= 12; ++i)
            brute = std::max(brute, BruteIntegralGain(c.Model, 2.5 * c.KRLimit * i / 12.0, TV, c.MsMax, slowest));
    }
    EXPECT_GE(pid.IntegralGain, 0.995 * brute);
    const TLoopMargins margins = LoopMargins(c.Model, pid.Controller);
    EXPECT_TRUE(margins.Stable());
    EXPECT_LE(margins.Ms, c.MsMax * (1.0 + 1e-9));
    EXPECT_GE(margins.Ms, 0.99 * c.MsMax);
}

INSTANTIATE_TEST_SUITE_P(Models, BoundedOptimum, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// A bound on KR·(1 + N) holds the PID's gain at it and costs integral gain; a looser Ms
// bound gives more.
TEST(BoundedOptimumChoices, HighFrequencyGainAndMsBoundActAsTheySay) {
    const TProcessModel heater{K::PT1Tt, 0.69, 148.0, 1, 16.0};
    const TOptimalController free = OptimalController(heater, ctPID);
    ASSERT_TRUE(free.Found()) << free.Reason;
    // A bound that the PID still beats the PI under (the PI's own high-frequency gain is KR).
    const double bound = 0.6 * free.Controller.KR * (1.0 + DefaultDerivativeFilter);
    const TOptimalController held = OptimalController(heater, ctPID, {DefaultMsMax, bound});
    ASSERT_TRUE(held.Found()) << held.Reason;
    EXPECT_TRUE(held.HighFrequencyGainActive);
    EXPECT_FALSE(free.HighFrequencyGainActive);
    EXPECT_NEAR(held.Controller.KR * (1.0 + held.Controller.N), bound, 1e-6 * bound);
    EXPECT_LT(held.IntegralGain, free.IntegralGain);
    double previous = 0.0;
    for (double msMax : {1.2, 1.4, 1.7, 2.0}) {
        const TOptimalController pi = OptimalController(heater, ctPI, {msMax, {}});
        ASSERT_TRUE(pi.Found()) << msMax;
        EXPECT_GT(pi.IntegralGain, previous) << msMax;
        previous = pi.IntegralGain;
    }
}

// A dead time a hundred times the lag: above a few 1/Tt the dead time turns L faster than
// the grid's points, and the PID's gain there must still keep the curve off −1. The PI is
// always a candidate of the PID, so the PID's optimum exists and is no worse.
TEST(BoundedOptimumChoices, DeadTimeFarBeyondTheLag) {
    const TProcessModel model{K::PT1Tt, 2.0, 1.0, 1, 100.0};
    const TOptimalController pi = OptimalController(model, ctPI);
    const TOptimalController pid = OptimalController(model, ctPID);
    ASSERT_TRUE(pi.Found()) << pi.Reason;
    ASSERT_TRUE(pid.Found()) << pid.Reason;
    EXPECT_GE(pid.IntegralGain, pi.IntegralGain);
    for (const TOptimalController* optimum : {&pi, &pid}) {
        const TLoopMargins margins = LoopMargins(model, optimum->Controller);
        EXPECT_TRUE(margins.Stable());
        EXPECT_GE(margins.Ms, 0.99 * DefaultMsMax);
        EXPECT_LE(margins.Ms, DefaultMsMax * (1.0 + 1e-9));
    }
}

TEST(BoundedOptimumChoices, RefusalsSayWhy) {
    const TProcessModel heater{K::PT1Tt, 0.69, 148.0, 1, 16.0};
    EXPECT_EQ(OptimalController(heater, ctPI, {1.1, {}}).Reason, "Ms-Schranke muss zwischen 1.2 und 2 liegen");
    EXPECT_EQ(OptimalController(heater, ctPI, {2.5, {}}).Reason, "Ms-Schranke muss zwischen 1.2 und 2 liegen");
    EXPECT_EQ(OptimalController(heater, ctPI, {std::nan(""), {}}).Reason, "Ms-Schranke muss zwischen 1.2 und 2 liegen");
    EXPECT_EQ(OptimalController(heater, ctPD).Reason, "Optimum nur für PI und PID");
    EXPECT_EQ(OptimalController(heater, ctPID, {1.4, 0.0}).Reason, "Schranke für KR·(1 + N) muss positiv sein");
    EXPECT_EQ(OptimalController({K::PT1Tt, 0.0, 148.0, 1, 16.0}, ctPI).Reason, "Modell unvollständig");
    // One lag without dead time: any PI keeps Ms small, there is no optimum.
    EXPECT_EQ(OptimalController({K::PT1Tt, 1.0, 10.0, 1, 0.0}, ctPI).Reason,
              "Ms begrenzt den Regler nicht (Modell ohne Totzeit)");
}

} // namespace
} // namespace loopsmith
