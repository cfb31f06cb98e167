// Every method on records it cannot analyse: too short, constant, or holding a NaN. Each
// gives its refusal code, or raises a typed fault for the window's general handler; none
// crashes or reads beyond the record.
#include "analysis/CriticalPeriod.h"
#include "analysis/InflectionTangent.h"
#include "analysis/PTnApproximation.h"
#include "analysis/ProcessGain.h"
#include "analysis/ProcessType.h"
#include "analysis/SumTimeConstant.h"

#include "AnalysisRecord.h"
#include "common/ZXFault.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using test::TRecord;

constexpr auto SR = TProcessType::SelfRegulating;
constexpr auto IT = TProcessType::Integrating;

class ShortRecord : public ::testing::TestWithParam<int> {};

TEST_P(ShortRecord, IsRefusedByEveryMethod) {
    const TRecord record(0.1L, GetParam(), [](long double t) { return t; });
    const TProcessTypeResult type = DetectProcessType(record.Time, record.Out);
    EXPECT_EQ(type.Code, AnalysisTooFewValues);
    EXPECT_EQ(type.Type, TProcessType::Unknown);
    for (TProcessType t : {SR, IT}) {
        EXPECT_EQ(DetermineProcessGain(record.Time, record.In, record.Out, t).Code, AnalysisTooFewValues);
        EXPECT_EQ(DetermineInflectionTangent(record.Time, record.Out, t).Code, AnalysisTooFewValues);
    }
    EXPECT_EQ(DetermineSumTime(record.Time, record.Out, SR).Code, AnalysisTooFewValues);
    std::array<long double, 3> times{}, levels{};
    const TPTnApproximationResult ptn = DeterminePTnApproximation(record.Time, record.Out, SR, times, levels);
    EXPECT_EQ(ptn.Code, AnalysisTooFewValues);
    EXPECT_FALSE(ptn.OrderCleared);
    EXPECT_FALSE(DetermineCriticalPeriod(record.Time, record.Out).Ok);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortRecord, ::testing::Values(0, 1, 2, 9));

TEST(ConstantRecord, GetsEachMethodsOutcome) {
    const TRecord ones(0.1L, std::vector<long double>(20, 1.0L));
    // No change at all is settled.
    EXPECT_EQ(DetectProcessType(ones.Time, ones.Out).Type, SR);
    EXPECT_EQ(DetermineProcessGain(ones.Time, ones.In, ones.Out, SR).KS, 1.0L);
    // y∞ = y[0] and an area of 0.
    EXPECT_THROW(DetermineSumTime(ones.Time, ones.Out, SR), zx::EInvalidOp);
    EXPECT_EQ(DetermineInflectionTangent(ones.Time, ones.Out, SR).Tu, 1e-10L);
    EXPECT_THROW(DetermineInflectionTangent(ones.Time, ones.Out, IT), zx::EZeroDivide);
    std::array<long double, 3> times{}, levels{};
    EXPECT_EQ(DeterminePTnApproximation(ones.Time, ones.Out, SR, times, levels).Code, AnalysisTooFewValues);
    EXPECT_FALSE(DetermineCriticalPeriod(ones.Time, ones.Out).Ok);

    // All levels 0 lie on a pair of equal samples: 0/0.
    const TRecord zeros(0.1L, std::vector<long double>(20, 0.0L));
    EXPECT_THROW(DeterminePTnApproximation(zeros.Time, zeros.Out, SR, times, levels), zx::EInvalidOp);
}

// Which methods read output sample Index of a 20-sample first-order response
// 1 − e^(−t) sampled every 0.5 s.
struct TNaNCase {
    int Index;
    bool ReadByTypeDetection; // samples 9, 10 (middle increment), 18 and 19 (17 only if not settled)
    bool ReadByGain;          // the end value, samples 17 … 19
    bool ReadByPTn;           // the end value and samples 0 … 5: the search stops at its 90 % crossing
    bool ReadByPeakSearch;    // samples 0 … N − 2
};

class NaNSample : public ::testing::TestWithParam<TNaNCase> {};

TEST_P(NaNSample, IsANumericFaultWhereverItIsRead) {
    const TNaNCase& c = GetParam();
    TRecord record;
    for (int k = 0; k < 20; ++k) record.Append(0.5L * k, 1.0L, k == c.Index ? test::NaN : 1.0L - std::exp(-0.5L * k));
    const TProcessTypeResult type = DetectProcessType(record.Time, record.Out);
    EXPECT_EQ(type.Code, c.ReadByTypeDetection ? AnalysisNumericError : AnalysisOk);
    EXPECT_EQ(type.Type, c.ReadByTypeDetection ? TProcessType::Unknown : SR);
    // Both read every sample.
    EXPECT_THROW(DetermineSumTime(record.Time, record.Out, SR), zx::EInvalidOp);
    EXPECT_THROW(DetermineInflectionTangent(record.Time, record.Out, SR), zx::EInvalidOp);
    std::array<long double, 3> times{}, levels{};
    if (c.ReadByGain)
        EXPECT_THROW(DetermineProcessGain(record.Time, record.In, record.Out, SR), zx::EInvalidOp);
    else
        EXPECT_EQ(DetermineProcessGain(record.Time, record.In, record.Out, SR).Code, AnalysisOk);
    if (c.ReadByPTn)
        EXPECT_THROW(DeterminePTnApproximation(record.Time, record.Out, SR, times, levels), zx::EInvalidOp);
    else
        EXPECT_EQ(DeterminePTnApproximation(record.Time, record.Out, SR, times, levels).Code, AnalysisOk);
    if (c.ReadByPeakSearch)
        EXPECT_THROW(DetermineCriticalPeriod(record.Time, record.Out), zx::EInvalidOp);
    else
        EXPECT_FALSE(DetermineCriticalPeriod(record.Time, record.Out).Ok);
}

INSTANTIATE_TEST_SUITE_P(Positions, NaNSample,
                         ::testing::Values(TNaNCase{19, true, true, true, false}, TNaNCase{18, true, true, true, true},
                                           TNaNCase{10, true, false, false, true},
                                           TNaNCase{9, true, false, false, true}, TNaNCase{3, false, false, true, true},
                                           TNaNCase{12, false, false, false, true}));

} // namespace
} // namespace loopsmith
