// The page "Analyse" as the user drives it: the buttons run the analysis methods on the
// normalised signals and write the result fields, radio buttons and messages.
#include "ui/LoopsmithFm.h"

#include "io/MeasuredData.h"
#include "page/LoopsmithPageModel.h"
#include "ui/TPaintBox.h"
#include "ui/widgets/zxcomps.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/FormWidgets.h"

#include <QPushButton>
#include <QString>
#include <QRadioButton>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

class AnalysisPageTest : public ::testing::Test {
protected:
    // A unit step at t = 0 into the process whose step response is response(t).
    void Record(int samples, long double dt, const std::function<long double(long double)>& response) {
        Window.InitSimulation();
        for (int k = 0; k < samples; ++k) Window.RecordSample(dt, 1.0f, static_cast<float>(response(k * dt)));
        Window.EndSimulation();
    }
    static long double ThirdOrderGainTwo(long double t) {
        return 2.0L * (1.0L - std::exp(-t) * (1.0L + t + t * t / 2.0L));
    }

    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    TPageSignals& Signals = Window.PageModel().Signals();
};

TEST_F(AnalysisPageTest, SettledResponseIsSelfRegulatingWithItsGain) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Widgets.Button1->click();
    EXPECT_TRUE(Widgets.Type1RB->isChecked());
    EXPECT_TRUE(Boxes.Shown.empty());
    Widgets.Button8->click();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Widgets.InEdit->text(), "1");
    EXPECT_NEAR(static_cast<double>(Widgets.KSEdit->Value()), 2.0, 2e-3);
    EXPECT_EQ(Widgets.KSEdit->text(), Widgets.OutEdit->text()) << "KS follows Out∞/In∞ as displayed";
    EXPECT_TRUE(Widgets.KSEdit->isEnabled());
    EXPECT_FALSE(Widgets.KISEdit->isEnabled());
}

// A host model whose input is not wired gives an input of 0: KS showed 99999 and the rules
// used it. The gain is refused with its reason and KS keeps its 0.
TEST_F(AnalysisPageTest, NoInputGivesNoGain) {
    Window.InitSimulation();
    for (int k = 0; k < 3001; ++k) Window.RecordSample(0.01L, 0.0f, static_cast<float>(ThirdOrderGainTwo(k * 0.01L)));
    Window.EndSimulation();
    Widgets.Type1RB->click();
    Widgets.Button8->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(
        Boxes.Shown[0].Text.rfind("Parameter konnten nicht ermittelt werden: Das Eingangssignal springt nicht", 0), 0u)
        << Boxes.Shown[0].Text;
    EXPECT_EQ(Widgets.KSEdit->Value(), 0.0L);
    EXPECT_TRUE(Widgets.KSEdit->isEnabled());
}

TEST_F(AnalysisPageTest, RampIsIntegrating) {
    Record(100, 0.1L, [](long double t) { return 0.5L * t; });
    Widgets.Button1->click();
    EXPECT_TRUE(Widgets.Type2RB->isChecked());
    Widgets.Button8->click();
    EXPECT_EQ(Widgets.OutEdit->text(), "***");
    EXPECT_EQ(Widgets.KISEdit->text(), "0.5");
    EXPECT_FALSE(Widgets.KSEdit->isEnabled());
    EXPECT_FALSE(Widgets.InEdit->isEnabled());
    EXPECT_TRUE(Widgets.KISEdit->isEnabled());
}

TEST_F(AnalysisPageTest, FailuresShowTheirMessagesAndLeaveTheTypeUnknown) {
    Record(9, 0.1L, ThirdOrderGainTwo);
    Widgets.Type1RB->setChecked(true);
    Widgets.Button1->click();
    EXPECT_TRUE(Widgets.Type3RB->isChecked());
    Widgets.Button8->click();
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Streckentyp konnte nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.");
    EXPECT_EQ(Boxes.Shown[1].Text,
              "Parameter konnten nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.");
    EXPECT_EQ(Boxes.Shown[1].Icon, zx::TMsgIcon::Information);

    Record(50, 0.1L, [](long double) { return 0.0L; }); // flat: 0/0 in the settling test
    Widgets.Button1->click();
    EXPECT_EQ(Boxes.Shown.back().Text, "Streckentyp konnte nicht ermittelt werden: Numerischer Fehler.");
}

TEST_F(AnalysisPageTest, TypedEndValuesGiveTheGainAtOnce) {
    Widgets.InEdit->setText("2");
    Widgets.OutEdit->setText("5");
    EXPECT_EQ(Widgets.KSEdit->text(), "2.5");
    Widgets.InEdit->setText("0"); // the quotient faults: KS stays
    EXPECT_EQ(Widgets.KSEdit->text(), "2.5");
}

TEST_F(AnalysisPageTest, ANewRunResetsEveryResult) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Widgets.Button1->click();
    Widgets.Button8->click();
    Widgets.Button10->click();
    Widgets.nEdit->SetValue(4);
    Window.InitSimulation();
    EXPECT_TRUE(Widgets.Type3RB->isChecked());
    for (zx::TRealEdit* field : {Widgets.KSEdit, Widgets.InEdit, Widgets.OutEdit, Widgets.TuEdit, Widgets.TgEdit})
        EXPECT_EQ(field->text(), "0") << field->objectName().toStdString();
    EXPECT_EQ(Widgets.nEdit->text(), "0");
}

