// Messages that say what failed in a record long enough to analyse, and what to do with a
// measured log, where the block's own texts speak of too few values or of its simulation.
#include "analysis/AnalysisMessages.h"
#include "analysis/PTnApproximation.h"
#include "tests/analysis/AnalysisRecord.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

TEST(PTnMessage, ALevelNotCrossedIsNamedWithTheEndValue) {
    struct TCase {
        const char* Name;
        std::vector<long double> Outputs;
        int MissedLevel;
        std::string Message;
    };
    const std::string opening = "Parameter konnten nicht ermittelt werden: Die Sprungantwort steigt ";
    const TCase cases[] = {
        // The window begins after the step: already above 10 % of the end value 2.
        {"StartsAboveTenPercent",
         {0.5, 1, 1.5, 1.8, 1.9, 2, 2, 2, 2, 2, 2, 2},
         0,
         opening + "im Zeitfenster nicht durch 10 % ihres Endwerts 2. Beginnt das Zeitfenster erst nach dem Sprung?"},
        // One jump beyond the end value, then down to it: 10 % between samples 0 and 1, no 50 % after.
        {"OvershootsInOneStep",
         {0, 1.5, 1.4, 1.3, 1.2, 1.1, 1, 1, 1, 1, 1, 1},
         1,
         opening + "nach T(10%) = 0.06667 nicht mehr durch 50 % ihres Endwerts 1."},
        // A spike of noise at the end raises the end value (the mean of the last three, 2.2/3):
        // 90 % of it lies only in the last pair, beyond the search; 50 % is crossed at
        // 3 + (0.3667 - 0.3)/0.1.
        {"EndsOnASpike",
         {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55, 0.6, 0.6, 0.6, 0.6, 1.0},
         2,
         opening + "nach T(50%) = 3.667 nicht mehr durch 90 % ihres Endwerts 0.7333."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TRecord record(1.0L, c.Outputs);
        std::array<long double, 3> times{}, levels{};
        const TPTnApproximationResult result =
            DeterminePTnApproximation(record.Time, record.Out, TProcessType::SelfRegulating, times, levels);
        EXPECT_EQ(result.Code, AnalysisTooFewValues);
        EXPECT_EQ(result.MissedLevel, c.MissedLevel);
        EXPECT_EQ(PTnMessage(result, TRecordSource::MeasuredData), c.Message);
        // The block's own run keeps its original text.
        EXPECT_EQ(PTnMessage(result, TRecordSource::Simulation), ParameterMessage(AnalysisTooFewValues));
    }
}

// Fewer than ten samples keep the block's own text, and so do the other codes.
TEST(PTnMessage, OtherRefusalsKeepTheParameterTexts) {
    test::TRecord shortRecord(1.0L, {0, 0.5, 1, 1, 1});
    std::array<long double, 3> times{}, levels{};
    for (TProcessType type : {TProcessType::SelfRegulating, TProcessType::Integrating}) {
        const TPTnApproximationResult result =
            DeterminePTnApproximation(shortRecord.Time, shortRecord.Out, type, times, levels);
        EXPECT_EQ(result.MissedLevel, -1);
        EXPECT_EQ(PTnMessage(result, TRecordSource::MeasuredData), ParameterMessage(result.Code));
        EXPECT_FALSE(PTnMessage(result, TRecordSource::MeasuredData).empty());
    }
}

TEST(ProcessTypeMessage, AMeasuredLogIsNotAdvisedToRepeatTheSimulation) {
    const std::string_view simulation = ProcessTypeMessage(AnalysisUnsuitableType, TRecordSource::Simulation);
    const std::string_view measured = ProcessTypeMessage(AnalysisUnsuitableType, TRecordSource::MeasuredData);
    EXPECT_NE(simulation.find("Wiederholen Sie die Simulation"), std::string_view::npos);
    EXPECT_EQ(measured, "Unbekannter Streckentyp: Die Aufzeichnung endet weder auf einem festen Wert noch in einem "
                        "gleichmäßigen Anstieg. Werten Sie eine längere Aufzeichnung aus, die das Ende des Übergangs "
                        "enthält, wählen Sie ein anderes Zeitfenster oder wählen Sie den Streckentyp manuell.");
    for (int code : {AnalysisTooFewValues, AnalysisNegativeGain, AnalysisNumericError, AnalysisOk})
        EXPECT_EQ(ProcessTypeMessage(code, TRecordSource::MeasuredData), ProcessTypeMessage(code)) << code;
}

} // namespace
} // namespace loopsmith
