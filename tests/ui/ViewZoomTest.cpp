// Zoom and pan of the views as the user works them: the wheel over a view, Ctrl + wheel,
// a middle-button or Shift drag, the double-click and "Ganze Kurve", the end of a run and
// loaded data; cursors dragged in a zoomed view read what they read unzoomed, and the
// printout of a zoomed view shows its range.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "io/MeasuredData.h"
#include "plot/ZXGraphic.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/PdfPrinter.h"
#include "ui/TPaintBox.h"
#include "tests/ui/FormWidgets.h"
#include "tests/ui/ViewMouse.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace loopsmith {
namespace {

class ViewZoomTest : public ::testing::Test {
protected:
    ViewZoomTest() {
        Window.resize(565, 504);
        Window.show();
        QApplication::processEvents();
    }
    // A step response 1 − e^(−t/2) over 20 s, the input a unit step.
    void Run() {
        Window.InitSimulation();
        for (int k = 0; k < 2001; ++k) Window.RecordSample(0.01L, 1.0L, 1.0L - std::exp(-k * 0.01L / 2.0L));
        Window.EndSimulation();
    }
    void ShowPage(int page) {
        Window.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
    }
    static void Wheel(TPaintBox* box, int x, int y, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(x, y);
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    }
    zx::TZXGraphic& G() { return *Window.Graphic; }
    int MiddleRow() { return G().PageToPixelY(G().PlotBottom + 0.5f * G().PlotHeight); }
    int Column(double share) { return G().PageToPixelX(G().PlotLeft + static_cast<float>(share) * G().PlotWidth); }

    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

TEST_F(ViewZoomTest, TheWheelZoomsAroundTheMouseAndKeepsThatPointWhereItIs) {
    Run();
    for (int page : {0, 1, 2}) {
        ShowPage(page);
        TPaintBox* box = page == 0 ? Widgets.PaintBox1 : page == 1 ? Widgets.PaintBox2 : Widgets.PaintBox3;
        box->PaintNow();
        for (double share : {0.1, 0.5, 0.8}) {
            SCOPED_TRACE(testing::Message() << "page " << page << ", share " << share);
            const int x = Column(share), y = MiddleRow();
            const float time = G().PixelToWorldX(x);
            const float value = G().PixelToWorldY(y);
            const float span = G().XAxis.Stop - G().XAxis.Start;
            const float valueSpan = G().YAxis.Stop - G().YAxis.Start;
            Wheel(box, x, y, 120);
            EXPECT_NEAR(G().WorldToPixelX(time), x, 1) << "the time under the mouse stays under it";
            EXPECT_NEAR(G().XAxis.Stop - G().XAxis.Start, 0.8f * span, 1e-3f * span);
            Wheel(box, x, y, 240, Qt::ControlModifier);
            EXPECT_NEAR(G().WorldToPixelY(value), y, 1) << "Ctrl: the value under the mouse stays under it";
            EXPECT_NEAR(G().YAxis.Stop - G().YAxis.Start, 0.64f * valueSpan, 1e-3f * valueSpan);
            EXPECT_NEAR(G().XAxis.Stop - G().XAxis.Start, 0.8f * span, 1e-3f * span) << "and leaves the time axis";
            box->WholeRecordAction()->trigger(); // "Ganze Kurve"
        }
    }
}

TEST_F(ViewZoomTest, DoubleClickGanzeKurveTheEndOfARunAndLoadedDataShowTheWholeRecord) {
    Run();
    Widgets.PaintBox1->PaintNow();
    const zx::TAxisScale wholeX = G().XAxis;
    const QImage whole = Widgets.PaintBox1->Canvas().copy();
    const int x = Column(0.3), y = MiddleRow();
    const std::function<void()> resets[] = {
        [&] { test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton); },
        [&] { Widgets.PaintBox1->WholeRecordAction()->trigger(); },
        [&] { Run(); },
        [&] {
            TMeasuredData data;
            for (int k = 0; k < 2001; ++k) {
                data.Time.push_back(static_cast<float>(k * 0.01L));
                data.Input.push_back(1.0f);
                data.Output.push_back(static_cast<float>(1.0L - std::exp(-k * 0.01L / 2.0L)));
            }
            Window.AdoptMeasuredData(data, QStringLiteral("Messung"));
        },
    };
    for (const auto& reset : resets) {
        Wheel(Widgets.PaintBox1, x, y, 360);
        Wheel(Widgets.PaintBox1, x, y, 120, Qt::ControlModifier);
        ASSERT_FALSE(Window.PageModel().Views.ZoomOf(TPageView::Original).IsWhole());
        ASSERT_NE(Widgets.PaintBox1->Canvas(), whole);
        reset();
        Widgets.PaintBox1->PaintNow();
        EXPECT_TRUE(Window.PageModel().Views.ZoomOf(TPageView::Original).IsWhole());
        EXPECT_EQ(G().XAxis, wholeX);
        EXPECT_EQ(Widgets.PaintBox1->Canvas(), whole) << "the view looks as before the zoom";
        const std::pair cursors{Window.PageModel().Views.Cursor1Time, Window.PageModel().Views.Cursor2Time};
        test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, Column(0.3), MiddleRow(), Qt::NoButton);
        EXPECT_EQ(std::pair(Window.PageModel().Views.Cursor1Time, Window.PageModel().Views.Cursor2Time), cursors)
            << "a double-click starts no drag";
    }
}

