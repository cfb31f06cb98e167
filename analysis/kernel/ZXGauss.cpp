#include "analysis/kernel/ZXGauss.h"

#include "common/ZXFault.h"

#include <cmath>
#include <utility>

namespace zx {

namespace {

// Product of the Euclidean row norms (Hadamard's bound of |det A|).
template <int N>
long double RowNormProduct(const TSquareMatrix<N>& A, int n) {
    long double product = 1.0L;
    for (int i = 1; i <= n; ++i) {
        long double squares = 0.0L;
        for (int j = 1; j <= n; ++j) squares += A(i, j) * A(i, j);
        product *= Sqrt(squares);
    }
    return Checked(product);
}

} // namespace

template <int N>
void GaussOf(TSquareMatrix<N> A, std::array<long double, N + 1> b, int n, std::array<long double, N + 1>& x,
             long double& determinant, long double& normalisedDeterminant, bool& singular) {
    singular = (n == 0);
    if (singular) return;

    const long double hadamard = RowNormProduct(A, n);
    long double sign = 1.0L;
    for (int k = 1; k <= n; ++k) {
        int pivotRow = k;
        long double largest = std::fabs(A(k, k));
        for (int p = k + 1; p <= n; ++p) {
            // Strictly greater: of equal magnitudes the upper row stays the pivot.
            if (std::fabs(A(p, k)) > largest) {
                largest = std::fabs(A(p, k));
                pivotRow = p;
            }
        }
        if (!(largest > 0.0L)) {
            singular = true;
            determinant = 0.0L;
            normalisedDeterminant = hadamard;
            return;
        }
        if (pivotRow != k) {
            for (int j = 1; j <= n; ++j) std::swap(A(k, j), A(pivotRow, j));
            std::swap(b[k], b[pivotRow]);
            sign = -sign;
        }
        for (int i = k + 1; i <= n; ++i) {
            const long double f = Div(A(i, k), A(k, k));
            for (int j = k; j <= n; ++j) A(i, j) -= f * A(k, j);
            b[i] -= f * b[k];
        }
    }

    long double product = 1.0L;
    for (int k = 1; k <= n; ++k) product *= A(k, k);
    determinant = Checked(product * sign);
    normalisedDeterminant = hadamard != 0.0L ? std::fabs(determinant) / hadamard : 0.0L;
    if (determinant == 0.0L) return;

    for (int i = n; i >= 1; --i) {
        x[i] = Div(b[i], A(i, i));
        for (int j = 1; j <= i - 1; ++j) b[j] -= A(j, i) * x[i];
    }
}

template void GaussOf<MaxUnknowns>(TSquareMatrix<MaxUnknowns>, std::array<long double, MaxUnknowns + 1>, int,
                                   std::array<long double, MaxUnknowns + 1>&, long double&, long double&, bool&);
template void GaussOf<2>(TSquareMatrix<2>, std::array<long double, 3>, int, std::array<long double, 3>&, long double&,
                         long double&, bool&);

void Gauss(const TGaussMatrix& A, const TGaussVector& b, int n, TGaussVector& x, long double& determinant,
           long double& normalisedDeterminant, bool& singular) {
    GaussOf<MaxUnknowns>(A, b, n, x, determinant, normalisedDeterminant, singular);
}

} // namespace zx
