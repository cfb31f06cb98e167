// Column operations of least squares over long sample records: trapezoidal integration of a
// sample column and the sums of products of columns. Every sum is one running total in
// sample order, so the results do not depend on how the work is divided among the calls.
#pragma once

#include <span>

namespace zx {

// A column whose values are read multiplied by Sign (+1 or −1, an exact negation).
struct TSignedColumn {
    const long double* Values;
    long double Sign;
};

// Two columns integrated in one pass, so that their running totals overlap:
// integral[i] = integral[i − 1] + halfStep·(lower[i − 1] + lower[i]) for each, every value
// before index 0 counting as 0.
void IntegrateColumns(const float* lowerA, const float* lowerB, long long count, long double halfStep,
                      long double* integralA, long double* integralB);
void IntegrateColumns(const long double* lowerA, const long double* lowerB, long long count, long double halfStep,
                      long double* integralA, long double* integralB);

// One column integrated as IntegrateColumns integrates each of its two.
void IntegrateColumn(const float* lower, long long count, long double halfStep, long double* integral);
void IntegrateColumn(const long double* lower, long long count, long double halfStep, long double* integral);

// The sums over i < count of z·z, of z·p for each partner p in order, and of
// z·(extraSign·extra), written to sums[0], sums[1 … partners.size()] and the slot after.
void SumRowProducts(TSignedColumn z, std::span<const TSignedColumn> partners, const float* extra, long double extraSign,
                    long long count, long double* sums);

// The normal equations of a first-order model without numerator zeros apart from the
// square of the input's integral, in one pass that forms the output's integral as
// IntegrateColumn does and keeps it in a register instead of writing it: of the row
// z = I·output with the partner −inputIntegral and the extra column −output the sums of
// SumRowProducts in sums[0 … 2], of the row −inputIntegral its extra column's sum in sums[3];
// and the integral at the last and the last but one sample (0 where there is none).
void SumIntegratedRows(const float* output, const long double* inputIntegral, long long count, long double halfStep,
                       long double* sums, long double& lastIntegral, long double& previousIntegral);

// The running totals of z·z, as SumRowProducts forms a row's square: squares[i] is the sum
// over 0 … i.
void RunningSquares(const long double* z, long long count, long double* squares);

} // namespace zx
