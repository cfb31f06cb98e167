// The three views as the user sees them: curves, cursors and markers on the views'
// surfaces, the cursor readouts, dragging in exclusive-or mode, and printing.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "platform/ZXPrinting.h"
#include "plot/ZXGraphic.h"
#include "tests/common/CapturingServices.h"
#include "tests/common/WriteFaults.h"
#include "tests/ui/PdfPrinter.h"
#include "ui/PageLayout.h"
#include "ui/TPaintBox.h"
#include "tests/ui/FormWidgets.h"
#include "tests/ui/ViewMouse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <limits>
#include <stdexcept>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Runs the main window as a user would and judges it by its canvases, readout fields, message
// boxes and printed files. Samples go through the simulation calls into the page model, painting
// draws them and brings cursors and readouts up to date, and mouse or keyboard input changes the
// model in turn. All views share one plot object that holds the scaling of the last drawing, so
// the tests paint the view in question before converting between pixels, page and world units. The
// printing tests replace the print destination by a temporary folder and look at what is left in
// it.
const QRgb Navy = qRgb(0, 0, 128);
// Marker 2's line as it looks on white ground. Its own colour is (255, 127, 255), and 255 xor 127
// = 128 in the green channel.
const QRgb Green = qRgb(0, 128, 0);

class ViewsTest : public ::testing::Test {
protected:
    // The pixel counts used as thresholds in the tests are meant for a window of this size.
    ViewsTest() {
        Window.resize(565, 504);
        Window.show();
    }
    // A step response 1 − e^(−t) sampled every dt, the input a unit step at 0.
    void Run(int samples, long double dt) {
        // Sample k stands at k · dt, the first at 0 with output 0. With 1001 samples of 0.01 s the
        // run ends at 10 s.
        Window.InitSimulation();
        for (int k = 0; k < samples; ++k) Window.RecordSample(dt, 1.0f, static_cast<float>(1.0L - std::exp(-k * dt)));
        Window.EndSimulation();
    }
    // Shows a page and lays it out, as a user's click on its tab does.
    void ShowPage(int page) {
        // Switching the tab alone leaves the layout pending; handling the events completes it and
        // lets the page paint.
        Window.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
    }
    // Counts exact matches, so a blended or exclusive-or'ed pixel does not count. The column has
    // to lie inside the image.
    static int CountInColumn(const QImage& image, int x, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    }

    // Built before the window and destroyed after it, so messages are captured for the window's
    // whole life.
    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    // Bound once when the fixture is built, so it relies on the page model keeping the same
    // signals object over later runs.
    TPageSignals& Signals = Window.PageModel().Signals();
};

TEST_F(ViewsTest, CursorReadoutTakesTheSampleUnderTheCursor) {
    Window.InitSimulation();
    // A ramp makes the expected readings easy to trace: at sample k the input is k and the output
    // 2k.
    for (int k = 0; k <= 30; ++k) Window.RecordSample(0.1L, static_cast<float>(k), static_cast<float>(2 * k));
    Window.EndSimulation();
    Window.PageModel().Views.Cursor1Time = 2.0f; // on the sample at 2.0 (k = 20), between 1.9 and 2.1
    Window.PageModel().Views.Cursor2Time = 2.05f;
    Window.PaintAllViews();
    EXPECT_EQ(Widgets.In1CursorEdit->text(), "20");
    EXPECT_EQ(Widgets.Out1CursorEdit->text(), "40");
    // Halfway between samples 20 and 21 the reading is interpolated: 20 + 0.5 · 1 = 20.5.
    EXPECT_EQ(Widgets.In2CursorEdit->text(), "20.5");
    EXPECT_EQ(Widgets.dtCursorEdit->text(), "0.05");
}

