// The signal set as the window holds it: the end of a run, the "Norm." buttons handing the
// readouts to the page, and the marker readout.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "tests/ui/FormWidgets.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

class SignalSetTest : public ::testing::Test {
protected:
    // A run of samples with step dt, input 0 before and 1 after the step time.
    void Run(int samples, long double dt, long double stepTime = 1.0L) {
        Window.InitSimulation();
        for (int k = 0; k < samples; ++k) {
            const long double t = k * dt;
            Window.RecordSample(dt, t >= stepTime ? 1.0f : 0.0f, static_cast<float>(t));
        }
        Window.EndSimulation();
    }
    float LastNormTime() const { return Signals.TimeNormList.Value(Signals.TimeNormList.Count() - 1); }

    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    TPageSignals& Signals = Window.PageModel().Signals();
};

TEST_F(SignalSetTest, EndOfRunResetsTheWindowToTheWholeRecording) {
    Run(1000, 0.01L);
    EXPECT_EQ(Widgets.tStartEdit->text(), "0");
    EXPECT_EQ(Widgets.tEndEdit->text(), "9.99");
    EXPECT_EQ(Widgets.InOffsetEdit->text(), "0");
    EXPECT_EQ(Widgets.OutOffsetEdit->text(), "0");
    ASSERT_EQ(Signals.TimeNormList.Count(), 1000);
    for (int k = 0; k < 1000; k += 37) EXPECT_EQ(Signals.OutNormList.Value(k), Signals.OutList.Value(k));
    EXPECT_EQ(Widgets.StatusPanel0->text(), "Fertig.");
}

// A "Norm." button hands the page the readout's value as typed; the page shows and reads
// back the parameter in its format (tests/page): a typed end between two samples shows to
// the step's digits.
TEST_F(SignalSetTest, NormButtonsHandTheTypedReadoutToThePage) {
    Run(1235, 0.01L);
    Widgets.t2CursorEdit->setText("12.3041");
    Widgets.Button3->click();
    EXPECT_EQ(Widgets.tEndEdit->text(), "12.3");
    EXPECT_EQ(Window.PageModel().Fields().Text(TPageField::tEndEdit), "12.3");
    EXPECT_LE(LastNormTime(), 12.3041f);
    EXPECT_GE(LastNormTime(), 12.29f);
}

TEST_F(SignalSetTest, EveryButtonSetsItsOwnParameterOnly) {
    Run(500, 0.01L);
    // A typed readout counts until the next repaint of the original view fills the readouts
    // from the cursors again, so each value is typed right before its button.
    const struct {
        zx::TRealEdit* readout;
        const char* typed;
        QPushButton* button;
        zx::TRealEdit* parameter;
    } presses[] = {{Widgets.t1CursorEdit, "1", Widgets.Button2, Widgets.tStartEdit},
                   {Widgets.t2CursorEdit, "3", Widgets.Button3, Widgets.tEndEdit},
                   {Widgets.In1CursorEdit, "0.5", Widgets.Button4, Widgets.InOffsetEdit},
                   {Widgets.In2CursorEdit, "0.75", Widgets.Button5, Widgets.InOffsetEdit},
                   {Widgets.Out1CursorEdit, "2", Widgets.Button7, Widgets.OutOffsetEdit},
                   {Widgets.Out2CursorEdit, "4", Widgets.Button6, Widgets.OutOffsetEdit}};
    for (const auto& press : presses) {
        press.readout->setText(press.typed);
        press.button->click();
        EXPECT_EQ(press.parameter->text(), press.typed);
    }
    EXPECT_EQ(Widgets.tStartEdit->text(), "1");
    EXPECT_EQ(Widgets.tEndEdit->text(), "3");
    ASSERT_EQ(Signals.TimeNormList.Count(), 201); // 1.00 … 3.00
    EXPECT_FLOAT_EQ(Signals.OutNormList.Value(0), 1.0f - 4.0f);

    Widgets.t1CursorEdit->setText("5");
    Widgets.Button2->click(); // window start above its end
    EXPECT_EQ(Signals.TimeNormList.Count(), 0);
}

TEST_F(SignalSetTest, MarkerReadout) {
    const struct {
        float t1, y1, t2, y2;
        const char *dt, *dy, *dydt, *y2y1;
    } cases[] = {
        {1.0f, 0.5f, 3.0f, 1.5f, "2", "1", "0.5", "3"},
        // The slope comes from the displayed 0.00123, not from the exact difference; a ratio
        // without meaning is "–" (it was the stand-in 99999.99, shown as 1E5).
        {0.0f, 0.0f, 0.0012345f, 1.0f, "0.00123", "1", "813", "–"},
        {2.0f, 1.0f, 2.0f, 3.0f, "0", "2", "–", "3"},
        {2.0f, 0.0f, 2.0f, 0.0f, "0", "0", "–", "–"},
        {1.0f, -2.0f, 3.0f, 1.0f, "2", "3", "1.5", "-0.5"},
    };
    for (const auto& c : cases) {
        Window.PageModel().MoveMarker(1, c.t1, c.y1);
        Window.PageModel().MoveMarker(2, c.t2, c.y2);
        EXPECT_EQ(Widgets.dtNormEdit->text(), c.dt);
        EXPECT_EQ(Widgets.dyNormEdit->text(), c.dy);
        EXPECT_EQ(Widgets.dydtNormEdit->text(), c.dydt);
        EXPECT_EQ(Widgets.y2y1NormEdit->text(), c.y2y1);
    }
}

TEST_F(SignalSetTest, ARunWithoutSamplesLeavesEmptyLists) {
    Run(0, 0.01L);
    EXPECT_EQ(Signals.TimeList.Count(), 0);
    EXPECT_EQ(Signals.TimeNormList.Count(), 0);
    EXPECT_EQ(Widgets.tEndEdit->text(), "0");
    Widgets.Button3->click();
    EXPECT_EQ(Signals.TimeNormList.Count(), 0);
}

} // namespace
} // namespace loopsmith
