// State-space form of a transfer function, its exact zero-order-hold discretisation and
// the simulation step of the discrete model.
#pragma once

#include "analysis/kernel/ZXMatrix.h"

namespace zx {

// Controllable canonical form of G(s) = (b0 + … + bm·s^m)/(a0 + … + an·s^n), m ≤ n:
// A (n × n), input vector bv, output vector c and feed-through d. The coefficients are
// made monic first; a(n) = 0 raises EZeroDivide (or EInvalidOp when b(k) is 0 too).
void TransferToStateSpace(TVector b, int m, TVector a, int n, TMatrix& A, TVector& bv, TVector& c, long double& d);

// Phi = e^(A·T) and Gamma = ∫₀^T e^(A·τ) dτ of the n × n matrix A: balancing, halving of
// the step until ‖A‖₁·h < 1, a Taylor series of Gamma(h) of at most termLimit terms beyond
// the first, stopped once the remainder estimate is below tolerance, then doubling back to
// T. A is balanced during the call and restored exactly; work receives A·Gamma in the
// balanced basis and d the balancing diagonal.
void Discretize(TMatrix& A, int n, long double T, long double tolerance, int termLimit, TMatrix& Phi, TMatrix& Gamma,
                TMatrix& work, TVector& d);

// Discretize, plus the discrete input vector h = Gamma·bv.
void DiscretizeInput(TMatrix& A, int n, long double T, long double tolerance, int termLimit, const TVector& bv,
                     TMatrix& Phi, TMatrix& Gamma, TVector& h);

// One step of x(k+1) = Phi·x(k) + h·u, y = c'·x(k+1) + d·u: the output belongs to the
// updated state and the same input. The new state is formed completely before x is
// overwritten, so the step is inline and copies nothing else, as it runs once per sample.
// SimulationStepOf<N> with N > 0 fixes the dimension at compile time, so that a caller's
// loop keeps the state in registers; N = 0 takes n.
template <int N>
inline void SimulationStepOf(const TMatrix& Phi, const TVector& h, const TVector& c, long double d, int n,
                             long double u, TVector& x, long double& y) {
    const int dimension = N > 0 ? N : n;
    long double next[MaxStateOrder + 1];
    for (int i = 1; i <= dimension; ++i) {
        long double sum = 0.0L;
        for (int j = 1; j <= dimension; ++j) sum += Phi(i, j) * x[j];
        next[i] = sum + h[i] * u;
    }
    long double output = 0.0L;
    for (int i = 1; i <= dimension; ++i) {
        x[i] = next[i];
        output += c[i] * next[i];
    }
    y = output + d * u;
}

inline void SimulationStep(const TMatrix& Phi, const TVector& h, const TVector& c, long double d, int n, long double u,
                           TVector& x, long double& y) {
    SimulationStepOf<0>(Phi, h, c, d, n, u, x, y);
}

} // namespace zx
