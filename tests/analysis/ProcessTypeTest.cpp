#include "analysis/ProcessType.h"

#include "AnalysisRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace loopsmith {
namespace {

using test::Ramp;
using test::TRecord;

// A record of 20 samples rising by 50 per step to y[17] = 850 (middle increment 50), then
// ending with the two given samples.
std::vector<long double> SteepThenEnding(long double y18, long double y19) {
    std::vector<long double> y = Ramp(18);
    for (auto& v : y) v *= 50.0L;
    y.push_back(y18);
    y.push_back(y19);
    return y;
}

// A record of 20 samples with unit middle increments whose last three samples are given,
// so that the last increment is larger than the middle one and only the ramp test decides.
std::vector<long double> RampEnding(long double y17, long double y18, long double y19) {
    std::vector<long double> y = Ramp(17);
    y.push_back(y17);
    y.push_back(y18);
    y.push_back(y19);
    return y;
}

struct TTypeCase {
    std::string Name;
    std::vector<long double> Output;
    int Code;
    TProcessType Type;
};

class DetectProcessTypeTest : public ::testing::TestWithParam<TTypeCase> {};

TEST_P(DetectProcessTypeTest, ChoosesTheButtonOfItsBranch) {
    const TTypeCase& c = GetParam();
    const TRecord record(0.1L, c.Output);
    const TProcessTypeResult result = DetectProcessType(record.Time, record.Out);
    EXPECT_EQ(result.Code, c.Code);
    EXPECT_EQ(result.Type, c.Type);
}

std::vector<long double> Settled() {
    std::vector<long double> y;
    for (int k = 0; k < 200; ++k) y.push_back(1.0L - std::exp(-0.1L * k));
    return y;
}

INSTANTIATE_TEST_SUITE_P(
    Branches, DetectProcessTypeTest,
    ::testing::Values(
        TTypeCase{"SettledFirstOrderResponse", Settled(), AnalysisOk, TProcessType::SelfRegulating},
        // 1/1000 is the same extended number as the limit 0.001.
        TTypeCase{"RelativeLastChangeExactlyTheLimit", SteepThenEnding(999, 1000), AnalysisOk,
                  TProcessType::SelfRegulating},
        // 1.1/1000 is too much to be settled; the last increment is smaller than the one
        // before, so q < 0 passes the ramp test.
        TTypeCase{"JustAboveTheLimitWithShrinkingIncrement", SteepThenEnding(998.9L, 1000), AnalysisOk,
                  TProcessType::Integrating},
        TTypeCase{"RampOver100Samples", Ramp(100), AnalysisOk, TProcessType::Integrating},
        // The settled test comes first: 1/1999 of relative change counts as settled.
        TTypeCase{"RampOver2000Samples", Ramp(2000), AnalysisOk, TProcessType::SelfRegulating},
        TTypeCase{"RampOfTheMinimumLength", Ramp(10), AnalysisOk, TProcessType::Integrating},
        // d1 = 100, d2 = 99: q = 0.01 exactly, which is not below the limit.
        TTypeCase{"IncrementGrowthExactlyTheLimit", RampEnding(1000, 1099, 1199), AnalysisUnsuitableType,
                  TProcessType::Unknown},
        // d1 = 100, d2 = 99.25: q = 0.0075.
        TTypeCase{"IncrementGrowthBelowTheLimit", RampEnding(1000, 1099.25L, 1199.25L), AnalysisOk,
                  TProcessType::Integrating},
        TTypeCase{"AcceleratingResponse", RampEnding(100, 200, 400), AnalysisUnsuitableType, TProcessType::Unknown},
        // d1 = dm = 0 and the relative change 0/0 faults.
        TTypeCase{"FlatRecord", std::vector<long double>(20, 0.0L), AnalysisNumericError, TProcessType::Unknown},
        TTypeCase{"NegativeEnd", RampEnding(1, 1, -0.001L), AnalysisNegativeGain, TProcessType::Unknown},
        TTypeCase{"NineSamples", Ramp(9), AnalysisTooFewValues, TProcessType::Unknown}),
    [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace loopsmith
