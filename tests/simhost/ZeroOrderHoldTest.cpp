// Matrix exponential and zero-order hold against their closed forms.
#include "simhost/ZeroOrderHold.h"

#include <gtest/gtest.h>

#include <cmath>

namespace simhost {
namespace {

TEST(ZeroOrderHold, ExponentialOfARotationIsCosineAndSine) {
    for (long double t : {0.1L, 1.0L, 7.5L, 40.0L}) {
        const std::vector<long double> e = MatrixExponential({0.0L, t, -t, 0.0L}, 2);
        EXPECT_NEAR(e[0], std::cos(t), 1e-15L) << t;
        EXPECT_NEAR(e[1], std::sin(t), 1e-15L) << t;
        EXPECT_NEAR(e[2], -std::sin(t), 1e-15L) << t;
        EXPECT_NEAR(e[3], std::cos(t), 1e-15L) << t;
    }
}

TEST(ZeroOrderHold, ExponentialOfANilpotentMatrixIsItsShortSeries) {
    // N^3 = 0 for the shift N, so e^N = I + N + N^2/2.
    const std::vector<long double> e = MatrixExponential({0, 1, 0, 0, 0, 1, 0, 0, 0}, 3);
    const std::vector<long double> expected = {1, 1, 0.5L, 0, 1, 1, 0, 0, 1};
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_NEAR(e[i], expected[i], 1e-18L) << i;
}

TEST(ZeroOrderHold, FirstOrderLagGivesTheTextbookCoefficients) {
    // 1/(1 + T s): Ad = e^(-h/T), Bd = (1 - e^(-h/T)) in the canonical form x' = -x/T + u, y = x/T.
    const long double T = 2.0L;
    const long double h = 0.1L;
    const TDiscreteProcess d = DiscretiseZeroOrderHold(ToControllableCanonical({{1.0L}, {T, 1.0L}}), h);
    ASSERT_EQ(d.Order, 1);
    EXPECT_NEAR(d.Ad[0], std::exp(-h / T), 1e-18L);
    EXPECT_NEAR(d.Bd[0] * d.C[0], 1.0L - std::exp(-h / T), 1e-18L);
    EXPECT_EQ(d.D, 0.0L);
}

TEST(ZeroOrderHold, IntegratorIntegratesTheHeldInput) {
    const TDiscreteProcess d = DiscretiseZeroOrderHold(ToControllableCanonical({{1.0L}, {1.0L, 0.0L}}), 0.25L);
    EXPECT_EQ(d.Ad[0], 1.0L);
    EXPECT_NEAR(d.Bd[0] * d.C[0], 0.25L, 1e-18L);
}

} // namespace
} // namespace simhost