TEST_F(ViewsTest, CursorsBeyondTheAxisEndArePulledBackAndDrawnThere) {
    // Cursor 1 gets a place inside the record, so what is pulled back below is cursor 2, whose
    // time the test leaves alone.
    Window.PageModel().Views.Cursor1Time = 5.0f;
    Run(1998, 0.01L); // 19.97 s: the time axis ends at a round 20
    Widgets.PaintBox1->PaintNow();
    const QImage& view = Widgets.PaintBox1->Canvas();
    // The time at the right end of the plot, worked out from page units and therefore free of
    // pixel rounding.
    const float rightEdge = Window.Graphic->PageToWorldX(Window.Graphic->PlotLeft + Window.Graphic->PlotWidth);
    EXPECT_FLOAT_EQ(Window.PageModel().Views.Cursor2Time, rightEdge) << "the stored time is the axis end";
    EXPECT_GE(Window.PageModel().Views.Cursor2Time, 19.97f);
    // Taken after the painting above, so the column belongs to the original view's scaling.
    const int x1 = Window.Graphic->WorldToPixelX(Window.PageModel().Views.Cursor1Time);
    EXPECT_GT(CountInColumn(view, x1, Navy), 20) << "cursor 1 is drawn navy";
    // Beyond the last sample the readout is the last sample: 1 − e^(−19.97) shows as 1.
    EXPECT_EQ(Widgets.In2CursorEdit->text(), "1");
    EXPECT_EQ(Widgets.Out2CursorEdit->text(), "1");
}

TEST_F(ViewsTest, CursorAtTheEndSetsTheOperatingPointOfTheEndValues) {
    Run(2001, 0.01L); // the run ends at 20, cursor 2 stays at the right edge just past it
    Window.PaintAllViews();
    // Makes sure that the reading beyond the last sample is what the button uses.
    ASSERT_GT(Window.PageModel().Views.Cursor2Time, 20.0f);
    Widgets.Button6->click(); // "Norm." beside OUT2
    EXPECT_NEAR(static_cast<double>(Widgets.OutOffsetEdit->Value()), 1.0 - std::exp(-20.0), 1e-3);
    // Exactly 0 is possible because e^(−20) ≈ 2e-9 is below the resolution of a float near 1: the
    // last sample is stored as 1.0f, and the operating point taken from the readout is 1 too.
    EXPECT_EQ(Signals.OutNormList.Value(Signals.OutNormList.Count() - 1), 0.0f) << "settled at the operating point";
}

TEST_F(ViewsTest, StepSizeZeroReadsTheSamplesInsteadOfNoNumber) {
    Window.InitSimulation();
    // Five samples at time 0. Interpolating between them would divide by a time difference of 0,
    // so a stored sample has to be read instead: 2 for the input and, from the outputs 0 to 4, the
    // last one.
    for (int k = 0; k < 5; ++k) Window.RecordSample(0.0L, 2.0f, static_cast<float>(k));
    Window.EndSimulation();
    Window.PaintAllViews();
    for (const zx::TRealEdit* field : {Widgets.In1CursorEdit, Widgets.In2CursorEdit}) EXPECT_EQ(field->text(), "2");
    for (const zx::TRealEdit* field : {Widgets.Out1CursorEdit, Widgets.Out2CursorEdit})
        EXPECT_EQ(field->text(), "4") << "the last of the samples that share the time";
}

