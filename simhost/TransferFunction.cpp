// Transfer function helpers of the host's process.
#include "simhost/TransferFunction.h"

#include <algorithm>
#include <stdexcept>

namespace simhost {
namespace {

std::vector<long double> Multiply(const std::vector<long double>& p, const std::vector<long double>& q) {
    std::vector<long double> product(p.size() + q.size() - 1, 0.0L);
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < q.size(); ++j) product[i + j] += p[i] * q[j];
    return product;
}

std::vector<long double> WithoutLeadingZeros(const std::vector<long double>& coefficients) {
    const auto first = std::find_if(coefficients.begin(), coefficients.end(), [](long double c) { return c != 0.0L; });
    return {first, coefficients.end()};
}

} // namespace

TTransferFunction FromTimeConstants(long double gain, const std::vector<long double>& lags, bool integrating) {
    std::vector<long double> denominator{1.0L};
    for (long double lag : lags) denominator = Multiply(denominator, {lag, 1.0L});
    if (integrating) denominator = Multiply(denominator, {1.0L, 0.0L});
    return {{gain}, denominator};
}

int PolynomialDegree(const std::vector<long double>& coefficients) {
    return static_cast<int>(WithoutLeadingZeros(coefficients).size()) - 1;
}

bool IsIntegrating(const TTransferFunction& process) {
    return !process.Denominator.empty() && process.Denominator.back() == 0.0L;
}

long double StaticGain(const TTransferFunction& process) {
    if (process.Numerator.empty() || IsIntegrating(process))
        throw std::invalid_argument("static gain of an integrating process");
    return process.Numerator.back() / process.Denominator.back();
}

TStateSpace ToControllableCanonical(const TTransferFunction& process) {
    const std::vector<long double> den = WithoutLeadingZeros(process.Denominator);
    std::vector<long double> num = WithoutLeadingZeros(process.Numerator);
    if (den.empty() || num.size() > den.size()) throw std::invalid_argument("process transfer function is not proper");
    const int n = static_cast<int>(den.size()) - 1;
    num.insert(num.begin(), den.size() - num.size(), 0.0L);

    // Monic denominator s^n + a[n-1] s^(n-1) + ... + a[0]; the numerator splits into the
    // feedthrough b[n] and the strictly proper rest c[i] = b[i] - b[n] a[i].
    const long double lead = den.front();
    auto a = [&](int power) { return den[static_cast<std::size_t>(n - power)] / lead; };
    auto b = [&](int power) { return num[static_cast<std::size_t>(n - power)] / lead; };

    TStateSpace ss;
    ss.Order = n;
    ss.D = b(n);
    ss.A.assign(static_cast<std::size_t>(n * n), 0.0L);
    ss.B.assign(static_cast<std::size_t>(n), 0.0L);
    ss.C.assign(static_cast<std::size_t>(n), 0.0L);
    for (int i = 0; i + 1 < n; ++i) ss.A[static_cast<std::size_t>(i * n + i + 1)] = 1.0L;
    for (int j = 0; j < n; ++j) {
        ss.A[static_cast<std::size_t>((n - 1) * n + j)] = -a(j);
        ss.C[static_cast<std::size_t>(j)] = b(j) - ss.D * a(j);
    }
    if (n > 0) ss.B[static_cast<std::size_t>(n - 1)] = 1.0L;
    return ss;
}

} // namespace simhost
