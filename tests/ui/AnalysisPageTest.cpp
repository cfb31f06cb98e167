// The page "Analyse" as the user drives it: the buttons run the analysis methods on the
// normalised signals and write the result fields, radio buttons and messages.
#include "ui/LoopsmithFm.h"

#include "io/MeasuredData.h"
#include "page/LoopsmithPageModel.h"
#include "ui/TPaintBox.h"
#include "ui/widgets/zxcomps.h"
#include "tests/common/CapturingServices.h"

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
};

TEST_F(AnalysisPageTest, SettledResponseIsSelfRegulatingWithItsGain) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Window.Button1->click();
    EXPECT_TRUE(Window.Type1RB->isChecked());
    EXPECT_TRUE(Boxes.Shown.empty());
    Window.Button8->click();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Window.InEdit->text(), "1");
    EXPECT_NEAR(static_cast<double>(Window.KSEdit->Value()), 2.0, 2e-3);
    EXPECT_EQ(Window.KSEdit->text(), Window.OutEdit->text()) << "KS follows Out∞/In∞ as displayed";
    EXPECT_TRUE(Window.KSEdit->isEnabled());
    EXPECT_FALSE(Window.KISEdit->isEnabled());
}

// A host model whose input is not wired gives an input of 0: KS showed 99999 and the rules
// used it. The gain is refused with its reason and KS keeps its 0.
TEST_F(AnalysisPageTest, NoInputGivesNoGain) {
    Window.InitSimulation();
    for (int k = 0; k < 3001; ++k) Window.RecordSample(0.01L, 0.0f, static_cast<float>(ThirdOrderGainTwo(k * 0.01L)));
    Window.EndSimulation();
    Window.Type1RB->click();
    Window.Button8->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(
        Boxes.Shown[0].Text.rfind("Parameter konnten nicht ermittelt werden: Das Eingangssignal springt nicht", 0), 0u)
        << Boxes.Shown[0].Text;
    EXPECT_EQ(Window.KSEdit->Value(), 0.0L);
    EXPECT_TRUE(Window.KSEdit->isEnabled());
}

TEST_F(AnalysisPageTest, RampIsIntegrating) {
    Record(100, 0.1L, [](long double t) { return 0.5L * t; });
    Window.Button1->click();
    EXPECT_TRUE(Window.Type2RB->isChecked());
    Window.Button8->click();
    EXPECT_EQ(Window.OutEdit->text(), "***");
    EXPECT_EQ(Window.KISEdit->text(), "0.5");
    EXPECT_FALSE(Window.KSEdit->isEnabled());
    EXPECT_FALSE(Window.InEdit->isEnabled());
    EXPECT_TRUE(Window.KISEdit->isEnabled());
}

TEST_F(AnalysisPageTest, FailuresShowTheirMessagesAndLeaveTheTypeUnknown) {
    Record(9, 0.1L, ThirdOrderGainTwo);
    Window.Type1RB->setChecked(true);
    Window.Button1->click();
    EXPECT_TRUE(Window.Type3RB->isChecked());
    Window.Button8->click();
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Streckentyp konnte nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.");
    EXPECT_EQ(Boxes.Shown[1].Text,
              "Parameter konnten nicht ermittelt werden: Nicht genügend Werte für Streckenanalyse vorhanden.");
    EXPECT_EQ(Boxes.Shown[1].Icon, zx::TMsgIcon::Information);

    Record(50, 0.1L, [](long double) { return 0.0L; }); // flat: 0/0 in the settling test
    Window.Button1->click();
    EXPECT_EQ(Boxes.Shown.back().Text, "Streckentyp konnte nicht ermittelt werden: Numerischer Fehler.");
}

TEST_F(AnalysisPageTest, TypedEndValuesGiveTheGainAtOnce) {
    Window.InEdit->setText("2");
    Window.OutEdit->setText("5");
    EXPECT_EQ(Window.KSEdit->text(), "2.5");
    Window.InEdit->setText("0"); // the quotient faults: KS stays
    EXPECT_EQ(Window.KSEdit->text(), "2.5");
}

