// Solution of a linear system by Gaussian elimination with partial pivoting, up to 40
// unknowns, with the determinant and a normalised determinant as a measure of conditioning.
#pragma once

#include "analysis/kernel/ZXMatrix.h"

namespace zx {

// Solves A·x = b over rows and columns 1 … n. A and b are worked on in copies.
// singular is set for n = 0 (nothing else is written) and for a zero pivot column
// (determinant 0, normalisedDeterminant the product of the row norms, x untouched).
// Otherwise determinant is the pivot product with the sign of the row swaps,
// normalisedDeterminant is |determinant| divided by the product of the Euclidean row
// norms (0 when that product is 0), and x is written unless the determinant is 0.
// A quotient beyond the extended range raises EOverflow, NaN entries EInvalidOp.
void Gauss(const TGaussMatrix& A, const TGaussVector& b, int n, TGaussVector& x, long double& determinant,
           long double& normalisedDeterminant, bool& singular);

// The same on arrays of N unknowns (n ≤ N), which a small system copies in a fraction of the
// time: Gauss is GaussOf<MaxUnknowns>. Instantiated for MaxUnknowns and 2.
template <int N>
void GaussOf(TSquareMatrix<N> A, std::array<long double, N + 1> b, int n, std::array<long double, N + 1>& x,
             long double& determinant, long double& normalisedDeterminant, bool& singular);

} // namespace zx
