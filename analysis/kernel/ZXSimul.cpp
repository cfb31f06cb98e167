#include "analysis/kernel/ZXSimul.h"

#include "analysis/kernel/ZXMatOp.h"
#include "common/ZXFault.h"

namespace zx {

namespace {

void SetScaledIdentity(TMatrix& M, int n, long double s) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) M(i, j) = i == j ? s : 0.0L;
}

// Overflow in the series or the doublings leaves infinities that Phi and Gamma carry on.
void CheckFinite(const TMatrix& M, int n) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) Checked(M(i, j));
}

} // namespace

void TransferToStateSpace(TVector b, int m, TVector a, int n, TMatrix& A, TVector& bv, TVector& c, long double& d) {
    const long double leading = a[n];
    for (int k = 0; k <= m; ++k) b[k] = Div(b[k], leading);
    for (int k = 0; k <= n; ++k) a[k] = Div(a[k], leading);

    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) A(i, j) = 0.0L;
    for (int i = 1; i <= n - 1; ++i) A(i, i + 1) = 1.0L;
    for (int j = 1; j <= n; ++j) A(n, j) = -a[j - 1];

    for (int i = 1; i <= n; ++i) bv[i] = i == n ? 1.0L : 0.0L;

    for (int j = 1; j <= n; ++j) {
        c[j] = j <= m + 1 ? b[j - 1] : 0.0L;
        if (m == n) c[j] -= b[n] * a[j - 1];
    }
    d = m == n ? b[n] : 0.0L;
}

void Discretize(TMatrix& A, int n, long double T, long double tolerance, int termLimit, TMatrix& Phi, TMatrix& Gamma,
                TMatrix& work, TVector& d) {
    Balance(A, n, d);

    long double h = T;
    int halvings = 0;
    long double alpha = Checked(MatNorm1(A, n, n) * T);
    while (alpha >= 1.0L) {
        alpha /= 2.0L;
        h /= 2.0L;
        ++halvings;
    }

    // Gamma(h) = Σ_{k≥1} A^(k−1)·h^k/k!
    TMatrix term;
    TMatrix sum;
    SetScaledIdentity(term, n, h);
    SetScaledIdentity(sum, n, h);
    int k = 1;
    long double remainder = tolerance;
    while (remainder >= tolerance && k <= termLimit) {
        ++k;
        MatMul(A, term, n, n, n, term);
        MatScale(term, n, n, h / k);
        MatAdd(sum, term, n, n, sum);
        const long double kk = k;
        remainder = MatNorm1(term, n, n) * alpha * ((kk + 2.0L) / (kk + 1.0L)) * h / (kk + 1.0L);
    }

    // Gamma(2h) = 2·Gamma(h) + Gamma(h)·A·Gamma(h)
    TMatrix doubled;
    for (int s = 1; s <= halvings; ++s) {
        MatMul(A, sum, n, n, n, work);
        MatMul(sum, work, n, n, n, doubled);
        MatAdd(doubled, sum, n, n, doubled);
        MatAdd(doubled, sum, n, n, sum);
    }

    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) Gamma(i, j) = sum(i, j);
    MatMul(A, Gamma, n, n, n, work);
    SetScaledIdentity(Phi, n, 1.0L);
    MatAdd(Phi, work, n, n, Phi);

    Unbalance(A, n, d);
    Unbalance(Phi, n, d);
    Unbalance(Gamma, n, d);
    CheckFinite(Phi, n);
    CheckFinite(Gamma, n);
}

void DiscretizeInput(TMatrix& A, int n, long double T, long double tolerance, int termLimit, const TVector& bv,
                     TMatrix& Phi, TMatrix& Gamma, TVector& h) {
    TMatrix work;
    TVector d;
    Discretize(A, n, T, tolerance, termLimit, Phi, Gamma, work, d);
    MatVec(Gamma, bv, n, h);
}

} // namespace zx