TEST_F(AnalysisPageTest, ANewRunResetsEveryResult) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Window.Button1->click();
    Window.Button8->click();
    Window.Button10->click();
    Window.nEdit->SetValue(4);
    Window.InitSimulation();
    EXPECT_TRUE(Window.Type3RB->isChecked());
    for (zx::TRealEdit* field : {Window.KSEdit, Window.InEdit, Window.OutEdit, Window.TuEdit, Window.TgEdit})
        EXPECT_EQ(field->text(), "0") << field->objectName().toStdString();
    EXPECT_EQ(Window.nEdit->text(), "0");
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
        window.InitSimulation();
        for (int k = 0; k < 3001; ++k)
            window.RecordSample(0.01L, 1.0f, static_cast<float>(ThirdOrderGainTwo(k * 0.01L)));
        window.EndSimulation();
        for (QPushButton* button : {window.Button1, window.Button8, window.Button10, window.Button11, window.Button15})
            button->click();
        window.PIDControllerRB->click();
        window.Button13->click();
        ASSERT_NE(window.KREdit->text(), "0.00") << "the old data gave a controller";
        ASSERT_EQ(window.PageModel().Views.AnalysisConstruction, ConstructionLevelMarks);
        ASSERT_GT(window.ApproxTimeList.Count(), 0);

        c.load(window);
        for (zx::TRealEdit* field : {window.KREdit, window.TNEdit, window.TVEdit})
            EXPECT_EQ(field->text(), "0.00") << field->objectName().toStdString();
        window.Button14->click();
        EXPECT_EQ(clipboard.Content, "1\r\n1\r\n1\r\n0.00\r\n0.00\r\n0.00\r\n");
        EXPECT_EQ(window.PageModel().Views.AnalysisConstruction, ConstructionNone);
        EXPECT_EQ(window.PageModel().Views.MarkTimes, (std::array<long double, 3>{}));
        EXPECT_EQ(window.ApproxTimeList.Count(), 0);
        EXPECT_EQ(window.PageModel().FKR, 0.0L);

        TForm1 fresh;
        c.load(fresh);
        window.PaintAllViews();
        fresh.PaintAllViews();
        EXPECT_EQ(window.PaintBox3->Canvas(), fresh.PaintBox3->Canvas()) << "the old marks are gone";
    }
}

TEST_F(AnalysisPageTest, EveryMethodRunsOnARecordedResponse) {
    Record(3001, 0.01L, ThirdOrderGainTwo);
    Window.Button1->click();
    Window.Button8->click();
    Window.Button9->click(); // sum time: three lags of 1 s give 3 s
    EXPECT_NEAR(static_cast<double>(Window.TSumEdit->Value()), 3.0, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 2);
    Window.Button10->click(); // tangent of (1+s)^-3: Tu ≈ 0.81, Tg ≈ 3.7
    EXPECT_NEAR(static_cast<double>(Window.TuEdit->Value()), 0.805, 0.02);
    EXPECT_NEAR(static_cast<double>(Window.TgEdit->Value()), 3.695, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 1);
    Window.Button15->click(); // three equal lags: n = 3, T ≈ 1
    EXPECT_EQ(Window.nEdit->Value(), 3);
    EXPECT_NEAR(static_cast<double>(Window.TaEdit->Value()), 1.0, 0.05);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 5);
    Window.Button11->click();
    EXPECT_GT(Window.T1Edit->Value(), 1.0L);
    EXPECT_GT(Window.TtEdit->Value(), 0.0L);
    EXPECT_GT(Window.ApproxTimeList.Count(), 0);
    EXPECT_EQ(Window.StatusText(), "Fertig.");
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Text;
}

TEST_F(AnalysisPageTest, OscillationGivesTheCriticalPeriod) {
    // sin(πt/2): peaks at 1 and 5
    Record(1000, 0.01L, [](long double t) { return std::sin(std::acos(-1.0L) * t / 2.0L); });
    Window.Button12->click();
    EXPECT_NEAR(static_cast<double>(Window.TPkritEdit->Value()), 4.0, 0.011);
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, 4);
}

} // namespace
} // namespace loopsmith
