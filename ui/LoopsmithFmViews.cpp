// The three signal views on the window's boxes and the mouse's cursors and markers. The page
// draws the views and computes the readouts; the window binds the plot object to a box's
// surface and lets the mouse drag the cursors and markers, which it hands to the page.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "page/PageViews.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "plot/ZXViewZoom.h"
#include "ui/TPaintBox.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

using namespace views;

zx::TDeviceRect ClientRect(const QWidget* box) {
    return {0, 0, box->width(), box->height()};
}

// Where a press puts the mouse pointer: on the cursor or marker taken. In a zoomed view that
// may lie far outside it; the pointer then goes to the nearest point of the plot instead.
QPoint PointerTarget(const zx::TZXGraphic& graphic, const zx::TViewZoom& zoom, QPoint point) {
    if (zoom.IsWhole()) return point;
    const int left = graphic.PageToPixelX(graphic.PlotLeft), right = graphic.PageToPixelX(RightEdge(graphic));
    const int top = graphic.PageToPixelY(TopEdge(graphic)), bottom = graphic.PageToPixelY(graphic.PlotBottom);
    return {std::clamp(point.x(), left, right), std::clamp(point.y(), top, bottom)};
}

} // namespace

template <class Draw>
void TForm1::DrawOnBox(TPaintBox* box, Draw draw) {
    QPainter painter(&box->Canvas());
    zx::platform::TZXQtCanvas canvas(painter);
    Graphic->SetCanvas(canvas, ClientRect(box));
    draw(canvas);
    Graphic->Canvas = nullptr;
    box->ShowCanvas();
}

void TForm1::PaintOnScreen(TPaintBox* box, void (TForm1::*printPaint)(TPaintBox*, zx::TZXCanvas&, bool)) {
    QPainter painter(&box->Canvas());
    zx::platform::TZXQtCanvas canvas(painter);
    (this->*printPaint)(box, canvas, false);
    Graphic->Canvas = nullptr;
    FLastDrawnBox = box;
}

void TForm1::PaintBox1Paint(TPaintBox* box) {
    PaintOnScreen(box, &TForm1::PrintPaint1);
}

void TForm1::PaintBox2Paint(TPaintBox* box) {
    PaintOnScreen(box, &TForm1::PrintPaint2);
}

void TForm1::UseScalingOf(TPaintBox* box) {
    if (FLastDrawnBox != box) box->PaintNow();
}

void TForm1::PrintPaint1(TPaintBox* box, zx::TZXCanvas& canvas, bool printing) {
    DrawPageView(*Graphic, canvas, ClientRect(printing ? PaintBox1 : box), *FPageModel, TPageView::Original, printing);
    // The cursors are read within the time axis this drawing scaled, on paper as on screen.
    if (TimeList.Count() >= 2) FPageModel->OriginalViewScaled(OriginalTimeEnd(*Graphic, *FPageModel));
}

void TForm1::PrintPaint2(TPaintBox* box, zx::TZXCanvas& canvas, bool printing) {
    DrawPageView(*Graphic, canvas, ClientRect(printing ? PaintBox1 : box), *FPageModel, ViewOf(box), printing);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, int x, int) {
    if (button != Qt::LeftButton || !FPageModel->Views.Cursors || TimeList.Count() < 2) return;
    TPageViewState& views = FPageModel->Views;
    UseScalingOf(PaintBox1);
    QApplication::setOverrideCursor(Qt::SplitHCursor);
    DrawOnBox(PaintBox1, [&](zx::TZXCanvas&) {
        const int p1 = Graphic->WorldToPixelX(views.Cursor1Time), p2 = Graphic->WorldToPixelX(views.Cursor2Time);
        const bool first = std::abs(static_cast<long>(p1) - x) < std::abs(static_cast<long>(p2) - x);
        (first ? DraggingCursor1 : DraggingCursor2) = true;
        const int row = Graphic->PageToPixelY(Graphic->PlotBottom + 0.5f * Graphic->PlotHeight);
        QCursor::setPos(
            PaintBox1->mapToGlobal(PointerTarget(*Graphic, ZoomOf(PaintBox1), QPoint(first ? p1 : p2, row))));
    });
}

