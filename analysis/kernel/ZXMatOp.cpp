#include "analysis/kernel/ZXMatOp.h"

#include "common/ZXFault.h"

#include <cmath>

namespace zx {

// Element-wise results read each input element before writing the same position, so they
// need no copies when the result names an input; the products copy the used blocks.
void MatAdd(const TMatrix& X, const TMatrix& Y, int rows, int columns, TMatrix& Z) {
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) Z(i, j) = X(i, j) + Y(i, j);
}

void MatMul(const TMatrix& X, const TMatrix& Y, int rows, int inner, int columns, TMatrix& Z) {
    TMatrix left;
    TMatrix right;
    for (int i = 1; i <= rows; ++i)
        for (int k = 1; k <= inner; ++k) left(i, k) = X(i, k);
    for (int k = 1; k <= inner; ++k)
        for (int j = 1; j <= columns; ++j) right(k, j) = Y(k, j);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            long double sum = 0.0L;
            for (int k = 1; k <= inner; ++k) sum += left(i, k) * right(k, j);
            Z(i, j) = sum;
        }
    }
}

void MatScale(TMatrix& M, int rows, int columns, long double s) {
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) M(i, j) *= s;
}

void MatVec(const TMatrix& M, const TVector& v, int n, TVector& w) {
    long double source[MaxStateOrder + 1];
    for (int j = 1; j <= n; ++j) source[j] = v[j];
    for (int i = 1; i <= n; ++i) {
        long double sum = 0.0L;
        for (int j = 1; j <= n; ++j) sum += M(i, j) * source[j];
        w[i] = sum;
    }
}

void VecAdd(const TVector& x, const TVector& y, int n, TVector& z) {
    for (int i = 1; i <= n; ++i) z[i] = x[i] + y[i];
}

void VecScale(TVector& v, int n, long double s) {
    for (int i = 1; i <= n; ++i) v[i] *= s;
}

long double DotProduct(const TVector& c, const TVector& x, int n) {
    long double sum = 0.0L;
    for (int i = 1; i <= n; ++i) sum += c[i] * x[i];
    return sum;
}

long double MatNorm1(const TMatrix& M, int rows, int columns) {
    long double norm = 0.0L;
    for (int j = 1; j <= columns; ++j) {
        long double sum = 0.0L;
        for (int i = 1; i <= rows; ++i) sum += std::fabs(M(i, j));
        if (sum > norm) norm = sum;
    }
    return norm;
}

void Balance(TMatrix& A, int n, TVector& d) {
    for (int i = 1; i <= n; ++i) d[i] = 1.0L;
    if (n == 1) return;

    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 1; i <= n; ++i) {
            long double c = 0.0L;
            long double r = 0.0L;
            for (int j = 1; j <= n; ++j) {
                if (j == i) continue;
                c += std::fabs(A(j, i));
                r += std::fabs(A(i, j));
            }
            // An infinite value would keep the scaling loops below running for ever.
            c = Checked(c);
            r = Checked(r);
            long double g = r / 2.0L;
            long double f = 1.0L;
            const long double s = c + r;
            while (c < g && c != 0.0L) {
                f *= 2.0L;
                c = Checked(c * 4.0L);
            }
            g = Checked(r * 2.0L);
            while (c >= g && r != 0.0L) {
                f /= 2.0L;
                c /= 4.0L;
            }
            if ((c + r) / f < 0.95L * s) {
                d[i] *= f;
                for (int j = 1; j <= n; ++j) {
                    if (j == i) continue;
                    A(i, j) /= f;
                    A(j, i) *= f;
                }
                changed = true;
            }
        }
    }
}

void Unbalance(TMatrix& M, int n, const TVector& d) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) M(i, j) = d[i] * M(i, j) / d[j];
}

} // namespace zx