TEST_F(ViewZoomTest, DraggingPansTheZoomedViewWithTheMouse) {
    Run();
    Widgets.PaintBox1->PaintNow();
    const int y = MiddleRow();
    Wheel(Widgets.PaintBox1, Column(0.5), y, 480);
    for (auto [button, modifiers] : {std::pair{Qt::MiddleButton, Qt::KeyboardModifiers(Qt::NoModifier)},
                                     std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        const int from = Column(0.4), to = Column(0.6);
        const float time = G().PixelToWorldX(from);
        const float cursor1 = Window.PageModel().Views.Cursor1Time;
        const float cursor2 = Window.PageModel().Views.Cursor2Time;
        test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonPress, from, y, button, modifiers);
        test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, (from + to) / 2, y, button, modifiers);
        test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, to, y, button, modifiers);
        test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonRelease, to, y, button, modifiers);
        EXPECT_NEAR(G().WorldToPixelX(time), to, 1) << "the time under the mouse went along with it";
        EXPECT_EQ(Window.PageModel().Views.Cursor1Time, cursor1) << "panning moves no cursor";
        EXPECT_EQ(Window.PageModel().Views.Cursor2Time, cursor2) << "panning moves no cursor";
    }
}

TEST_F(ViewZoomTest, ACursorDraggedInAZoomedViewReadsWhatItReadsUnzoomed) {
    Run();
    Window.PageModel().Views.Cursor1Time = 2.0f;
    Window.PageModel().Views.Cursor2Time = 15.0f;
    Widgets.PaintBox1->PaintNow();
    // Zoomed onto 3 … 8 s or so: cursor 1 lies left of the view, cursor 2 right of it.
    Wheel(Widgets.PaintBox1, Column(0.27), MiddleRow(), 720);
    ASSERT_GT(G().XAxis.Start, 2.0f);
    ASSERT_LT(G().XAxis.Stop, 15.0f);
    EXPECT_EQ(Window.PageModel().Views.Cursor1Time, 2.0f) << "zooming moves no cursor";
    EXPECT_EQ(Window.PageModel().Views.Cursor2Time, 15.0f);
    const int x = Column(0.6);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonPress, Column(0.99), MiddleRow(), Qt::LeftButton);
    EXPECT_EQ(Widgets.PaintBox1->mapFromGlobal(QCursor::pos()), QPoint(Column(1.0), MiddleRow()))
        << "the pointer goes to the plot's edge, not to the cursor far beyond it";
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseMove, x, MiddleRow(), Qt::LeftButton);
    test::SendMouse(Widgets.PaintBox1, QEvent::MouseButtonRelease, x, MiddleRow(), Qt::LeftButton);
    EXPECT_TRUE(Boxes.Shown.empty());
    ASSERT_EQ(Window.PageModel().Views.Cursor1Time, 2.0f) << "the press took cursor 2";
    const float dragged = Window.PageModel().Views.Cursor2Time;
    ASSERT_NE(dragged, 15.0f) << "the press took cursor 2";
    EXPECT_NEAR(G().WorldToPixelX(dragged), x, 0);
    const QString zoomed[] = {Widgets.t2CursorEdit->text(), Widgets.In2CursorEdit->text(),
                              Widgets.Out2CursorEdit->text(), Widgets.dtCursorEdit->text(),
                              Widgets.Out1CursorEdit->text()};
    const QImage draggedImage = Widgets.PaintBox1->Canvas().copy();
    Widgets.PaintBox1->PaintNow();
    EXPECT_EQ(draggedImage, Widgets.PaintBox1->Canvas()) << "the exclusive-or drag looks like a fresh drawing";

    Widgets.PaintBox1->WholeRecordAction()->trigger(); // "Ganze Kurve"
    Window.PageModel().Views.Cursor2Time = dragged;
    Widgets.PaintBox1->PaintNow();
    const QString whole[] = {Widgets.t2CursorEdit->text(), Widgets.In2CursorEdit->text(),
                             Widgets.Out2CursorEdit->text(), Widgets.dtCursorEdit->text(),
                             Widgets.Out1CursorEdit->text()};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zoomed[i], whole[i]) << "readout " << i;
    EXPECT_EQ(Window.PageModel().Views.Cursor2Time, dragged);
}

