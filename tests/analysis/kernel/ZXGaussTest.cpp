#include "analysis/kernel/ZXGauss.h"

#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace zx {
namespace {

constexpr long double Untouched = 42.0L;

struct GaussRun {
    TGaussVector x;
    long double determinant = Untouched;
    long double normalised = Untouched;
    bool singular = false;
};

GaussRun Solve(const TGaussMatrix& A, const TGaussVector& b, int n) {
    GaussRun run;
    run.x.fill(Untouched);
    Gauss(A, b, n, run.x, run.determinant, run.normalised, run.singular);
    return run;
}

TEST(ZXGauss, ZeroTopPivotSwapsRowsAndNegatesTheDeterminant) {
    TGaussMatrix A{};
    A(1, 1) = 0;
    A(1, 2) = 2;
    A(2, 1) = 3;
    A(2, 2) = 1;
    TGaussVector b{};
    b[1] = 4;
    b[2] = 5;
    const GaussRun run = Solve(A, b, 2);
    EXPECT_FALSE(run.singular);
    // det = 0·1 − 2·3; after the swap the pivots are 3 and 2, the sign −1.
    EXPECT_EQ(run.determinant, -6.0L);
    EXPECT_NEAR(static_cast<double>(run.normalised), 6.0 / (2.0 * std::sqrt(10.0)), 1e-15);
    EXPECT_EQ(run.x[1], 1.0L);
    EXPECT_EQ(run.x[2], 2.0L);
}

TEST(ZXGauss, EqualPivotMagnitudesKeepTheUpperRow) {
    const long double a = 1.0L / 7, c = 0.1L, bb = 1.0L / 11, d = 0.7L;
    TGaussMatrix A{};
    A(1, 1) = 1;
    A(1, 2) = a;
    A(2, 1) = -1;
    A(2, 2) = bb;
    TGaussVector b{};
    b[1] = c;
    b[2] = d;
    const GaussRun run = Solve(A, b, 2);

    // Elimination with row 1 as pivot (factor −1), then back substitution.
    const long double x2 = (d + c) / (bb + a);
    const long double withUpperPivot = c - a * x2;
    const long double withLowerPivot = -(d - bb * x2);
    ASSERT_NE(withUpperPivot, withLowerPivot) << "the case must tell the two pivots apart";
    EXPECT_EQ(run.x[2], x2);
    EXPECT_EQ(run.x[1], withUpperPivot);
    EXPECT_EQ(run.determinant, bb + a);
}

TEST(ZXGauss, ZeroColumnIsSingularAndLeavesTheSolution) {
    TGaussMatrix A{};
    A(1, 1) = 0;
    A(1, 2) = 1;
    A(2, 1) = 0;
    A(2, 2) = 2;
    TGaussVector b{};
    b[1] = 1;
    b[2] = 1;
    const GaussRun run = Solve(A, b, 2);
    EXPECT_TRUE(run.singular);
    EXPECT_EQ(run.determinant, 0.0L);
    EXPECT_EQ(run.normalised, 2.0L); // the product of the row norms 1 and 2
    EXPECT_EQ(run.x[1], Untouched);
    EXPECT_EQ(run.x[2], Untouched);
}

TEST(ZXGauss, NoUnknownsIsSingularAndWritesNothingElse) {
    const GaussRun run = Solve(TGaussMatrix{}, TGaussVector{}, 0);
    EXPECT_TRUE(run.singular);
    EXPECT_EQ(run.determinant, Untouched);
    EXPECT_EQ(run.normalised, Untouched);
}

TEST(ZXGauss, OrthogonalRowsHaveNormalisedDeterminantOne) {
    TGaussMatrix A{};
    A(1, 1) = 2;
    A(2, 2) = -3;
    A(3, 3) = 4;
    TGaussVector b{};
    b[1] = 2;
    b[2] = 3;
    b[3] = 2;
    const GaussRun run = Solve(A, b, 3);
    EXPECT_EQ(run.determinant, -24.0L);
    EXPECT_EQ(run.normalised, 1.0L);
    EXPECT_EQ(run.x[1], 1.0L);
    EXPECT_EQ(run.x[2], -1.0L);
    EXPECT_EQ(run.x[3], 0.5L);
}

TEST(ZXGauss, WorksOnlyOnTheActiveBlock) {
    TGaussMatrix A{};
    A(1, 1) = 4;
    A(1, 2) = 1;
    A(1, 3) = 99;
    A(2, 1) = 1;
    A(2, 2) = 3;
    A(3, 3) = 0; // row and column 3 lie outside n = 2
    TGaussVector b{};
    b[1] = 9;
    b[2] = 7;
    b[3] = 1;
    const GaussRun run = Solve(A, b, 2);
    EXPECT_FALSE(run.singular);
    EXPECT_NEAR(static_cast<double>(run.x[1]), 20.0 / 11.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(run.x[2]), 19.0 / 11.0, 1e-15);
    EXPECT_EQ(run.x[3], Untouched);
}

TEST(ZXGauss, NaNEntryIsAnInvalidOperation) {
    TGaussMatrix A{};
    A(1, 1) = 1;
    A(2, 2) = std::numeric_limits<long double>::quiet_NaN();
    TGaussVector b{};
    TGaussVector x{};
    long double det = 0, normalised = 0;
    bool singular = false;
    EXPECT_THROW(Gauss(A, b, 2, x, det, normalised, singular), EInvalidOp);
}

} // namespace
} // namespace zx
