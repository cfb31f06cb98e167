#include "analysis/kernel/ZXColumns.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace zx {
namespace {

TEST(ZXColumns, TrapezoidalIntegralStartsFromAZeroSample) {
    // A unit column with half step 0.25: 0.25, 0.75, 1.25, … = (2i + 1)·0.25, exact.
    // The second column of each pass is the first one negated: the totals stay apart.
    const std::vector<float> ones(6, 1.0f), minusOnes(6, -1.0f);
    std::vector<long double> first(6), firstNegated(6), second(6), secondNegated(6);
    IntegrateColumns(ones.data(), minusOnes.data(), 6, 0.25L, first.data(), firstNegated.data());
    IntegrateColumns(first.data(), firstNegated.data(), 6, 0.25L, second.data(), secondNegated.data());
    long double expectedSecond = 0;
    long double previous = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(first[i], (2 * i + 1) * 0.25L);
        EXPECT_EQ(firstNegated[i], -first[i]);
        expectedSecond += 0.25L * (previous + first[i]);
        previous = first[i];
        EXPECT_EQ(second[i], expectedSecond);
        EXPECT_EQ(secondNegated[i], -expectedSecond);
    }
}

TEST(ZXColumns, RowSumsEqualTheSampleOrderSumsAcrossPasses) {
    // Four partners need two passes; every sum must still be the plain running total.
    const int count = 50;
    std::vector<std::vector<long double>> columns(5, std::vector<long double>(count));
    std::vector<float> extra(count);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 5; ++c) columns[c][i] = 1.0L / (i + c + 3) - 0.01L * c;
        extra[i] = 0.3f * static_cast<float>(i % 7) - 1.0f;
    }
    const TSignedColumn z{columns[0].data(), -1.0L};
    const TSignedColumn partners[] = {
        {columns[1].data(), 1.0L}, {columns[2].data(), -1.0L}, {columns[3].data(), 1.0L}, {columns[4].data(), 1.0L}};
    long double sums[6];
    SumRowProducts(z, partners, extra.data(), -1.0L, count, sums);

    long double expected[6] = {};
    for (int i = 0; i < count; ++i) {
        const long double zi = -columns[0][i];
        expected[0] += zi * zi;
        for (int w = 0; w < 4; ++w) expected[w + 1] += zi * (partners[w].Sign * columns[w + 1][i]);
        expected[5] += zi * -static_cast<long double>(extra[i]);
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(sums[k], expected[k]) << k;
}

// The one-column integral, the fused rows and the running squares give to the bit what the
// two-column integral and the row sums over its columns give, on a noisy record of uneven
// values and for the counts at which the last and the last but one integral are missing or
// the pass between the first and the last sample is empty.
TEST(ZXColumns, FusedRowsEqualTheIntegralAndTheRowSums) {
    const long double halfStep = 0.37L / 2.0L;
    for (const long long count : {0LL, 1LL, 2LL, 3LL, 4LL, 500LL}) {
        SCOPED_TRACE(count);
        std::vector<float> output(static_cast<std::size_t>(count) + 1), input(output.size());
        for (long long i = 0; i < count; ++i) {
            output[i] = static_cast<float>(1.0 - std::exp(-0.01 * i) + 0.03 * std::sin(7.3 * i));
            input[i] = i % 3 == 0 ? 1.5f : 1.0f;
        }
        std::vector<long double> outputIntegral(output.size()), inputIntegral(output.size());
        IntegrateColumns(output.data(), input.data(), count, halfStep, outputIntegral.data(), inputIntegral.data());
        std::vector<long double> alone(output.size());
        IntegrateColumn(input.data(), count, halfStep, alone.data());
        for (long long i = 0; i < count; ++i) EXPECT_EQ(alone[i], inputIntegral[i]) << i;

        long double row[3], inputRow[2];
        const TSignedColumn partner{inputIntegral.data(), -1.0L};
        SumRowProducts({outputIntegral.data(), 1.0L}, {&partner, 1}, output.data(), -1.0L, count, row);
        SumRowProducts(partner, {}, output.data(), -1.0L, count, inputRow);
        long double fused[4], last = -1.0L, previous = -1.0L;
        SumIntegratedRows(output.data(), inputIntegral.data(), count, halfStep, fused, last, previous);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fused[k], row[k]) << k;
        EXPECT_EQ(fused[3], inputRow[1]);
        EXPECT_EQ(last, count > 0 ? outputIntegral[count - 1] : 0.0L);
        EXPECT_EQ(previous, count > 1 ? outputIntegral[count - 2] : 0.0L);
        std::vector<long double> squares(output.size());
        RunningSquares(inputIntegral.data(), count, squares.data());
        if (count > 0) { EXPECT_EQ(squares[count - 1], inputRow[0]); }
    }
}

} // namespace
} // namespace zx
