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

void SumIntegratedRow(const float* output, const long double* inputIntegral, long long count, long double halfStep,
                      long double* sums, long double& lastIntegral, long double& previousIntegral) {
    // The signs SumRowProducts gives the terms: the partner's times the row's, the extra
    // column's times the row's.
    constexpr long double PartnerSign = -1.0L * 1.0L, ExtraSign = -1.0L * 1.0L;
    long double square = 0.0L, partner = 0.0L, extra = 0.0L;
    long double integral = 0.0L, before = 0.0L;
    long double previous = 0.0L;
    for (long long i = 0; i < count; ++i) {
        const long double current = output[i];
        before = integral;
        integral = integral + halfStep * (previous + current);
        square += integral * integral;
        partner += PartnerSign * (integral * inputIntegral[i]);
        extra += ExtraSign * (integral * current);
        previous = current;
    }
    sums[0] = square;
    sums[1] = partner;
    sums[2] = extra;
    lastIntegral = integral;
    previousIntegral = count > 1 ? before : 0.0L;
}

} // namespace zx