TEST_F(ViewZoomTest, MarkersOutsideTheZoomedPartKeepTheirPlaceAndAreNotDrawnAtItsEdge) {
    Run();
    ShowPage(1);
    Window.PageModel().Views.Marker1Time = 1.0f;
    Window.PageModel().Views.Marker1Value = 0.3f;
    Window.PageModel().Views.Marker2Time = 18.0f;
    Window.PageModel().Views.Marker2Value = 0.9f;
    Window.PageModel().ViewsChanged();
    Widgets.PaintBox2->PaintNow();
    Wheel(Widgets.PaintBox2, Column(0.4), MiddleRow(), 720);
    ASSERT_GT(G().XAxis.Start, 1.0f);
    const QImage& view = Widgets.PaintBox2->Canvas();
    const int right = G().PageToPixelX(G().PlotLeft + G().PlotWidth);
    // Marker 2's line in exclusive-or mode: green on white, its own colour on the black frame.
    int marker2AtTheEdge = 0;
    for (int x = right - 1; x <= right + 1; ++x)
        for (int y = 0; y < view.height(); ++y) {
            const QRgb pixel = view.pixel(x, y);
            marker2AtTheEdge += pixel == qRgb(0, 128, 0) || pixel == qRgb(255, 127, 255) ? 1 : 0;
        }
    EXPECT_LT(marker2AtTheEdge, 5) << "marker 2 lies beyond the zoomed part";
    EXPECT_EQ(Window.PageModel().Views.Marker2Time, 18.0f);
    EXPECT_EQ(Window.PageModel().Views.Marker1Value, 0.3f);
    EXPECT_EQ(Widgets.t2CursorNormEdit->text(), "18");
}

TEST_F(ViewZoomTest, PrintingAZoomedViewPrintsItsRange) {
    QTemporaryDir folder;
    const test::TPdfPrinter printer(folder.filePath("zoomed.pdf"));
    zx::test::CapturingMessageBoxes boxes;
    Run();
    ShowPage(2);
    Widgets.PaintBox3->PaintNow();
    Wheel(Widgets.PaintBox3, Column(0.3), MiddleRow(), 600);
    Wheel(Widgets.PaintBox3, Column(0.3), MiddleRow(), 240, Qt::ControlModifier);
    const zx::TAxisScale shownX = G().XAxis, shownY = G().YAxis;
    Widgets.ToolButton10->click();
    EXPECT_TRUE(boxes.Shown.empty());
    ASSERT_TRUE(G().IsPrinter());
    EXPECT_EQ(G().XAxis.Start, shownX.Start) << "the printout spans the zoomed time range";
    EXPECT_EQ(G().XAxis.Stop, shownX.Stop);
    EXPECT_EQ(G().YAxis.Start, shownY.Start) << "and the zoomed value range";
    EXPECT_EQ(G().YAxis.Stop, shownY.Stop);
    EXPECT_FALSE(Window.PageModel().Views.ZoomOf(TPageView::Analysis).IsWhole()) << "printing keeps the zoom";
}

} // namespace
} // namespace loopsmith
