#include "analysis/kernel/ZXMatOp.h"

#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <limits>

namespace zx {
namespace {

constexpr long double Untouched = 42.0L;

TMatrix Filled(long double value) {
    TMatrix M;
    for (auto& row : M.Items)
        for (auto& item : row) item = value;
    return M;
}

TEST(ZXMatOp, ProductOfRectangularBlocks) {
    TMatrix X = Filled(Untouched);
    TMatrix Y = Filled(Untouched);
    // X = [1 2 3; 4 5 6], Y = [7 8; 9 10; 11 12]
    long double x[2][3] = {{1, 2, 3}, {4, 5, 6}};
    long double y[3][2] = {{7, 8}, {9, 10}, {11, 12}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) X(i, k) = x[i - 1][k - 1];
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 2; ++j) Y(k, j) = y[k - 1][j - 1];
    TMatrix Z = Filled(Untouched);
    MatMul(X, Y, 2, 3, 2, Z);
    EXPECT_EQ(Z(1, 1), 58.0L);
    EXPECT_EQ(Z(1, 2), 64.0L);
    EXPECT_EQ(Z(2, 1), 139.0L);
    EXPECT_EQ(Z(2, 2), 154.0L);
    EXPECT_EQ(Z(1, 3), Untouched);
    EXPECT_EQ(Z(3, 1), Untouched);
}

TEST(ZXMatOp, ResultMayNameAnInput) {
    TMatrix A = Filled(0);
    A(1, 1) = 1;
    A(1, 2) = 2;
    A(2, 1) = 3;
    A(2, 2) = 4;
    TMatrix B = A;
    MatMul(B, B, 2, 2, 2, B); // A² = [7 10; 15 22]
    EXPECT_EQ(B(1, 1), 7.0L);
    EXPECT_EQ(B(1, 2), 10.0L);
    EXPECT_EQ(B(2, 1), 15.0L);
    EXPECT_EQ(B(2, 2), 22.0L);

    TVector v{};
    v[1] = 1;
    v[2] = -1;
    MatVec(A, v, 2, v); // (1 − 2, 3 − 4)
    EXPECT_EQ(v[1], -1.0L);
    EXPECT_EQ(v[2], -1.0L);

    MatAdd(A, A, 2, 2, A);
    EXPECT_EQ(A(2, 2), 8.0L);
    VecAdd(v, v, 2, v);
    EXPECT_EQ(v[2], -2.0L);
}

TEST(ZXMatOp, ScalingDotProductAndOneNorm) {
    TMatrix M = Filled(Untouched);
    M(1, 1) = 1;
    M(1, 2) = -4;
    M(2, 1) = 2;
    M(2, 2) = 3;
    EXPECT_EQ(MatNorm1(M, 2, 2), 7.0L); // column sums 3 and 7
    MatScale(M, 2, 2, -0.5L);
    EXPECT_EQ(M(1, 2), 2.0L);
    EXPECT_EQ(M(2, 1), -1.0L);
    EXPECT_EQ(M(3, 3), Untouched);
    EXPECT_EQ(MatNorm1(Filled(0), 3, 3), 0.0L);

    TVector c{};
    TVector x{};
    c[1] = 1;
    c[2] = 2;
    c[3] = 3;
    x[1] = 4;
    x[2] = 5;
    x[3] = 6;
    x[0] = Untouched;
    EXPECT_EQ(DotProduct(c, x, 3), 32.0L);
    VecScale(x, 3, 2.0L);
    EXPECT_EQ(x[3], 12.0L);
    EXPECT_EQ(x[0], Untouched); // state vectors start at index 1
}

TEST(ZXMatOp, BalancedMatrixIsLeftAsItIs) {
    TMatrix A = Filled(0);
    A(1, 1) = 1;
    A(1, 2) = 2;
    A(2, 1) = 2;
    A(2, 2) = 1;
    const TMatrix before = A;
    TVector d{};
    Balance(A, 2, d);
    EXPECT_EQ(d[1], 1.0L);
    EXPECT_EQ(d[2], 1.0L);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(A(i, j), before(i, j));
}

TEST(ZXMatOp, BalanceScalesByPowersOfTwoAndUnbalanceRestores) {
    TMatrix A = Filled(0);
    A(1, 1) = 1;
    A(1, 2) = 100;
    A(2, 1) = 0.01L;
    A(2, 2) = 1;
    const TMatrix before = A;
    TVector d{};
    Balance(A, 2, d);
    // Index 1: column sum 0.01 against row sum 100; the factor doubles while 4^k·0.01 < 50,
    // up to 128. Index 2 and a second sweep change nothing.
    EXPECT_EQ(d[1], 128.0L);
    EXPECT_EQ(d[2], 1.0L);
    EXPECT_EQ(A(1, 2), 100.0L / 128);
    EXPECT_EQ(A(2, 1), 0.01L * 128);
    EXPECT_EQ(A(1, 1), 1.0L);
    Unbalance(A, 2, d);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(A(i, j), before(i, j));
}

TEST(ZXMatOp, InfiniteEntryFaultsInsteadOfScalingForever) {
    TMatrix A = Filled(0);
    A(1, 2) = std::numeric_limits<long double>::infinity();
    A(2, 1) = 1;
    TVector d{};
    EXPECT_THROW(Balance(A, 2, d), EOverflow);
}

} // namespace
} // namespace zx