// A time typed into t1 or t2 moves the cursor when it is confirmed, with Enter or by leaving
// the field, and the readouts follow; "Norm." then takes the operating point from there.
TEST_F(ViewsTest, TypedCursorTimeMovesTheCursorAndItsReadouts) {
    Window.activateWindow();
    // Keyboard focus and the loss of it need an active window; without it a typed time would not
    // be confirmed by leaving the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Run(1001, 0.01L);
    Window.PageModel().Views.Cursor1Time = 2.0f;
    Window.PageModel().Views.Cursor2Time = 6.0f;
    Window.PaintAllViews();
    // Selecting the old text first makes the keys replace it. The lambda leaves the entry
    // unconfirmed, so the caller chooses between Return and leaving the field.
    auto type = [](zx::TRealEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    // The tolerance leaves room for a readout rounded to a few digits: 1 − e^(−0.5) = 0.39347
    // shown as 0.393 is off by less than 0.0005.
    auto near = [](const zx::TRealEdit* field, double expected) {
        return std::abs(static_cast<double>(field->LastValidValue()) - expected) < 2e-3;
    };

    type(Widgets.t1CursorEdit, "0.5");
    QTest::keyClick(Widgets.t1CursorEdit, Qt::Key_Return);
    EXPECT_FLOAT_EQ(Window.PageModel().Views.Cursor1Time, 0.5f);
    EXPECT_TRUE(near(Widgets.Out1CursorEdit, 1.0 - std::exp(-0.5))) << Widgets.Out1CursorEdit->text().toStdString();
    // The difference follows the moved cursor: 6 − 0.5 = 5.5.
    EXPECT_EQ(Widgets.dtCursorEdit->text(), "5.5");

    // A decimal comma is accepted as well as a point.
    type(Widgets.t2CursorEdit, "2,5");
    // A real mouse press instead of click(), since the press is what takes the focus from t2 and
    // so confirms the 2.5 before the button acts.
    QTest::mouseClick(Widgets.Button7, Qt::LeftButton); // "Norm." beside OUT1; the press leaves t2
    EXPECT_FLOAT_EQ(Window.PageModel().Views.Cursor2Time, 2.5f);
    EXPECT_TRUE(near(Widgets.Out2CursorEdit, 1.0 - std::exp(-2.5))) << Widgets.Out2CursorEdit->text().toStdString();
    EXPECT_EQ(Widgets.dtCursorEdit->text(), "2");
    // The page keeps the parameter's value; its field only shows it.
    const long double offset = Window.PageModel().Fields().RealValue(TPageField::OutOffsetEdit);
    EXPECT_NEAR(static_cast<double>(offset), 1.0 - std::exp(-0.5), 2e-3) << "the operating point at the typed t1";
    // The button reads the cursor that t1 has already moved, and its repaint must not replace the
    // typed text.
    EXPECT_EQ(Widgets.t1CursorEdit->text(), "0.5") << "t1 stays where it was typed";

    // A value typed into IN1 is still copied as typed.
    type(Widgets.In1CursorEdit, "0,7");
    // Again the press confirms the entry. The comma is turned into a point in the target field,
    // and cursor 1 stays where it is, as IN1 is a value and not a time.
    QTest::mouseClick(Widgets.Button4, Qt::LeftButton);
    EXPECT_EQ(Widgets.InOffsetEdit->text(), "0.7");
    EXPECT_FLOAT_EQ(Window.PageModel().Views.Cursor1Time, 0.5f);
}

TEST_F(ViewsTest, DraggingACursorMovesItAndLeavesNoTrace) {
    Run(1001, 0.01L);
    Window.PageModel().Views.Cursor1Time = 2.0f;
    Window.PageModel().Views.Cursor2Time = 6.0f;
    // Drawn last is the analysis view: the press draws the original view again first, so
    // the pixels below are those of the original view's own scaling.
    Window.PaintAllViews();
    // Brings the original view's scaling back into the plot object before the columns are read.
    Widgets.PaintBox1->PaintNow();
    // Columns of the two cursors. Their middle is rounded up to cursor 2's side when the sum is
    // odd: for 100 and 201 the press lands on 151, which is 51 from the first and 50 from the
    // second. With an even sum it is a true tie.
    const int p1 = Window.Graphic->WorldToPixelX(2.0f), p2 = Window.Graphic->WorldToPixelX(6.0f);
    const int middle = Window.Graphic->PageToPixelY(Window.Graphic->PlotBottom + 0.5f * Window.Graphic->PlotHeight);
    // Exactly midway the second cursor is taken.
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonPress, (p1 + p2) / 2 + ((p1 + p2) % 2 != 0 ? 1 : 0), middle,
                    Qt::LeftButton);
    const int to = Window.Graphic->WorldToPixelX(8.0f);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, to, middle, Qt::LeftButton);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonRelease, to, middle, Qt::LeftButton);
    EXPECT_EQ(Window.PageModel().Views.Cursor1Time, 2.0f) << "the second cursor is taken";
    // The cursor lands on a pixel column, not on an exact time. With 10 s on a window 565 pixels
    // wide, a column is about 0.02 s.
    EXPECT_NEAR(Window.PageModel().Views.Cursor2Time, 8.0f, 0.02f);
    EXPECT_NEAR(static_cast<double>(Widgets.t2CursorEdit->Value()), Window.PageModel().Views.Cursor2Time, 0.01)
        << "the readout follows";

    // The drag erases the cursor by drawing it a second time in exclusive-or mode. A line erased
    // at the wrong place would stay behind, and the comparison with a fresh drawing finds it.
    const QImage dragged = Widgets.PaintBox1->Canvas().copy();
    Widgets.PaintBox1->PaintNow();
    EXPECT_EQ(dragged, Widgets.PaintBox1->Canvas()) << "the exclusive-or drag must look like a fresh drawing";
    const float released = Window.PageModel().Views.Cursor2Time;
    // No button is held here, so this move may change the cursor only if the release had left the
    // drag running.
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, Window.Graphic->WorldToPixelX(4.0f), middle, Qt::NoButton);
    EXPECT_EQ(Window.PageModel().Views.Cursor2Time, released) << "the release ended the drag";
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ViewsTest, DraggingAMarkerAboveThePlotKeepsItAtTheTop) {
    Run(1001, 0.01L);
    ShowPage(1);
    Window.PageModel().Views.Marker1Time = 1.0f;
    Window.PageModel().Views.Marker1Value = 0.2f;
    Window.PageModel().Views.Marker2Time = 5.0f;
    Window.PageModel().Views.Marker2Value = 0.8f;
    Widgets.PaintBox2->PaintNow();
    const int x = Window.Graphic->WorldToPixelX(5.0f);
    // Pressed right on marker 2, 4 s away from marker 1, so there is no doubt which one is taken.
    test::SendMouse(Widgets.PaintBox2, QEvent::MouseButtonPress, x, Window.Graphic->WorldToPixelY(0.8f),
                    Qt::LeftButton);
    // Row −50 lies above the view; during a drag such positions still arrive and have to be
    // limited to the plot.
    test::SendMouse(Widgets.PaintBox2, QEvent::MouseMove, x, -50, Qt::LeftButton);
    test::SendMouse(Widgets.PaintBox2, QEvent::MouseButtonRelease, x, -50, Qt::LeftButton);
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Window.PageModel().Views.Marker1Time, 1.0f) << "the second marker is taken";
    EXPECT_EQ(Window.PageModel().Views.Marker1Value, 0.2f) << "the second marker is taken";
    // The value of the pixel row at the top edge: within a pixel of the exact top.
    const float top = Window.Graphic->PageToWorldY(Window.Graphic->PlotBottom + Window.Graphic->PlotHeight);
    // The value covered by one pixel row at the current scaling, used as the tolerance.
    const float pixel = std::abs(Window.Graphic->PixelToWorldY(0) - Window.Graphic->PixelToWorldY(1));
    EXPECT_NEAR(Window.PageModel().Views.Marker2Value, top, pixel);
    // Not simply 5: the drag sets the time of the pixel column as well, so the marker takes the
    // time that column x stands for.
    EXPECT_EQ(Window.PageModel().Views.Marker2Time, Window.Graphic->PixelToWorldX(x));
    const QImage dragged = Widgets.PaintBox2->Canvas().copy();
    Widgets.PaintBox2->PaintNow();
    EXPECT_EQ(dragged, Widgets.PaintBox2->Canvas());
}

