// The page "Analyse" without a window: on a recorded response the detection checks the
// process type, each analysis writes its results and the enabled states into the page's
// fields and leaves the construction of its method, and what it returns is the message the
// window shows (none on success).
#include "analysis/AnalysisMessages.h"
#include "page/TextPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace loopsmith {
namespace {

class PageAnalyses : public ::testing::Test {
protected:
    // A run of the given samples at steps of dt, the input stepping to input at t = 0 into
    // the process whose step response is response(t), recorded and adopted as the window
    // records a run.
    void Record(int samples, long double dt, const std::function<long double(long double)>& response,
                float input = 1.0f) {
        std::vector<float> time, in, out;
        for (int k = 0; k < samples; ++k) {
            time.push_back(static_cast<float>(static_cast<long double>(k) * dt));
            in.push_back(input);
            out.push_back(static_cast<float>(response(k * dt)));
        }
        Page.Page.RecordSamples(time, in, out);
        Page.Page.AdoptRecording();
    }
    static long double ThirdOrderGainTwo(long double t) {
        return 2.0L * (1.0L - std::exp(-t) * (1.0L + t + t * t / 2.0L));
    }
    double Value(TPageField field) const { return static_cast<double>(Page.Fields.RealValue(field)); }

    TTextPage Page;
    TLoopsmithPage& Model = Page.Page;
};

TEST_F(PageAnalyses, SettledResponseIsSelfRegulatingWithItsGain) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    EXPECT_EQ(ProcessTypeMessage(Model.DetectProcessType(), Model.RecordSource()), "");
    EXPECT_EQ(Model.CheckedProcessType(), TProcessType::SelfRegulating);
    EXPECT_EQ(ParameterMessage(Model.DetermineProcessGain()), "");
    EXPECT_EQ(Page.Fields.Text(TPageField::InEdit), "1");
    EXPECT_NEAR(Value(TPageField::KSEdit), 2.0, 2e-3);
    EXPECT_EQ(Page.Fields.Text(TPageField::KSEdit), Page.Fields.Text(TPageField::OutEdit))
        << "KS follows Out∞/In∞ as displayed";
    EXPECT_TRUE(Page.Fields.IsEnabled(TPageField::KSEdit));
    EXPECT_FALSE(Page.Fields.IsEnabled(TPageField::KISEdit));
}

// A host model whose input is not wired gives an input of 0: KS showed 99999 and the rules
// used it. The gain is refused with its reason and KS keeps its 0.
TEST_F(PageAnalyses, NoInputGivesNoGain) {
    Record(3001, 0.01L, ThirdOrderGainTwo, 0.0f);
    Model.CheckProcessType(TProcessType::SelfRegulating);
    const std::string_view message = ParameterMessage(Model.DetermineProcessGain());
    EXPECT_EQ(message.rfind("Parameter konnten nicht ermittelt werden: Das Eingangssignal springt nicht", 0), 0u)
        << message;
    EXPECT_EQ(Page.Fields.RealValue(TPageField::KSEdit), 0.0L);
    EXPECT_TRUE(Page.Fields.IsEnabled(TPageField::KSEdit));
}

TEST_F(PageAnalyses, RampIsIntegrating) {
    Record(100, 0.1L, [](long double t) { return 0.5L * t; });
    Model.DetectProcessType();
    EXPECT_EQ(Model.CheckedProcessType(), TProcessType::Integrating);
    Model.DetermineProcessGain();
    EXPECT_EQ(Page.Fields.Text(TPageField::OutEdit), "***");
    EXPECT_EQ(Page.Fields.Text(TPageField::KISEdit), "0.5");
    EXPECT_FALSE(Page.Fields.IsEnabled(TPageField::KSEdit));
    EXPECT_FALSE(Page.Fields.IsEnabled(TPageField::InEdit));
    EXPECT_TRUE(Page.Fields.IsEnabled(TPageField::KISEdit));
}

TEST_F(PageAnalyses, EveryMethodRunsOnARecordedResponse) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    EXPECT_EQ(ProcessTypeMessage(Model.DetectProcessType(), Model.RecordSource()), "");
    EXPECT_EQ(ParameterMessage(Model.DetermineProcessGain()), "");
    // Sum time: three lags of 1 s give 3 s.
    EXPECT_EQ(SumTimeMessage(Model.DetermineSumTime().Code), "");
    EXPECT_NEAR(Value(TPageField::TSumEdit), 3.0, 0.05);
    EXPECT_EQ(Model.Views.AnalysisConstruction, ConstructionSumTime);
    // The tangent of (1+s)^-3: Tu ≈ 0.81, Tg ≈ 3.7.
    EXPECT_EQ(ParameterMessage(Model.DetermineInflectionTangent().Code), "");
    EXPECT_NEAR(Value(TPageField::TuEdit), 0.805, 0.02);
    EXPECT_NEAR(Value(TPageField::TgEdit), 3.695, 0.05);
    EXPECT_EQ(Model.Views.AnalysisConstruction, ConstructionInflectionTangent);
    // Three equal lags: n = 3, T ≈ 1.
    EXPECT_EQ(PTnMessage(Model.DeterminePTnApproximation(), Model.RecordSource()), "");
    EXPECT_EQ(Page.Fields.IntegerValue(TPageField::nEdit), 3);
    EXPECT_NEAR(Value(TPageField::TaEdit), 1.0, 0.05);
    EXPECT_EQ(Model.Views.AnalysisConstruction, ConstructionLevelMarks);
    EXPECT_TRUE(Model.DeterminePT1TtApproximation().Ok);
    EXPECT_GT(Page.Fields.RealValue(TPageField::T1Edit), 1.0L);
    EXPECT_GT(Page.Fields.RealValue(TPageField::TtEdit), 0.0L);
    EXPECT_GT(Page.ApproxTimeList.Count(), 0);
}

TEST_F(PageAnalyses, OscillationGivesTheCriticalPeriod) {
    // sin(πt/2): peaks at 1 and 5
    Record(1000, 0.01L, [](long double t) { return std::sin(std::acos(-1.0L) * t / 2.0L); });
    EXPECT_TRUE(Model.DetermineCriticalPeriod().Ok);
    EXPECT_NEAR(Value(TPageField::TPkritEdit), 4.0, 0.011);
    EXPECT_EQ(Model.Views.AnalysisConstruction, ConstructionCriticalPeriod);
}

} // namespace
} // namespace loopsmith
