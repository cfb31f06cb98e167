// Operations on the kernel's 20 × 20 matrices and 20-element vectors, the matrix 1-norm and
// diagonal balancing. Only rows and columns 1 … n are touched; the rest keeps its content.
// A result may name one of the inputs (x := M·x is a valid call).
#pragma once

#include "analysis/kernel/ZXMatrix.h"

namespace zx {

// Z = X + Y.
void MatAdd(const TMatrix& X, const TMatrix& Y, int rows, int columns, TMatrix& Z);
// Z = X·Y with X of rows × inner and Y of inner × columns.
void MatMul(const TMatrix& X, const TMatrix& Y, int rows, int inner, int columns, TMatrix& Z);
// M := s·M.
void MatScale(TMatrix& M, int rows, int columns, long double s);
// w = M·v over 1 … n.
void MatVec(const TMatrix& M, const TVector& v, int n, TVector& w);
// z = x + y over 1 … n.
void VecAdd(const TVector& x, const TVector& y, int n, TVector& z);
// v := s·v over 1 … n.
void VecScale(TVector& v, int n, long double s);
// Σ c(i)·x(i) over 1 … n.
long double DotProduct(const TVector& c, const TVector& x, int n);
// Largest absolute column sum.
long double MatNorm1(const TMatrix& M, int rows, int columns);

// A := D⁻¹·A·D with D = diag(d(1 … n)), powers of two chosen so that the off-diagonal row
// and column sums of each index become comparable. Rows and columns are not permuted.
// A row or column sum that is not finite raises EOverflow or EInvalidOp.
void Balance(TMatrix& A, int n, TVector& d);
// M(i, j) := d(i)·M(i, j)/d(j): undoes Balance on A and maps results back to its basis.
void Unbalance(TMatrix& M, int n, const TVector& d);

} // namespace zx