// Hiding a signal changes the ordinate range; the construction of an analysis must stay:
// the markers are drawn inside the range but keep their positions and readouts.
TEST_F(ViewsTest, HidingTheOutputKeepsTheConstruction) {
    Window.InitSimulation();
    for (int k = 0; k < 3001; ++k) {
        const long double t = k * 0.01L;
        // The step response of three equal lags of 1 s with gain 2. It has an inflection point for
        // the tangent and has settled at 2 well before the run ends at 30 s.
        Window.RecordSample(0.01L, 1.0f, static_cast<float>(2.0L * (1.0L - std::exp(-t) * (1.0L + t + t * t / 2.0L))));
    }
    Window.EndSimulation();
    // The three steps build on one another, so they are clicked in this order.
    Widgets.Button1->click();  // process type
    Widgets.Button8->click();  // gain 2
    Widgets.Button10->click(); // inflection tangent from 0 to the end value 2
    ShowPage(1);
    // The exact floats are kept, as the construction has to come back unchanged and not merely
    // close.
    const float time1 = Window.PageModel().Views.Marker1Time, value1 = Window.PageModel().Views.Marker1Value;
    const float time2 = Window.PageModel().Views.Marker2Time, value2 = Window.PageModel().Views.Marker2Value;
    const QString slope = Widgets.dydtNormEdit->text();
    ASSERT_GT(value2, 1.5f) << "the tangent reaches beyond the input's range";
    const QImage shown = Widgets.PaintBox2->Canvas().copy();

    // Marker 2 stands at 2, now beyond the visible range. It is drawn at the edge while its stored
    // value stays 2; storing the limited value would spoil the tangent for good.
    Window.ToolButton5->click(); // output off: the ordinate now ends at 1.1
    EXPECT_EQ(Window.PageModel().Views.Marker2Value, value2);
    const float top = Window.Graphic->PageToWorldY(Window.Graphic->PlotBottom + Window.Graphic->PlotHeight);
    // The row that the marker's horizontal line falls on once it is limited to the range.
    const int topRow = Window.Graphic->WorldToPixelY(top);
    // On the frame the exclusive-or line shows its own colour, beside it green.
    const QImage& hidden = Widgets.PaintBox2->Canvas();
    int marked = 0;
    for (int x = 0; x < hidden.width(); ++x)
        marked += hidden.pixel(x, topRow) == Green || hidden.pixel(x, topRow) == qRgb(255, 127, 255) ? 1 : 0;
    // A threshold well above what a curve or a vertical line crossing this row could add.
    EXPECT_GT(marked, 100) << "marker 2 is drawn at the top edge";
    Window.ToolButton5->click(); // and on again

    EXPECT_EQ(Window.PageModel().Views.Marker1Time, time1);
    EXPECT_EQ(Window.PageModel().Views.Marker1Value, value1);
    EXPECT_EQ(Window.PageModel().Views.Marker2Time, time2);
    EXPECT_EQ(Window.PageModel().Views.Marker2Value, value2);
    EXPECT_EQ(Widgets.dydtNormEdit->text(), slope);
    // Compares the whole canvas, so a marker left at the edge or a changed ordinate would be
    // noticed.
    EXPECT_EQ(Widgets.PaintBox2->Canvas(), shown) << "the view looks as before";
}

