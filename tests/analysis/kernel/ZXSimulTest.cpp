#include "analysis/kernel/ZXSimul.h"

#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <cmath>

namespace zx {
namespace {

TEST(ZXSimul, FirstOrderWithFeedThroughHasTheOneByOneForm) {
    struct Case {
        long double b0, b1, a0, a1;
        long double A, c, d;
    };
    // (b0 + b1·s)/(a0 + a1·s): divided by a1 first, then A = −a0, c = b0 − b1·a0, d = b1.
    const Case cases[] = {
        {3, 2, 4, 1, -4, -5, 2},
        {3, 2, 4, 2, -2, -0.5L, 1},
    };
    for (const Case& k : cases) {
        TVector b{}, a{};
        b[0] = k.b0;
        b[1] = k.b1;
        a[0] = k.a0;
        a[1] = k.a1;
        TMatrix A{};
        TVector bv{}, c{};
        long double d = 0;
        TransferToStateSpace(b, 1, a, 1, A, bv, c, d);
        EXPECT_EQ(A(1, 1), k.A);
        EXPECT_EQ(bv[1], 1.0L);
        EXPECT_EQ(c[1], k.c);
        EXPECT_EQ(d, k.d);
    }
}

TEST(ZXSimul, ThirdOrderIsTheControllableCanonicalForm) {
    TVector b{}, a{};
    b[0] = 5;
    b[1] = 6;
    a[0] = 1;
    a[1] = 2;
    a[2] = 3;
    a[3] = 1;
    TMatrix A{};
    TVector bv{}, c{};
    long double d = -1;
    TransferToStateSpace(b, 1, a, 3, A, bv, c, d);
    const long double expected[3][3] = {{0, 1, 0}, {0, 0, 1}, {-1, -2, -3}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(A(i, j), expected[i - 1][j - 1]) << i << "," << j;
    EXPECT_EQ(bv[1], 0.0L);
    EXPECT_EQ(bv[2], 0.0L);
    EXPECT_EQ(bv[3], 1.0L);
    EXPECT_EQ(c[1], 5.0L);
    EXPECT_EQ(c[2], 6.0L);
    EXPECT_EQ(c[3], 0.0L);
    EXPECT_EQ(d, 0.0L);
}

TEST(ZXSimul, ZeroLeadingCoefficientFaults) {
    TVector b{}, a{};
    b[0] = 1;
    a[0] = 1;
    a[1] = 0;
    TMatrix A{};
    TVector bv{}, c{};
    long double d = 0;
    EXPECT_THROW(TransferToStateSpace(b, 0, a, 1, A, bv, c, d), EZeroDivide);
}

// The series stops once its remainder estimate is below the tolerance 1e−10; the estimate
// is in units of the halved step and the doublings carry the error on, so the results hold
// to a few tolerances, far below single precision.
constexpr double DiscretisationAccuracy = 1e-9;

TEST(ZXSimul, OneByOneDiscretisationMatchesTheClosedForm) {
    // A = (−a): Phi = e^(−a·T), Gamma = (1 − e^(−a·T))/a.
    const long double cases[][2] = {{0.5L, 0.1L}, {2, 0.5L}, {3, 1}, {-1, 0.3L}, {40, 0.25L}};
    for (const auto& k : cases) {
        const long double a = k[0], T = k[1];
        TMatrix A{};
        A(1, 1) = -a;
        TMatrix Phi{}, Gamma{}, work{};
        TVector d{};
        Discretize(A, 1, T, 1e-10L, 20, Phi, Gamma, work, d);
        const long double phi = std::exp(-a * T);
        EXPECT_NEAR(static_cast<double>(Phi(1, 1)), static_cast<double>(phi), DiscretisationAccuracy);
        EXPECT_NEAR(static_cast<double>(Gamma(1, 1)), static_cast<double>((1 - phi) / a), DiscretisationAccuracy);
        EXPECT_EQ(A(1, 1), -a);
    }
}

TEST(ZXSimul, NormTimesStepOfThreeHalvesTwiceAndDoublesTwice) {
    // ‖A‖·T = 3 → α = 1.5, 0.75: h = T/4. With no series terms beyond h itself,
    // Gamma(h) = h and each doubling is Gamma := 2·Gamma + A·Gamma², all exact in binary:
    // 0.25 → 0.3125 → 0.33203125, Phi = 1 − 3·0.33203125.
    TMatrix A{};
    A(1, 1) = -3;
    TMatrix Phi{}, Gamma{}, work{};
    TVector d{};
    Discretize(A, 1, 1.0L, 1e-10L, 0, Phi, Gamma, work, d);
    EXPECT_EQ(Gamma(1, 1), 0.33203125L);
    EXPECT_EQ(Phi(1, 1), 0.00390625L);
}

TEST(ZXSimul, TwoByTwoDiscretisationMatchesTheMatrixExponential) {
    // A = [0 1; −2 −3] has the eigenvalues −1 and −2.
    TMatrix A{};
    A(1, 2) = 1;
    A(2, 1) = -2;
    A(2, 2) = -3;
    const TMatrix before = A;
    const long double T = 0.7L;
    TMatrix Phi{}, Gamma{}, work{};
    TVector d{};
    Discretize(A, 2, T, 1e-10L, 20, Phi, Gamma, work, d);
    const long double e1 = std::exp(-T), e2 = std::exp(-2 * T);
    const long double phi[2][2] = {{2 * e1 - e2, e1 - e2}, {-2 * e1 + 2 * e2, -e1 + 2 * e2}};
    // Gamma = A⁻¹·(Phi − I) with A⁻¹ = [−1.5 −0.5; 1 0].
    const long double gamma[2][2] = {
        {-1.5L * (phi[0][0] - 1) - 0.5L * phi[1][0], -1.5L * phi[0][1] - 0.5L * (phi[1][1] - 1)},
        {phi[0][0] - 1, phi[0][1]}};
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            EXPECT_NEAR(static_cast<double>(Phi(i, j)), static_cast<double>(phi[i - 1][j - 1]), DiscretisationAccuracy);
            EXPECT_NEAR(static_cast<double>(Gamma(i, j)), static_cast<double>(gamma[i - 1][j - 1]),
                        DiscretisationAccuracy);
            EXPECT_EQ(A(i, j), before(i, j));
        }
    }
}

TEST(ZXSimul, StepResponseOfTheDiscreteModelIsExactAtTheSamples) {
    // G(s) = (1 + 2s)/(1 + s) = 2 − 1/(1 + s): step response 1 + e^(−t). The output of a
    // step belongs to the updated state and includes the feed-through of the same input.
    TVector b{}, a{};
    b[0] = 1;
    b[1] = 2;
    a[0] = 1;
    a[1] = 1;
    TMatrix A{};
    TVector bv{}, c{};
    long double d = 0;
    TransferToStateSpace(b, 1, a, 1, A, bv, c, d);
    const long double T = 0.1L;
    TMatrix Phi{}, Gamma{};
    TVector h{};
    DiscretizeInput(A, 1, T, 1e-10L, 20, bv, Phi, Gamma, h);
    TVector x{};
    for (int k = 1; k <= 30; ++k) {
        long double y = 0;
        SimulationStep(Phi, h, c, d, 1, 1.0L, x, y);
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(1 + std::exp(-k * T)), DiscretisationAccuracy) << k;
    }
}

} // namespace
} // namespace zx