void TForm1::PaintBox1MouseMove(int x, int) {
    if (!(DraggingCursor1 || DraggingCursor2) || TimeList.Count() < 2) return;
    TPageViewState& views = FPageModel->Views;
    DrawOnBox(PaintBox1, [&](zx::TZXCanvas& canvas) {
        if (Graphic->PixelToPageX(x) < Graphic->PlotLeft) x = Graphic->PageToPixelX(Graphic->PlotLeft);
        if (Graphic->PixelToPageX(x) > RightEdge(*Graphic)) x = Graphic->PageToPixelX(RightEdge(*Graphic));
        const float& time = DraggingCursor1 ? views.Cursor1Time : views.Cursor2Time;
        const zx::TColor colour = DraggingCursor1 ? Cursor1Colour : Cursor2Colour;
        const TZoomedClip clip(*Graphic, ZoomOf(PaintBox1));
        canvas.Pen.Mode = zx::TPenMode::Xor;
        VerticalLine(*Graphic, Graphic->WorldToPageX(time), colour);
        // The page reads the cursor at its new place.
        FPageModel->MoveCursor(DraggingCursor1 ? 1 : 2, Graphic->PixelToWorldX(x));
        VerticalLine(*Graphic, Graphic->WorldToPageX(time), colour);
        canvas.Pen.Mode = zx::TPenMode::Copy;
    });
}

void TForm1::PaintBox1MouseUp() {
    if (DraggingCursor1 || DraggingCursor2) QApplication::restoreOverrideCursor();
    DraggingCursor1 = DraggingCursor2 = false;
}

void TForm1::PaintBox2MouseDown(Qt::MouseButton button, int x, int) {
    if (button != Qt::LeftButton || !FPageModel->Views.Cursors || TimeNormList.Count() < 2) return;
    TPageViewState& views = FPageModel->Views;
    UseScalingOf(PaintBox2);
    QApplication::setOverrideCursor(Qt::SizeBDiagCursor);
    DrawOnBox(PaintBox2, [&](zx::TZXCanvas&) {
        const int p1 = Graphic->WorldToPixelX(views.Marker1Time), p2 = Graphic->WorldToPixelX(views.Marker2Time);
        const bool first = std::abs(static_cast<long>(p1) - x) < std::abs(static_cast<long>(p2) - x);
        (first ? DraggingMarker1 : DraggingMarker2) = true;
        const QPoint point(first ? p1 : p2, Graphic->WorldToPixelY(first ? views.Marker1Value : views.Marker2Value));
        QCursor::setPos(PaintBox2->mapToGlobal(PointerTarget(*Graphic, ZoomOf(PaintBox2), point)));
    });
}

void TForm1::PaintBox2MouseMove(int x, int y) {
    if (!(DraggingMarker1 || DraggingMarker2) || TimeNormList.Count() < 2) return;
    TPageViewState& views = FPageModel->Views;
    DrawOnBox(PaintBox2, [&](zx::TZXCanvas& canvas) {
        if (Graphic->PixelToPageX(x) < Graphic->PlotLeft) x = Graphic->PageToPixelX(Graphic->PlotLeft);
        if (Graphic->PixelToPageX(x) > RightEdge(*Graphic)) x = Graphic->PageToPixelX(RightEdge(*Graphic));
        if (Graphic->PixelToPageY(y) < Graphic->PlotBottom) y = Graphic->PageToPixelY(Graphic->PlotBottom);
        if (Graphic->PixelToPageY(y) > TopEdge(*Graphic)) y = Graphic->PageToPixelY(TopEdge(*Graphic));
        const float& time = DraggingMarker1 ? views.Marker1Time : views.Marker2Time;
        const float& value = DraggingMarker1 ? views.Marker1Value : views.Marker2Value;
        const zx::TColor colour = DraggingMarker1 ? Cursor1Colour : Cursor2Colour;
        // Removed where the view drew them, which for a marker outside the plot is its edge.
        const zx::TViewZoom& zoom = ZoomOf(PaintBox2);
        auto segment = [&] {
            MarkerSegment(*Graphic, MarkerPoint(*Graphic, zoom, views.Marker1Time, views.Marker1Value),
                          MarkerPoint(*Graphic, zoom, views.Marker2Time, views.Marker2Value), White);
        };
        auto lines = [&] {
            const TMarkerPoint point = MarkerPoint(*Graphic, zoom, time, value);
            VerticalLine(*Graphic, point.X, colour);
            HorizontalLine(*Graphic, point.Y, colour);
        };
        const TZoomedClip clip(*Graphic, zoom);
        canvas.Pen.Mode = zx::TPenMode::Xor;
        segment();
        lines();
        // The page reads the marker at its new place.
        FPageModel->MoveMarker(DraggingMarker1 ? 1 : 2, Graphic->PixelToWorldX(x), Graphic->PixelToWorldY(y));
        lines();
        segment();
        canvas.Pen.Mode = zx::TPenMode::Copy;
    });
}

void TForm1::PaintBox2MouseUp() {
    if (DraggingMarker1 || DraggingMarker2) QApplication::restoreOverrideCursor();
    DraggingMarker1 = DraggingMarker2 = false;
}

} // namespace loopsmith
