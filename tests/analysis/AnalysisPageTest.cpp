// The page's messages, field settings and enabled-state rules.
#include "analysis/AnalysisFields.h"
#include "analysis/AnalysisMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace loopsmith {
namespace {

TEST(AnalysisMessages, ShareTheParameterTextsButNotTheUnsuitableSumTimeType) {
    for (int code : {AnalysisTooFewValues, AnalysisNegativeGain})
        EXPECT_EQ(SumTimeMessage(code), ParameterMessage(code));
    EXPECT_EQ(SumTimeMessage(AnalysisUnsuitableType),
              "Parameter konnten nicht ermittelt werden: Ungeeigneter Streckentyp.");
    EXPECT_EQ(ParameterMessage(AnalysisUnsuitableType),
              "Parameter konnten nicht ermittelt werden: Unbekannter Streckentyp. Ermitteln Sie "
              "zunächst den Streckentyp bzw. wählen Sie ihn manuell.");
    EXPECT_EQ(ProcessTypeMessage(AnalysisNumericError),
              "Streckentyp konnte nicht ermittelt werden: Numerischer Fehler.");
    EXPECT_EQ(ProcessTypeMessage(AnalysisUnsuitableType),
              "Unbekannter Streckentyp. Wiederholen Sie die Simulation mit kleinerer Schrittweite "
              "und/oder größerer Simulationsdauer oder wählen Sie den Streckentyp manuell.");
}

TEST(AnalysisMessages, SuccessAndForeignCodesShowNoBox) {
    EXPECT_TRUE(ProcessTypeMessage(AnalysisOk).empty());
    EXPECT_TRUE(ParameterMessage(AnalysisOk).empty());
    EXPECT_TRUE(SumTimeMessage(AnalysisOk).empty());
    // −4 belongs to the type detection only.
    EXPECT_TRUE(ParameterMessage(AnalysisNumericError).empty());
}

TEST(AnalysisFields, TableIsIndexedByFieldAndNamesEachControlOnce) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < AnalysisFieldCount; ++i) {
        const TAnalysisFieldSpec& entry = AnalysisFieldTable()[i];
        EXPECT_EQ(static_cast<std::size_t>(entry.Field), i);
        EXPECT_EQ(&AnalysisFieldSpec(entry.Field), &entry);
        names.insert(std::string(entry.Name));
        // Only the order is an integer field; every real result shows "%12.4g" from 0 to 1e30.
        EXPECT_EQ(entry.IsInteger, entry.Field == TAnalysisField::nEdit);
        if (!entry.IsInteger) {
            EXPECT_EQ(entry.Format, "%12.4g");
            EXPECT_EQ(entry.MaxValue, 1e30L);
            EXPECT_EQ(entry.InitialText, "0.00");
        }
    }
    EXPECT_EQ(names.size(), AnalysisFieldCount);
    EXPECT_EQ(AnalysisFieldSpec(TAnalysisField::nEdit).Format, "%3d");
    EXPECT_EQ(AnalysisFieldSpec(TAnalysisField::TSumEdit).LabelSubscript, "Σ");
}

TEST(AnalysisFields, ResetClearsEveryFieldOnce) {
    std::set<TAnalysisField> fields(ResetBeforeTypeReset.begin(), ResetBeforeTypeReset.end());
    fields.insert(ResetAfterTypeReset.begin(), ResetAfterTypeReset.end());
    EXPECT_EQ(fields.size(), AnalysisFieldCount);
}

TEST(AnalysisFields, EnabledStatesFollowTheProcessType) {
    const TGainFieldStates selfRegulating = GainFieldStates(TProcessType::SelfRegulating);
    EXPECT_TRUE(selfRegulating.InEnabled && selfRegulating.OutEnabled && selfRegulating.KSEnabled);
    EXPECT_FALSE(selfRegulating.KISEnabled);
    const TGainFieldStates integrating = GainFieldStates(TProcessType::Integrating);
    EXPECT_FALSE(integrating.InEnabled || integrating.OutEnabled || integrating.KSEnabled);
    EXPECT_TRUE(integrating.KISEnabled);
    const TGainFieldStates unknown = GainFieldStates(TProcessType::Unknown);
    EXPECT_FALSE(unknown.InEnabled || unknown.OutEnabled || unknown.KSEnabled || unknown.KISEnabled);
    EXPECT_TRUE(TgEditEnabled(TProcessType::SelfRegulating));
    EXPECT_FALSE(TgEditEnabled(TProcessType::Integrating));
}

} // namespace
} // namespace loopsmith