// New data, from a run or from a file, resets every result computed from the old data: the
// controller parameters (and so what "In Zwischenablage" copies), the fitted curve, the
// construction and the level marks; the analysis view then shows what a fresh window shows
// for the same data. Before, the old KR, TN and TV and the old marks stayed.
TEST_F(AnalysisPageTest, NewDataResetsEveryResultOfTheOldData) {
    auto slowResponse = [](long double t) { return 3.0L * (1.0L - std::exp(-t / 4.0L)); };
    TMeasuredData slow;
    for (int k = 0; k < 2001; ++k) {
        slow.Time.push_back(0.02f * static_cast<float>(k));
        slow.Input.push_back(1.0f);
        slow.Output.push_back(static_cast<float>(slowResponse(0.02L * k)));
    }
    const struct {
        const char* how;
        std::function<void(TForm1&)> load;
    } cases[] = {
        {"a run",
         [&](TForm1& window) {
             window.InitSimulation();
             for (std::size_t k = 0; k < slow.Time.size(); ++k)
                 window.RecordSample(0.02L, slow.Input[k], slow.Output[k]);
             window.EndSimulation();
         }},
        {"measured data", [&](TForm1& window) { window.AdoptMeasuredData(slow, QStringLiteral("slow.csv")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        zx::test::CapturingClipboard clipboard;
        TForm1 window;
        const test::TFormWidgets widgets(window);
        window.InitSimulation();
        for (int k = 0; k < 3001; ++k)
            window.RecordSample(0.01L, 1.0f, static_cast<float>(ThirdOrderGainTwo(k * 0.01L)));
        window.EndSimulation();
        for (QPushButton* button :
             {widgets.Button1, widgets.Button8, widgets.Button10, widgets.Button11, widgets.Button15})
            button->click();
        widgets.PIDControllerRB->click();
        widgets.Button13->click();
        ASSERT_NE(widgets.KREdit->text(), "0.00") << "the old data gave a controller";
        ASSERT_EQ(window.PageModel().Views.AnalysisConstruction, ConstructionLevelMarks);
        ASSERT_GT(window.PageModel().Signals().ApproxTimeList.Count(), 0);

        c.load(window);
        for (zx::TRealEdit* field : {widgets.KREdit, widgets.TNEdit, widgets.TVEdit})
            EXPECT_EQ(field->text(), "0.00") << field->objectName().toStdString();
        widgets.Button14->click();
        EXPECT_EQ(clipboard.Content, "1\r\n1\r\n1\r\n0.00\r\n0.00\r\n0.00\r\n");
        EXPECT_EQ(window.PageModel().Views.AnalysisConstruction, ConstructionNone);
        EXPECT_EQ(window.PageModel().Views.MarkTimes, (std::array<long double, 3>{}));
        EXPECT_EQ(window.PageModel().Signals().ApproxTimeList.Count(), 0);
        EXPECT_EQ(window.PageModel().FKR, 0.0L);

        TForm1 fresh;
        const test::TFormWidgets freshWidgets(fresh);
        c.load(fresh);
        window.PaintAllViews();
        fresh.PaintAllViews();
        EXPECT_EQ(widgets.PaintBox3->Canvas(), freshWidgets.PaintBox3->Canvas()) << "the old marks are gone";
    }
}

TEST_F(AnalysisPageTest, EveryMethodRunsOnARecordedResponse) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Widgets.Button1->click();
    Widgets.Button8->click();
    Widgets.Button9->click(); // sum time: three lags of 1 s give 3 s
    EXPECT_NEAR(static_cast<double>(Widgets.TSumEdit->Value()), 3.0, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 2);
    Widgets.Button10->click(); // tangent of (1+s)^-3: Tu ≈ 0.81, Tg ≈ 3.7
    EXPECT_NEAR(static_cast<double>(Widgets.TuEdit->Value()), 0.805, 0.02);
    EXPECT_NEAR(static_cast<double>(Widgets.TgEdit->Value()), 3.695, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 1);
    Widgets.Button15->click(); // three equal lags: n = 3, T ≈ 1
    EXPECT_EQ(Widgets.nEdit->Value(), 3);
    EXPECT_NEAR(static_cast<double>(Widgets.TaEdit->Value()), 1.0, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 5);
    Widgets.Button11->click();
    EXPECT_GT(Widgets.T1Edit->Value(), 1.0L);
    EXPECT_GT(Widgets.TtEdit->Value(), 0.0L);
    EXPECT_GT(Signals.ApproxTimeList.Count(), 0);
    EXPECT_EQ(Widgets.StatusPanel0->text(), "Fertig.");
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Text;
}

TEST_F(AnalysisPageTest, OscillationGivesTheCriticalPeriod) {
    // sin(πt/2): peaks at 1 and 5
    Record(1000, 0.01L, [](long double t) { return std::sin(std::acos(-1.0L) * t / 2.0L); });
    Widgets.Button12->click();
    EXPECT_NEAR(static_cast<double>(Widgets.TPkritEdit->Value()), 4.0, 0.011);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 4);
}

} // namespace
} // namespace loopsmith
