// The host's process as a rational transfer function in s and its controllable canonical
// state-space form, the starting point of the exact discretisation.
#pragma once

#include <vector>

namespace simhost {

// Coefficients in descending powers of s, as written in the model file.
struct TTransferFunction {
    std::vector<long double> Numerator;
    std::vector<long double> Denominator;
};

// gain / (s^integrating * (1 + T1 s)(1 + T2 s)...).
TTransferFunction FromTimeConstants(long double gain, const std::vector<long double>& lags, bool integrating);

// Degree after leading zero coefficients are dropped; -1 for the zero polynomial.
int PolynomialDegree(const std::vector<long double>& coefficients);

// True when the denominator has a pole at s = 0 (its constant coefficient is zero).
bool IsIntegrating(const TTransferFunction& process);

// G(0) of a process without a pole at s = 0.
long double StaticGain(const TTransferFunction& process);

// x' = A x + B u, y = C x + D u with A row-major, n = denominator degree.
struct TStateSpace {
    int Order = 0;
    std::vector<long double> A;
    std::vector<long double> B;
    std::vector<long double> C;
    long double D = 0.0L;
};

// Requires a proper process with a nonzero denominator (the model parser checks both);
// throws std::invalid_argument otherwise.
TStateSpace ToControllableCanonical(const TTransferFunction& process);

} // namespace simhost
