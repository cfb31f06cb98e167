// The measured-data examples read and analysed as a user would: cursor 1 on the step, the
// operating point before it as the offsets.
#include "analysis/PT1TtApproximation.h"
#include "analysis/ProcessGain.h"
#include "analysis/SumTimeConstant.h"
#include "io/CsvReader.h"
#include "signals/ZXSignalSet.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

const std::filesystem::path Examples = LOOPSMITH_EXAMPLES_DIR;

struct TNormalised {
    zx::TSingleList Time, In, Out, TimeNorm, InNorm, OutNorm;

    TNormalised(const TMeasuredData& data, const zx::TNormalisation& normalisation) {
        for (std::size_t k = 0; k < data.Time.size(); ++k) {
            Time.Add(data.Time[k]);
            In.Add(data.Input[k]);
            Out.Add(data.Output[k]);
        }
        zx::NormaliseSignals(Time, In, Out, normalisation, TimeNorm, InNorm, OutNorm);
    }
};

TEST(ExampleData, TheHeaterStepReadsAndAnalysesAsTheFurnaceWasBuilt) {
    const TFileStart start = ReadFileStart(Examples / "heater_step.csv");
    const TCsvFormat format = GuessCsvFormat(start.Text);
    EXPECT_EQ(format.Separator, ';');
    EXPECT_EQ(format.Decimal, ',');
    EXPECT_EQ(format.HeaderLines, 3);
    EXPECT_EQ(format.ColumnNames, (std::vector<std::string>{"Zeit", "Heizleistung", "Temperatur"}));
    EXPECT_EQ(format.ColumnUnits, (std::vector<std::string>{"s", "%",
                                                            "\xC2\xB0"
                                                            "C"}));

    const TMeasuredDataResult result = ReadCsvFile(Examples / "heater_step.csv");
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    EXPECT_EQ(result.Data.MergedRows, 1u);
    const TNormalised record(result.Data, {60.0L, 1200.0L, 0.0L, 20.0L});
    ASSERT_GT(record.TimeNorm.Count(), 1000);
    EXPECT_EQ(record.InNorm.Value(0), 40.0f);

    // Gain 45 K / 40 %, within the noise and the 0.1 K steps of the end readings.
    const TProcessGainResult gain =
        DetermineProcessGain(record.TimeNorm, record.InNorm, record.OutNorm, TProcessType::SelfRegulating);
    EXPECT_NEAR(gain.KS, 1.125L, 0.005L);
    // Dead time and lags add up to 195 s; the rectangles of about a second and the noise
    // move it by a few seconds.
    const TSumTimeResult sum = DetermineSumTime(record.TimeNorm, record.OutNorm, TProcessType::SelfRegulating);
    ASSERT_EQ(sum.Code, AnalysisOk);
    EXPECT_NEAR(sum.TSum, 195.0L, 5.0L);
    const PT1TtApproximationResult fit = DeterminePT1TtApproximation(record.TimeNorm, record.InNorm, record.OutNorm);
    ASSERT_TRUE(fit.Ok);
    EXPECT_NEAR(fit.Tt + fit.T1, 195.0L, 20.0L);
}

TEST(ExampleData, TheTankLevelRisesWithoutEnd) {
    const TMeasuredDataResult result = ReadCsvFile(Examples / "integrating_level.csv");
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    EXPECT_EQ(result.Data.DroppedRows, 2u);
    const TNormalised record(result.Data, {30.0L, 300.0L, 0.0L, 35.0L});
    // The type test compares the last increments, which the noise of the readings moves by far
    // more than its 1 %; the user chooses "ohne Ausgleich" by hand.
    // 0.01 %/s per % of valve; the last interval's slope carries the noise of two readings.
    const TProcessGainResult gain =
        DetermineProcessGain(record.TimeNorm, record.InNorm, record.OutNorm, TProcessType::Integrating);
    EXPECT_NEAR(gain.KIS, 0.01L, 0.01L * 0.3L);
}

} // namespace
} // namespace loopsmith