TEST_F(ViewsTest, HiddenViewsDrawWhenTheirPageIsShown) {
    Run(1001, 0.01L);
    // Counts the pixels that are not white; 0 means that nothing at all was drawn.
    auto drawnPixels = [this] {
        const QImage& view = Widgets.PaintBox2->Canvas();
        int drawn = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) drawn += view.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return drawn;
    };
    // Asks for all views, yet the one on a hidden page stays untouched until its page comes up.
    Window.PaintAllViews();
    EXPECT_EQ(drawnPixels(), 0) << "the normalised view's page is not shown";
    ShowPage(1);
    EXPECT_GT(drawnPixels(), 500) << "showing the page draws the view";
}

TEST_F(ViewsTest, NormalisedViewsStayEmptyWithBothSignalsSwitchedOff) {
    Run(1001, 0.01L);
    ShowPage(1);
    Window.PageModel().Views.Marker1Time = 1.0f;
    Window.PageModel().Views.Marker2Time = 3.0f;
    Window.PageModel().ViewsChanged();
    Window.PaintAllViews();
    // The readout for the markers at 1 and 3 s, remembered before both signals are switched off.
    const QString readout = Widgets.dtNormEdit->text();
    Window.ToolButton4->click();
    Window.ToolButton5->click();
    // Moves marker 2 while no signal is shown. The readout has to keep the old difference instead
    // of following to 3 s.
    Window.PageModel().Views.Marker2Time = 4.0f;
    Window.PageModel().ViewsChanged();
    for (int page : {1, 2}) {
        ShowPage(page);
        TPaintBox* box = page == 1 ? Widgets.PaintBox2 : Widgets.PaintBox3;
        box->PaintNow();
        // Same size and format as the canvas, as images that differ in either do not compare
        // equal.
        QImage white(box->Canvas().size(), box->Canvas().format());
        white.fill(Qt::white);
        EXPECT_EQ(box->Canvas(), white);
    }
    EXPECT_EQ(Widgets.dtNormEdit->text(), readout) << "the marker readout keeps its values";
}

