// Records read by the readers go through the analyses: a step logged as two rows with the
// same time stamp, once merged by the reader, analyses like the record logged once.
#include "analysis/InflectionTangent.h"
#include "analysis/PT1TtApproximation.h"
#include "common/ZXFault.h"
#include "io/CsvReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace loopsmith {
namespace {

struct TLists {
    zx::TSingleList Time, In, Out;

    explicit TLists(const TMeasuredData& data) {
        for (std::size_t k = 0; k < data.Time.size(); ++k) {
            Time.Add(data.Time[k]);
            In.Add(data.Input[k]);
            Out.Add(data.Output[k]);
        }
    }
};

// A first-order response with a time constant of 2 s after a step at 0, every 0.1 s;
// with the step logged twice, the row before it comes first.
std::string StepLog(bool stepLoggedTwice) {
    std::string text = "Zeit;Stellgr\xC3\xB6\xC3\x9F"
                       "e;Temperatur\n";
    if (stepLoggedTwice) text += "0,0;0;0,0\n";
    for (int k = 0; k <= 200; ++k) {
        const double t = 0.1 * k;
        std::string row = std::to_string(t) + ";1;" + std::to_string(1.0 - std::exp(-t / 2.0)) + "\n";
        for (char& c : row)
            if (c == '.') c = ',';
        text += row;
    }
    return text;
}

TEST(ImportedRecord, AStepLoggedTwiceIsMergedAndAnalysesLikeTheStepLoggedOnce) {
    const TMeasuredDataResult once = ReadCsvText(StepLog(false));
    const TMeasuredDataResult twice = ReadCsvText(StepLog(true));
    ASSERT_TRUE(once.Ok()) << once.Error.Text;
    ASSERT_TRUE(twice.Ok()) << twice.Error.Text;
    EXPECT_EQ(twice.Data.MergedRows, 1u);
    EXPECT_EQ(twice.Data.Time, once.Data.Time);
    EXPECT_EQ(twice.Data.Input, once.Data.Input);
    const TLists a(once.Data), b(twice.Data);

    const TInflectionTangentResult tangentOnce =
        DetermineInflectionTangent(a.Time, a.Out, TProcessType::SelfRegulating);
    const TInflectionTangentResult tangentTwice =
        DetermineInflectionTangent(b.Time, b.Out, TProcessType::SelfRegulating);
    ASSERT_EQ(tangentTwice.Code, AnalysisOk);
    EXPECT_EQ(tangentTwice.Tu, tangentOnce.Tu);
    EXPECT_EQ(tangentTwice.Tg, tangentOnce.Tg);

    const PT1TtApproximationResult fitOnce = DeterminePT1TtApproximation(a.Time, a.In, a.Out);
    const PT1TtApproximationResult fitTwice = DeterminePT1TtApproximation(b.Time, b.In, b.Out);
    ASSERT_TRUE(fitTwice.Ok);
    EXPECT_EQ(fitTwice.T1, fitOnce.T1);
    EXPECT_EQ(fitTwice.Tt, fitOnce.Tt);
    EXPECT_NEAR(fitTwice.T1, 2.0L, 0.1L);
}

// What the merge prevents: both rows kept give a first step of 0, on which the tangent's
// slope faults. The fit takes such a record as unevenly sampled and resamples it.
TEST(ImportedRecord, BothRowsOfTheStepKeptFaultTheTangent) {
    const TMeasuredDataResult once = ReadCsvText(StepLog(false));
    ASSERT_TRUE(once.Ok());
    TMeasuredData unmerged = once.Data;
    unmerged.Time.insert(unmerged.Time.begin(), 0.0f);
    unmerged.Input.insert(unmerged.Input.begin(), 0.0f);
    unmerged.Output.insert(unmerged.Output.begin(), 0.0f);
    const TLists lists(unmerged);
    EXPECT_THROW(DetermineInflectionTangent(lists.Time, lists.Out, TProcessType::SelfRegulating), zx::EMathError);
    EXPECT_TRUE(DeterminePT1TtApproximation(lists.Time, lists.In, lists.Out).Ok);
}

} // namespace
} // namespace loopsmith
