// Fixed-size extended-precision arrays of the numeric kernel: matrices indexed from 1 like
// the formulas, vectors from 0 so that a coefficient vector holds s^k at index k.
#pragma once

#include <array>

namespace zx {

inline constexpr int MaxStateOrder = 20; // state dimension of TMatrix and TVector
inline constexpr int MaxUnknowns = 40;   // unknowns of TGaussMatrix and TGaussVector

// A square n × n array addressed as M(i, j) with i, j in 1 … n.
template <int N>
struct TSquareMatrix {
    long double Items[N][N];

    long double& operator()(int i, int j) { return Items[i - 1][j - 1]; }
    const long double& operator()(int i, int j) const { return Items[i - 1][j - 1]; }
};

using TMatrix = TSquareMatrix<MaxStateOrder>;
using TVector = std::array<long double, MaxStateOrder + 1>;
using TGaussMatrix = TSquareMatrix<MaxUnknowns>;
using TGaussVector = std::array<long double, MaxUnknowns + 1>;

} // namespace zx