TEST_F(ViewsTest, ModelCurveIsShownWithoutTheCursors) {
    Run(1001, 0.01L);
    ShowPage(2);
    Widgets.Button11->click(); // the PT1-Tt fit leaves construction 3 and a model curve
    // The model curve depends on this construction, so a fit that ended differently would make the
    // image comparison meaningless.
    ASSERT_EQ(Window.PageModel().Views.AnalysisConstruction, 3);
    Window.ToolButton11->click(); // cursors off
    const QImage withCurve = Widgets.PaintBox3->Canvas().copy();
    // Changes nothing but the flag of the model curve. With the cursors off in both images, a
    // difference can come only from that curve.
    Window.PageModel().Views.ShowPT1TtApp = false;
    Window.PaintAllViews();
    EXPECT_NE(withCurve, Widgets.PaintBox3->Canvas()) << "the dashed model curve was drawn";
}

TEST_F(ViewsTest, NaNAndInfiniteSamplesDrawWithoutAFault) {
    Window.InitSimulation();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Broken values stand between good ones, so the curve has to stop and start again, and the
    // value range has to be found although comparisons with NaN are false.
    const float outputs[] = {0.0f, nan, 1.0f, inf, -inf, 2.0f, nan, 3.0f};
    for (float y : outputs) Window.RecordSample(0.1L, inf, y);
    Window.EndSimulation();
    // Ends on page 0, so the original view is the one shown and drawn last when the drag begins on
    // it.
    for (int page : {2, 1, 0}) {
        ShowPage(page);
        Window.PaintAllViews();
    }
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, 150, 100, Qt::LeftButton);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonRelease, 150, 100, Qt::LeftButton);
    // The drag reads the samples under the cursor, which leads through the broken values as well.
    EXPECT_TRUE(Boxes.Shown.empty()) << "no fault while dragging over the broken samples";
    const QImage& view = Widgets.PaintBox1->Canvas();
    int drawn = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) drawn += view.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    // A range spoilt by NaN or infinity could leave the view blank; the count shows that it did
    // not.
    EXPECT_GT(drawn, 500) << "axes and frame are drawn around the broken samples";
    EXPECT_FALSE(Widgets.t2CursorEdit->text().isEmpty());
}

TEST_F(ViewsTest, PrintingFromTheDesignPagePrintsTheOriginalSignals) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("print.pdf");
    zx::test::CapturingMessageBoxes boxes;
    Run(1001, 0.01L);
    // The page with index 3 is not one of the three views, so the printout falls back on the
    // original signals.
    Window.PageControl1->setCurrentIndex(3);
    {
        // The printer lives for the click alone; the file is looked at after the block has ended.
        const test::TPdfPrinter printer(pdf);
        Widgets.ToolButton10->click();
    }
    EXPECT_TRUE(boxes.Shown.empty());
    ASSERT_TRUE(QFileInfo(pdf).exists());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Code that converts pixels after a printout gets the printout's scaling until a view has been
    // drawn again.
    EXPECT_TRUE(Window.Graphic->IsPrinter()) << "the plot object stays bound to the printout's scaling";
}

// Samples up to the single-precision maximum: every view is drawn with its axes, and no
// message comes up.
TEST_F(ViewsTest, SamplesNearTheSinglePrecisionMaximumAreDrawn) {
    zx::test::CapturingMessageBoxes boxes;
    // For both peaks the span from −peak to +peak is beyond a float: 2 · 2.9e38 = 5.8e38 against a
    // maximum of about 3.4e38.
    for (const float peak : {2.9e38f, std::numeric_limits<float>::max()}) {
        Window.InitSimulation();
        // The output divides before it multiplies; k · peak would overflow from k = 2 on.
        for (int k = 0; k < 50; ++k)
            Window.RecordSample(0.1L, k < 10 ? -peak : peak, static_cast<float>(k) / 50.0f * peak);
        Window.EndSimulation();
        for (int page : {0, 1, 2}) {
            ShowPage(page);
            Window.PaintAllViews();
        }
        const QImage& view = Widgets.PaintBox1->Canvas();
        int drawn = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) drawn += view.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GT(drawn, 500) << peak;
    }
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Text;
}

