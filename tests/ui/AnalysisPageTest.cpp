// The page "Analyse" as the user drives it: the buttons run the page's analysis methods on
// the normalised signals, and the result fields, radio buttons and messages show what they
// found.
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
#include <string>
#include <utility>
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

// The buttons run the page's analyses (whose numbers tests/page checks): the detection shows
// on the type buttons, each method's results and enabled states on the fields as the page
// has them, and its construction in the analysis view.
TEST_F(AnalysisPageTest, TheButtonsRunThePagesAnalysesAndShowTheirResults) {
    const struct {
        const char* Record;
        int Samples;
        long double Step;
        std::function<long double(long double)> Response;
        QRadioButton* Type;
    } detections[] = {
        {"settled", 3001, 0.01L, ThirdOrderGainTwo, Widgets.Type1RB},
        {"ramp", 100, 0.1L, [](long double t) { return 0.5L * t; }, Widgets.Type2RB},
    };
    for (const auto& d : detections) {
        Record(d.Samples, d.Step, d.Response);
        Widgets.Button1->click();
        EXPECT_TRUE(d.Type->isChecked()) << d.Record;
    }

    Record(3001, 0.01L, ThirdOrderGainTwo);
    Widgets.Button1->click();
    const std::pair<QPushButton*, std::int32_t> methods[] = {{Widgets.Button8, ConstructionNone},
                                                             {Widgets.Button9, ConstructionSumTime},
                                                             {Widgets.Button10, ConstructionInflectionTangent},
                                                             {Widgets.Button15, ConstructionLevelMarks},
                                                             {Widgets.Button11, ConstructionPT1Tt}};
    for (const auto& [button, construction] : methods) {
        button->click();
        EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, construction) << button->text().toStdString();
    }
    for (zx::TRealEdit* result : {Widgets.KSEdit, Widgets.TSumEdit, Widgets.TuEdit, Widgets.TaEdit, Widgets.T1Edit})
        EXPECT_NE(result->Value(), 0.0L) << result->objectName().toStdString();
    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        const auto field = static_cast<TPageField>(i);
        SCOPED_TRACE(std::string(PageFieldSettings(field).Name));
        EXPECT_EQ(Widgets.Field(field)->text().toStdString(), Window.PageModel().Fields().Text(field));
        EXPECT_EQ(Widgets.Field(field)->isEnabled(), Window.PageModel().Fields().IsEnabled(field));
    }
    EXPECT_GT(Signals.ApproxTimeList.Count(), 0);
    EXPECT_EQ(Widgets.StatusPanel0->text(), "Fertig.");
    EXPECT_TRUE(Boxes.Shown.empty()) << Boxes.Shown.front().Text;

    // sin(πt/2) oscillates: the oscillation test finds its period.
    Record(1000, 0.01L, [](long double t) { return std::sin(std::acos(-1.0L) * t / 2.0L); });
    Widgets.Button12->click();
    EXPECT_EQ(Window.PageModel().Views.AnalysisConstruction, ConstructionCriticalPeriod);
    EXPECT_NE(Widgets.TPkritEdit->Value(), 0.0L);
    EXPECT_EQ(Widgets.TPkritEdit->text().toStdString(), Window.PageModel().Fields().Text(TPageField::TPkritEdit));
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

} // namespace
} // namespace loopsmith
