// The logs of real-shaped step tests read with every choice guessed: the columns an engineer
// would pick, and the step, its window, the operating point and the direction found.
#include "analysis/StepFinder.h"
#include "io/CsvReader.h"
#include "tests/common/StepTestLogs.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace loopsmith {
namespace {

std::string ColumnName(const TCsvFormat& format, int column) {
    return column < 0 ? std::string("-") : format.ColumnNames[static_cast<std::size_t>(column)];
}

TEST(StepLogs, TheColumnsAreTheOnesAnEngineerPicks) {
    for (const test::TStepLog& log : test::StepTestLogs()) {
        SCOPED_TRACE(log.Name);
        const TCsvFormat format = GuessCsvFormat(std::string_view(log.Text).substr(0, CsvSampleBytes));
        ASSERT_TRUE(format.Ok()) << format.ErrorText;
        EXPECT_EQ(ColumnName(format, format.TimeColumn), log.Time);
        EXPECT_EQ(ColumnName(format, format.InputColumn), log.Input);
        EXPECT_EQ(ColumnName(format, format.OutputColumn), log.Output);
    }
}

TEST(StepLogs, TheChoiceOfColumnsIsToldInOneLine) {
    const struct {
        test::TStepLog Log;
        const char* Line;
    } cases[] = {
        {test::HeaterKitLog(), "Eingang: Q1 (Sprung 0 \xE2\x86\x92 50 bei t = 0); Ausgang: T1"},
        {test::MotorLog(), "Eingang: Motorspannung (Sprung 0 \xE2\x86\x92 6 bei t = 0.5); Ausgang: Drehzahl"},
        {test::HistorianLog(), "Eingang: TIC101.OP (Sprung 35 \xE2\x86\x92 45 bei t = 3600); Ausgang: TIC101.PV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Log.Name);
        EXPECT_EQ(GuessCsvFormat(c.Log.Text).ColumnChoice, c.Line);
    }
    TCsvOptions chosen;
    chosen.InputColumn = "T2";
    EXPECT_EQ(GuessCsvFormat(test::HeaterKitLog().Text, chosen).ColumnChoice, "Eingang: T2 (gewählt); Ausgang: T1");
    EXPECT_EQ(GuessCsvFormat("Zeit,Heizung,Temperatur\n0,1,2\n").ColumnChoice,
              "Eingang: Heizung (nach dem Namen); Ausgang: Temperatur (nach dem Namen)");
}

TEST(StepLogs, ASetPointHeldAtZeroIsNeverTheInputOrTheOutput) {
    const std::string text = "a,b,c,d\n"
                             "0,0,0,20\n1,0,0,20\n2,0,5,20\n3,0,5,21\n4,0,5,22\n5,0,5,23\n6,0,5,23.5\n";
    const TCsvFormat format = GuessCsvFormat(text);
    ASSERT_TRUE(format.Ok()) << format.ErrorText;
    EXPECT_EQ(format.TimeColumn, 0);
    EXPECT_EQ(format.InputColumn, 2);
    EXPECT_EQ(format.OutputColumn, 3);
}

// Two hours at 1 s with channel names that tell nothing, the step at 1 h: far beyond the
// first lines, which show no step; the blocks read further into the file do.
TEST(StepLogs, AStepLongAfterTheFirstLinesTellsTheColumns) {
    test::TLogNoise noise(9);
    std::string text = "Zeitstempel,Kanal1,Kanal2\n";
    for (int t = 0; t < 7200; ++t) {
        const double y = 180.0 + 12.0 * test::LagResponse(t - 3600.0, 300.0, 60.0) + noise.Normal(0.3);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-11-03 %02d:%02d:%02d", 8 + t / 3600, (t / 60) % 60, t % 60);
        text += std::string(stamp) + "," + test::Cell(y, 2) + "," + (t >= 3600 ? "45.0" : "35.0") + "\n";
    }
    ASSERT_GT(text.size(), 3 * CsvSampleBytes);
    zx::test::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "historian.csv";
    std::ofstream(path, std::ios::binary) << text;

    // In the first lines alone the input holds one level and is taken for a set-point.
    EXPECT_EQ(GuessCsvFormat(std::string_view(text).substr(0, CsvSampleBytes)).InputColumn, -1);
    const TMeasuredDataResult read = ReadCsvFile(path);
    ASSERT_TRUE(read.Ok()) << read.Error.Text;
    EXPECT_EQ(read.Data.Input.back(), 45.0f);
    EXPECT_GT(read.Data.Output.back(), 190.0f);
    EXPECT_EQ(read.Data.ColumnChoice.rfind("Eingang: Kanal2 (Sprung 35 \xE2\x86\x92 45 zwischen t = ", 0), 0u)
        << read.Data.ColumnChoice;
    const TFileStart start = ReadFileStart(path);
    EXPECT_EQ(GuessCsvFormat(start.Text, {}, start.Later).InputColumn, 2);
    const TStepFinding finding = FindStep(read.Data.Time, read.Data.Input, read.Data.Output);
    EXPECT_EQ(finding.Time, 3600.0);
}

// Values beyond single precision are no signal for the guess, and the reading refuses them.
TEST(StepLogs, ValuesBeyondSinglePrecisionAreNoSignal) {
    std::string text = "t,a,b\n";
    for (int k = 0; k < 20; ++k)
        text += std::to_string(k) + "," + (k < 10 ? "0" : "5") + "," + (k % 2 == 0 ? "1e39" : "-1e300") + "\n";
    const TCsvFormat format = GuessCsvFormat(text);
    ASSERT_TRUE(format.Ok()) << format.ErrorText;
    EXPECT_EQ(format.InputColumn, 1);
    const TMeasuredDataResult read = ReadCsvText(text);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Data.Time.size(), 0u);
}

TEST(StepLogs, TheStepItsWindowTheOperatingPointAndTheDirection) {
    for (const test::TStepLog& log : test::StepTestLogs()) {
        SCOPED_TRACE(log.Name);
        const TMeasuredDataResult read = ReadCsvText(log.Text);
        ASSERT_TRUE(read.Ok()) << read.Error.Text;
        const TMeasuredData& data = read.Data;
        const TStepFinding finding = FindStep(data.Time, data.Input, data.Output);
        EXPECT_EQ(finding.Source, log.RecordStart ? TStepSource::RecordStart : TStepSource::Found);
        EXPECT_EQ(finding.Steps.size(), log.Steps);
        EXPECT_NEAR(finding.Time, log.StepTime, 1e-3);
        EXPECT_NEAR(finding.WindowEnd, log.WindowEnd, 1e-3);
        EXPECT_DOUBLE_EQ(finding.InputBefore, log.InputBefore);
        EXPECT_DOUBLE_EQ(finding.InputAfter, log.InputAfter);
        // The level before within the noise of a median of the quiet stretch; a record that
        // starts with the step has its first samples only.
        EXPECT_NEAR(finding.OutputBefore, log.OutputBefore, log.RecordStart ? 0.1 : 0.05 * std::fabs(log.Gain) + 0.05);
        EXPECT_EQ(finding.Downward, log.Downward);
        EXPECT_EQ(finding.ReverseActing, log.ReverseActing);
        EXPECT_EQ(finding.Settled, log.Settled) << finding.LastTenthChangePercent;
        EXPECT_EQ(finding.DriftNoted, log.Drift) << finding.Drift;
    }
}

TEST(StepLogs, TheWarningsSayWhatTheRecordLacks) {
    const TMeasuredData three = ReadCsvText(test::ThreeStepsLog().Text).Data;
    const TStepFinding unsettled = FindStep(three.Time, three.Input, three.Output);
    ASSERT_EQ(unsettled.Warnings.size(), 1u);
    EXPECT_EQ(unsettled.Warnings[0].rfind("nicht eingeschwungen: die letzten 10 % ändern sich noch um ", 0), 0u)
        << unsettled.Warnings[0];
    EXPECT_GT(unsettled.LastTenthChangePercent, 2.0);

    const TMeasuredData drift = ReadCsvText(test::DownwardDriftLog().Text).Data;
    const TStepFinding drifting = FindStep(drift.Time, drift.Input, drift.Output);
    EXPECT_NEAR(drifting.Drift, 0.004, 0.001);
    ASSERT_FALSE(drifting.Warnings.empty());
    EXPECT_EQ(drifting.Warnings[0].rfind("Ausgangssignal driftet vor dem Sprung um 0.00", 0), 0u)
        << drifting.Warnings[0];
    EXPECT_EQ(drifting.Warnings[0].substr(drifting.Warnings[0].size() - 6), " je s.") << drifting.Warnings[0];
}

} // namespace
} // namespace loopsmith
