// Zero-order-hold discretisation through the matrix exponential.
//
// Both Ad and Bd come from one exponential of the augmented matrix [[A h, B h], [0, 0]],
// whose top row holds e^(A h) and the integral term; this also covers a singular A
// (integrating processes), where the textbook A^-1 (Ad - I) B does not exist.
// The exponential is a Taylor series after scaling by 2^-s to a norm below 1/2, then
// squared s times: for the small, well-conditioned orders of a host process this reaches
// long double precision without the bookkeeping of a Pade approximant.
#include "simhost/ZeroOrderHold.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace simhost {
namespace {

using TMatrix = std::vector<long double>;

TMatrix Product(const TMatrix& p, const TMatrix& q, int n) {
    TMatrix r(p.size(), 0.0L);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            const long double pik = p[static_cast<std::size_t>(i * n + k)];
            if (pik == 0.0L) continue;
            for (int j = 0; j < n; ++j)
                r[static_cast<std::size_t>(i * n + j)] += pik * q[static_cast<std::size_t>(k * n + j)];
        }
    return r;
}

long double MaxRowSum(const TMatrix& m, int n) {
    long double norm = 0.0L;
    for (int i = 0; i < n; ++i) {
        long double sum = 0.0L;
        for (int j = 0; j < n; ++j) sum += std::fabs(m[static_cast<std::size_t>(i * n + j)]);
        norm = std::max(norm, sum);
    }
    return norm;
}

} // namespace

TMatrix MatrixExponential(const TMatrix& m, int order) {
    const int n = order;
    int squarings = 0;
    long double scale = 1.0L;
    const long double norm = MaxRowSum(m, n);
    if (!std::isfinite(norm)) throw std::domain_error("matrix exponential of a non-finite matrix");
    for (; norm * scale > 0.5L; scale /= 2.0L) ++squarings;

    TMatrix scaled(m);
    for (long double& v : scaled) v *= scale;
    TMatrix sum(m.size(), 0.0L);
    for (int i = 0; i < n; ++i) sum[static_cast<std::size_t>(i * n + i)] = 1.0L;
    TMatrix term(sum);
    // With a norm below 1/2 the k-th term is below 2^-k / k!, so 30 terms lie far below
    // the 64-bit significand; the loop stops earlier once a term no longer counts.
    for (int k = 1; k <= 30; ++k) {
        term = Product(term, scaled, n);
        for (long double& v : term) v /= static_cast<long double>(k);
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += term[i];
        if (MaxRowSum(term, n) <= std::numeric_limits<long double>::epsilon() * MaxRowSum(sum, n)) break;
    }
    for (int s = 0; s < squarings; ++s) sum = Product(sum, sum, n);
    return sum;
}

TDiscreteProcess DiscretiseZeroOrderHold(const TStateSpace& process, long double stepSize) {
    const int n = process.Order;
    const int m = n + 1;
    TMatrix augmented(static_cast<std::size_t>(m * m), 0.0L);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            augmented[static_cast<std::size_t>(i * m + j)] = process.A[static_cast<std::size_t>(i * n + j)] * stepSize;
        augmented[static_cast<std::size_t>(i * m + n)] = process.B[static_cast<std::size_t>(i)] * stepSize;
    }
    const TMatrix e = MatrixExponential(augmented, m);

    TDiscreteProcess discrete;
    discrete.Order = n;
    discrete.C = process.C;
    discrete.D = process.D;
    discrete.Ad.resize(static_cast<std::size_t>(n * n));
    discrete.Bd.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            discrete.Ad[static_cast<std::size_t>(i * n + j)] = e[static_cast<std::size_t>(i * m + j)];
        discrete.Bd[static_cast<std::size_t>(i)] = e[static_cast<std::size_t>(i * m + n)];
    }
    return discrete;
}

} // namespace simhost