// A fault while a view paints is shown by the window's general handler, whether the view
// paints on request or for the platform's paint event, and the program goes on.
TEST(ViewPaintGuard, AFaultWhilePaintingShowsItsMessage) {
    // In place before the tab widget is shown, because the first paint event may already raise the
    // fault.
    zx::test::CapturingMessageBoxes boxes;
    QTabWidget pages;
    const TViewPage view =
        CreateViewPage(&pages, "Ansicht", 20, [](TPaintBox*) { throw std::runtime_error("Fehler beim Zeichnen"); });
    pages.resize(300, 200);
    pages.show();
    QApplication::processEvents();
    // Painting on request, the first of the two ways to the paint function.
    view.PaintBox->PaintNow();
    // The new width and the repaint lead to the second way, the platform's own paint event.
    view.PaintBox->resize(view.PaintBox->width() + 10, view.PaintBox->height());
    view.PaintBox->repaint();
    // At least two, not exactly two: showing and resizing may bring further paint events,
    // depending on the platform.
    ASSERT_GE(boxes.Shown.size(), 2u);
    for (const auto& box : boxes.Shown) {
        EXPECT_EQ(box.Text, "Fehler beim Zeichnen");
        EXPECT_EQ(box.Icon, zx::TMsgIcon::Error);
    }
}

// Printing without a printer: each printout becomes a PDF file of its own in the folder.
class PrintingToPdfTest : public ViewsTest {
protected:
    // The factory is set for the whole program and captures this fixture, so it has to be taken
    // back before the fixture goes. The destructor body does that while Folder still exists.
    PrintingToPdfTest() {
        zx::platform::SetPrintDestinationFactory(
            [this](const QString& job) { return zx::platform::PdfDestination(Folder.path(), job); });
        Run(1001, 0.01L);
    }
    ~PrintingToPdfTest() override { zx::platform::SetPrintDestinationFactory({}); }
    // Hidden files are listed too, so a temporary file left behind by a failed printout is
    // noticed.
    QStringList FilesInFolder() const {
        return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Looks at both ends of the file: the header at the start and the end mark within the last 16
    // bytes, which a file cut short would lack.
    static bool IsCompletePdf(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.readAll();
        return bytes.startsWith("%PDF-") && bytes.right(16).contains("%%EOF");
    }

    QTemporaryDir Folder;
    // Hides the member of the same name in the base class. It is created after that one, and the
    // tests of this fixture read the messages from here.
    zx::test::CapturingMessageBoxes Boxes;
};

TEST_F(PrintingToPdfTest, PrintoutsWithinOneSecondNeverOverwriteEachOther) {
    // Two clicks in direct succession, so a file name built from the time to the second alone
    // would be used twice.
    Widgets.ToolButton10->click();
    Widgets.ToolButton10->click();
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    const QStringList files = FilesInFolder();
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (std::size_t k = 0; k < 2; ++k) {
        const QString path = Folder.filePath(files[static_cast<qsizetype>(k)]);
        EXPECT_TRUE(IsCompletePdf(path)) << path.toStdString();
        EXPECT_EQ(Boxes.Shown[k].Icon, zx::TMsgIcon::Information);
    }
    // Each box names the file of its own printout.
    const std::string first = Boxes.Shown[0].Text, second = Boxes.Shown[1].Text;
    // Together with the check that both names are in the folder of two files, this pairs the boxes
    // with the printouts one to one.
    EXPECT_NE(first, second);
    for (const std::string& text : {first, second}) {
        const std::string prefix = "Es ist kein Drucker eingerichtet. Der Ausdruck wurde als PDF-Datei gespeichert:\n";
        ASSERT_TRUE(text.starts_with(prefix)) << text;
        // The rest of the text after the prefix is the path; its file name alone is compared with
        // the listing.
        EXPECT_TRUE(files.contains(QFileInfo(QString::fromStdString(text.substr(prefix.size()))).fileName())) << text;
    }
}

TEST_F(PrintingToPdfTest, AFullDiskLeavesNothingBehindAndSaysSo) {
    // A file size limit makes every write beyond it fail, as a full disk does.
    struct sigaction ignore {
    }, previousAction{};
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write returns an error instead, which the program can report.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previousAction);
    // Both the limit and the signal action hold for the whole process, so the old ones are kept to
    // be put back.
    rlimit previousLimit{};
    ::getrlimit(RLIMIT_FSIZE, &previousLimit);
    // Lowers the soft limit and leaves the hard one alone, since a process without privileges
    // could not raise that again. The printout has to be larger than 2048 bytes for the fault to
    // occur.
    const rlimit limit{2048, previousLimit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Widgets.ToolButton10->click();
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    ::sigaction(SIGXFSZ, &previousAction, nullptr);

    // Checked after the limit and the signal action are back: a failing ASSERT leaves the function
    // at once and would otherwise carry them into later tests.
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Error);
    // The escapes are the UTF-8 bytes of an a-umlaut. They end where they should because the
    // letters after them, n and g, are not hexadecimal digits.
    EXPECT_EQ(Boxes.Shown[0].Text, "Es ist kein Drucker eingerichtet. Der Ausdruck konnte nicht als PDF-Datei "
                                   "gespeichert werden: Die Datei ist unvollst\xC3\xA4ndig; vermutlich ist der "
                                   "Datentr\xC3\xA4ger voll.");
    // The part that was written before the limit has to be removed again.
    EXPECT_TRUE(FilesInFolder().isEmpty()) << FilesInFolder().join(' ').toStdString();
}

