#include "analysis/kernel/ZXColumns.h"

#include <algorithm>

namespace zx {

namespace {

template <class T>
void Integrate(const T* lowerA, const T* lowerB, long long count, long double halfStep, long double* integralA,
               long double* integralB) {
    long double runningA = 0.0L;
    long double runningB = 0.0L;
    long double previousA = 0.0L;
    long double previousB = 0.0L;
    for (long long i = 0; i < count; ++i) {
        const long double currentA = lowerA[i];
        const long double currentB = lowerB[i];
        runningA = runningA + halfStep * (previousA + currentA);
        runningB = runningB + halfStep * (previousB + currentB);
        integralA[i] = runningA;
        integralB[i] = runningB;
        previousA = currentA;
        previousB = currentB;
    }
}

template <class T>
void IntegrateOne(const T* lower, long long count, long double halfStep, long double* integral) {
    long double running = 0.0L;
    long double previous = 0.0L;
    for (long long i = 0; i < count; ++i) {
        const long double current = lower[i];
        running = running + halfStep * (previous + current);
        integral[i] = running;
        previous = current;
    }
}

// The sums of one pass over the samples. The number of running totals is fixed at compile
// time and kept small, so that they stay in the eight registers of the extended unit.
template <int Partners, bool WithSquare, bool WithExtra>
void SumChunk(TSignedColumn z, const TSignedColumn* partners, const float* extra, long double extraSign,
              long long count, long double* sums) {
    constexpr int Totals = Partners + (WithSquare ? 1 : 0) + (WithExtra ? 1 : 0);
    long double total[Totals] = {};
    constexpr int Slots = std::max(Partners, 1);
    const long double* values[Slots];
    long double signs[Slots];
    for (int w = 0; w < Partners; ++w) {
        values[w] = partners[w].Values;
        signs[w] = partners[w].Sign * z.Sign;
    }
    for (long long i = 0; i < count; ++i) {
        const long double zi = z.Values[i];
        int slot = 0;
        if constexpr (WithSquare) total[slot++] += zi * zi;
        for (int w = 0; w < Partners; ++w) total[slot++] += signs[w] * (zi * values[w][i]);
        if constexpr (WithExtra) total[slot++] += (extraSign * z.Sign) * (zi * extra[i]);
    }
    for (int t = 0; t < Totals; ++t) sums[t] = total[t];
}

// The first pass of a row: the square, up to two partners and the extra column.
void SumFirstChunk(int partnerCount, TSignedColumn z, const TSignedColumn* partners, const float* extra,
                   long double extraSign, long long count, long double* sums) {
    switch (partnerCount) {
        case 0: SumChunk<0, true, true>(z, partners, extra, extraSign, count, sums); break;
        case 1: SumChunk<1, true, true>(z, partners, extra, extraSign, count, sums); break;
        default: SumChunk<2, true, true>(z, partners, extra, extraSign, count, sums); break;
    }
}

// A further pass of a row: up to three partners.
void SumFurtherChunk(int partnerCount, TSignedColumn z, const TSignedColumn* partners, long long count,
                     long double* sums) {
    switch (partnerCount) {
        case 1: SumChunk<1, false, false>(z, partners, nullptr, 0.0L, count, sums); break;
        case 2: SumChunk<2, false, false>(z, partners, nullptr, 0.0L, count, sums); break;
        default: SumChunk<3, false, false>(z, partners, nullptr, 0.0L, count, sums); break;
    }
}

} // namespace

void IntegrateColumns(const float* lowerA, const float* lowerB, long long count, long double halfStep,
                      long double* integralA, long double* integralB) {
    Integrate(lowerA, lowerB, count, halfStep, integralA, integralB);
}

void IntegrateColumns(const long double* lowerA, const long double* lowerB, long long count, long double halfStep,
                      long double* integralA, long double* integralB) {
    Integrate(lowerA, lowerB, count, halfStep, integralA, integralB);
}

void IntegrateColumn(const float* lower, long long count, long double halfStep, long double* integral) {
    IntegrateOne(lower, count, halfStep, integral);
}

void IntegrateColumn(const long double* lower, long long count, long double halfStep, long double* integral) {
    IntegrateOne(lower, count, halfStep, integral);
}

void SumRowProducts(TSignedColumn z, std::span<const TSignedColumn> partners, const float* extra, long double extraSign,
                    long long count, long double* sums) {
    const int partnerCount = static_cast<int>(partners.size());
    const int first = partnerCount < 2 ? partnerCount : 2;
    long double firstSums[4];
    SumFirstChunk(first, z, partners.data(), extra, extraSign, count, firstSums);
    for (int w = 0; w <= first; ++w) sums[w] = firstSums[w];
    sums[partnerCount + 1] = firstSums[first + 1];
    for (int start = first; start < partnerCount; start += 3) {
        const int chunk = partnerCount - start < 3 ? partnerCount - start : 3;
        SumFurtherChunk(chunk, z, partners.data() + start, count, sums + 1 + start);
    }
}

namespace {

// The running values of SumIntegratedRows: the output's integral, then the sums.
struct TIntegratedRows {
    long double Integral = 0.0L;
    long double Square = 0.0L, Partner = 0.0L, Extra = 0.0L, PartnerExtra = 0.0L;
};

// The signs SumRowProducts gives the terms: the partner's times the row's and the extra
// column's times the row's for the first row, the extra column's times the partner's for the
// second.
constexpr long double PartnerSign = -1.0L * 1.0L, ExtraSign = -1.0L * 1.0L, PartnerExtraSign = -1.0L * -1.0L;

// Sample i, whose predecessor counts as 0 before the first.
inline void AddIntegratedSample(TIntegratedRows& rows, const float* output, const long double* inputIntegral,
                                long long i, long double halfStep) {
    const long double current = output[i];
    const long double previous = i > 0 ? static_cast<long double>(output[i - 1]) : 0.0L;
    const long double other = inputIntegral[i];
    rows.Integral = rows.Integral + halfStep * (previous + current);
    rows.Square += rows.Integral * rows.Integral;
    rows.Partner += PartnerSign * (rows.Integral * other);
    rows.Extra += ExtraSign * (rows.Integral * current);
    rows.PartnerExtra += PartnerExtraSign * (other * current);
}

// Samples from … to − 1 (from ≥ 1). The five running values and the step take six of the
// eight registers of the extended unit, more than the compiler keeps there, so that it would
// pass one of the sums through memory at every sample; the loop is therefore written for the
// unit itself. Each operation is the one of AddIntegratedSample on the same operands (a sign
// of −1 as the exact negation), so the values are the same to the bit.
void AddIntegratedSamples(TIntegratedRows& rows, const float* output, const long double* inputIntegral, long long from,
                          long long to, long double halfStep) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (from >= to) return;
    long double values[5] = {rows.Integral, rows.Square, rows.Partner, rows.Extra, rows.PartnerExtra};
    const long double* other = inputIntegral + from;
    long long i = from;
    // Stack from the top: I(ntegral) S(quare) P(artner) E(xtra) X (partner-extra) H(alf step).
    asm volatile("fldt (%[step])\n\t"
                 "fldt 64(%[values])\n\t"
                 "fldt 48(%[values])\n\t"
                 "fldt 32(%[values])\n\t"
                 "fldt 16(%[values])\n\t"
                 "fldt (%[values])\n\t"
                 "1:\n\t"
                 "flds -4(%[output],%[i],4)\n\t" // previous
                 "fadds (%[output],%[i],4)\n\t"  // previous + current
                 "fmul %%st(6), %%st\n\t"        // · H
                 "faddp %%st, %%st(1)\n\t"       // I + …
                 "fld %%st(0)\n\t"
                 "fmul %%st(0), %%st\n\t"  // I · I
                 "faddp %%st, %%st(2)\n\t" // S + …
                 "fldt (%[other])\n\t"     // U
                 "fld %%st(0)\n\t"
                 "fmul %%st(2), %%st\n\t" // U · I
                 "fchs\n\t"
                 "faddp %%st, %%st(4)\n\t"      // P + −(I · U)
                 "fmuls (%[output],%[i],4)\n\t" // U · current
                 "faddp %%st, %%st(5)\n\t"      // X + …
                 "fld %%st(0)\n\t"
                 "fmuls (%[output],%[i],4)\n\t" // I · current
                 "fchs\n\t"
                 "faddp %%st, %%st(4)\n\t" // E + −(I · current)
                 "add $16, %[other]\n\t"
                 "inc %[i]\n\t"
                 "cmp %[to], %[i]\n\t"
                 "jl 1b\n\t"
                 "fstpt (%[values])\n\t"
                 "fstpt 16(%[values])\n\t"
                 "fstpt 32(%[values])\n\t"
                 "fstpt 48(%[values])\n\t"
                 "fstpt 64(%[values])\n\t"
                 "fstp %%st(0)\n\t"
                 : [i] "+r"(i), [other] "+r"(other)
                 : [output] "r"(output), [to] "r"(to), [step] "r"(&halfStep), [values] "r"(values)
                 : "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    rows = {values[0], values[1], values[2], values[3], values[4]};
#else
    for (long long i = from; i < to; ++i) AddIntegratedSample(rows, output, inputIntegral, i, halfStep);
#endif
}

} // namespace

void SumIntegratedRows(const float* output, const long double* inputIntegral, long long count, long double halfStep,
                       long double* sums, long double& lastIntegral, long double& previousIntegral) {
    TIntegratedRows rows;
    long double before = 0.0L;
    if (count > 0) {
        if (count > 1) AddIntegratedSample(rows, output, inputIntegral, 0, halfStep);
        AddIntegratedSamples(rows, output, inputIntegral, 1, count - 1, halfStep);
        before = rows.Integral;
        AddIntegratedSample(rows, output, inputIntegral, count - 1, halfStep);
    }
    sums[0] = rows.Square;
    sums[1] = rows.Partner;
    sums[2] = rows.Extra;
    sums[3] = rows.PartnerExtra;
    lastIntegral = rows.Integral;
    previousIntegral = count > 1 ? before : 0.0L;
}

void RunningSquares(const long double* z, long long count, long double* squares) {
    long double total = 0.0L;
    for (long long i = 0; i < count; ++i) {
        const long double zi = z[i];
        total += zi * zi;
        squares[i] = total;
    }
}

} // namespace zx