// The faults of the folder a printout goes to: the box says so in German, and the folder
// keeps what it held, an earlier printout included.
TEST_F(PrintingToPdfTest, EveryFaultOfTheFolderIsReportedAndLeavesItAsItWas) {
    for (const zx::test::TWriteFault fault : {zx::test::TWriteFault::FullDisk, zx::test::TWriteFault::NoPermission,
                                              zx::test::TWriteFault::ReadOnlyFileSystem}) {
        // A folder of its own per fault, so what one pass leaves or locks does not affect the
        // next.
        const std::filesystem::path folder =
            std::filesystem::path(Folder.path().toStdString()) / zx::test::FaultName(fault);
        std::filesystem::create_directory(folder);
        const zx::test::TWriteFaultRun run(fault, folder, "Loopsmith.pdf");
        // Replaces the factory of the fixture. It refers to the folder of this pass, so the next
        // pass sets its own, and the destructor takes back the last one.
        zx::platform::SetPrintDestinationFactory([&folder](const QString& job) {
            return zx::platform::PdfDestination(QString::fromStdString(folder.string()), job);
        });
        zx::test::ExpectCleanFailure(fault, folder, run, [this] {
            // Cleared first, so the count covers this printout alone.
            Boxes.Shown.clear();
            Widgets.ToolButton10->click();
            // Anything but a single box is reported as a success, which the check for a failure
            // then rejects, with the number of boxes as its text.
            if (Boxes.Shown.size() != 1)
                return zx::test::TWriteReport{true, std::to_string(Boxes.Shown.size()) + " boxes"};
            return zx::test::TWriteReport{Boxes.Shown[0].Icon != zx::TMsgIcon::Error, Boxes.Shown[0].Text};
        });
    }
}

TEST_F(PrintingToPdfTest, AFolderThatCannotBeWrittenPrintsNothingAndSaysSo) {
    // This subfolder is not created anywhere in the test, so the destination is missing from the
    // start.
    zx::platform::SetPrintDestinationFactory(
        [this](const QString& job) { return zx::platform::PdfDestination(Folder.filePath("fehlt"), job); });
    Widgets.ToolButton10->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Der Ausdruck konnte nicht als PDF-Datei gespeichert werden: Der Ordner existiert nicht.");
    // The missing folder must not be replaced by its parent: no file may turn up there.
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

} // namespace
} // namespace loopsmith
