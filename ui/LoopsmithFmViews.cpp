// The three signal views: the original signals with the time window, offsets and the two
// measurement cursors; the normalised signals with the two markers; the analysis view with
// the construction of the last analysis method. The same drawing serves the printer.
#include "ui/LoopsmithFm.h"

#include "analysis/AnalysisCommon.h"
#include "ui/widgets/zxcomps.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"
#include "plot/ZXViewZoom.h"
#include "signals/ZXSignalReading.h"
#include "ui/TPaintBox.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace loopsmith {
namespace {

constexpr zx::TColor Red = zx::RGBColor(255, 0, 0);
constexpr zx::TColor Maroon = zx::RGBColor(128, 0, 0);
constexpr zx::TColor Silver = zx::RGBColor(192, 192, 192);
// Drawn in exclusive-or mode on white, these become navy and green.
constexpr zx::TColor Cursor1Colour = zx::RGBColor(255, 255, 127);
constexpr zx::TColor Cursor2Colour = zx::RGBColor(255, 127, 255);
constexpr zx::TColor White = zx::RGBColor(255, 255, 255);
constexpr zx::TColor Black = zx::RGBColor(0, 0, 0);

zx::TDeviceRect ClientRect(const QWidget* box) {
    return {0, 0, box->width(), box->height()};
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

namespace {

// What both views do first: bind, clear, and, when there is something to draw, set up the
// plot rectangle and draw the time axis.
bool BeginView(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const zx::TDeviceRect& rect, bool drawable,
               const zx::TSingleList& time, zx::TViewZoom& zoom) {
    graphic.SetCanvas(canvas, rect);
    canvas.FillRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (!drawable) return false;
    canvas.Font.Name = "ARIAL";
    graphic.SetMinFontSize(8);
    graphic.MinFontSizeSet = true;
    graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
    canvas.Pen.Width = 2;
    graphic.SetXRange(time);
    zoom.ApplyToTime(graphic);
    graphic.DrawXAxis("Time/s", 3);
    return true;
}

float RightEdge(const zx::TZXGraphic& graphic) { return graphic.PlotLeft + graphic.PlotWidth; }
float TopEdge(const zx::TZXGraphic& graphic) { return graphic.PlotBottom + graphic.PlotHeight; }

void VerticalLine(zx::TZXGraphic& graphic, float x, zx::TColor colour) {
    graphic.MoveTo(x, graphic.PlotBottom);
    graphic.DrawLineTo(1, colour, x, TopEdge(graphic));
}

void HorizontalLine(zx::TZXGraphic& graphic, float y, zx::TColor colour) {
    graphic.MoveTo(graphic.PlotLeft, y);
    graphic.DrawLineTo(1, colour, RightEdge(graphic), y);
}

// A time beyond the right edge is pulled back to it; there is no correction on the left.
void ClampToRightEdge(const zx::TZXGraphic& graphic, float& time) {
    if (graphic.WorldToPageX(time) > RightEdge(graphic)) time = graphic.PageToWorldX(RightEdge(graphic));
}

// The corrections of cursor and marker positions work on the axes of the whole record, so
// that zooming never moves a cursor nor draws a marker at the edge of the zoomed part: a
// zoomed view lends them the axes it was scaled for first.
class TWholeAxes {
public:
    TWholeAxes(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom)
        : FGraphic(graphic), FShownX(graphic.XAxis), FShownY(graphic.YAxis) {
        if (zoom.Time().Zoomed) graphic.XAxis = zoom.WholeTimeAxis();
        if (zoom.Value(0).Zoomed) graphic.YAxis = zoom.WholeValueAxis(0);
    }
    TWholeAxes(const TWholeAxes&) = delete;
    TWholeAxes& operator=(const TWholeAxes&) = delete;
    ~TWholeAxes() {
        FGraphic.XAxis = FShownX;
        FGraphic.YAxis = FShownY;
    }

private:
    zx::TZXGraphic& FGraphic;
    zx::TAxisScale FShownX, FShownY;
};

// In a zoomed view the lines of cursors, markers and constructions end at the plot's
// border; the whole view draws them as it always has.
class TZoomedClip {
public:
    TZoomedClip(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom) : FGraphic(graphic), FClipped(!zoom.IsWhole()) {
        if (FClipped) graphic.SetClipRect(graphic.PlotLeft, graphic.PlotBottom, RightEdge(graphic), TopEdge(graphic));
    }
    TZoomedClip(const TZoomedClip&) = delete;
    TZoomedClip& operator=(const TZoomedClip&) = delete;
    ~TZoomedClip() {
        if (FClipped) FGraphic.SetClipRect(0.0f, 0.0f, FGraphic.PageWidth(), FGraphic.PageHeight());
    }

private:
    zx::TZXGraphic& FGraphic;
    bool FClipped;
};

// Where a marker is drawn: its time pulled back to the right edge, its value into the
// ordinate range. Only the drawing is clamped: a marker keeps the position an analysis or a
// drag gave it, so that switching a signal off and on (which changes the ordinate range)
// never changes a construction or its readout.
struct TMarkerPoint {
    float X, Y;
};
TMarkerPoint MarkerPoint(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom, float time, float value) {
    {
        const TWholeAxes whole(graphic, zoom);
        ClampToRightEdge(graphic, time);
        const float y = graphic.WorldToPageY(value);
        if (y < graphic.PlotBottom) value = graphic.PageToWorldY(graphic.PlotBottom);
        else if (y > TopEdge(graphic)) value = graphic.PageToWorldY(TopEdge(graphic));
    }
    return {graphic.WorldToPageX(time), graphic.WorldToPageY(value)};
}

// Where a press puts the mouse pointer: on the cursor or marker taken. In a zoomed view that
// may lie far outside it; the pointer then goes to the nearest point of the plot instead.
QPoint PointerTarget(const zx::TZXGraphic& graphic, const zx::TViewZoom& zoom, QPoint point) {
    if (zoom.IsWhole()) return point;
    const int left = graphic.PageToPixelX(graphic.PlotLeft), right = graphic.PageToPixelX(RightEdge(graphic));
    const int top = graphic.PageToPixelY(TopEdge(graphic)), bottom = graphic.PageToPixelY(graphic.PlotBottom);
    return {std::clamp(point.x(), left, right), std::clamp(point.y(), top, bottom)};
}

void MarkerSegment(zx::TZXGraphic& graphic, TMarkerPoint from, TMarkerPoint to, zx::TColor colour) {
    graphic.MoveTo(from.X, from.Y);
    graphic.DrawLineTo(1, colour, to.X, to.Y);
}

} // namespace

void TForm1::PrintPaint1(TPaintBox* box, zx::TZXCanvas& canvas, bool printing) {
    const zx::TDeviceRect rect = ClientRect(printing ? PaintBox1 : box);
    zx::TViewZoom& zoom = ZoomOf(box);
    if (!BeginView(*Graphic, canvas, rect, TimeList.Count() >= 2, TimeList, zoom)) return;

    const float lo = std::min(InList.Minimum(), OutList.Minimum());
    const float hi = 1.1f * std::max(InList.Maximum(), OutList.Maximum());
    if (ToolButton6->isChecked()) {
        Graphic->SetYRangeValues(lo, hi, Graphic->PlotHeight);
        zoom.ApplyToValue(*Graphic, 0);
        Graphic->YTitleColor = Black;
        Graphic->DrawYAxis("In/Out", 1, 0);
        canvas.Pen.Color = Red;
        Graphic->DrawCurve(TimeList, InList);
    } else {
        Graphic->SetYRange(InList);
        zoom.ApplyToValue(*Graphic, 0);
        Graphic->YTitleColor = Red;
        Graphic->DrawYAxis("In", 1, 0);
        canvas.Pen.Color = Red;
        Graphic->DrawCurve(TimeList, InList);
        Graphic->SetYRange(OutList);
        zoom.ApplyToValue(*Graphic, 1);
        Graphic->YTitleColor = Maroon;
        Graphic->DrawYAxis("Out", 0, 0);
    }
    canvas.Pen.Color = Maroon;
    Graphic->DrawCurve(TimeList, OutList);

    // The time window and the operating point, on the ordinate scale now in force.
    for (long double t : {tStartEdit->Value(), tEndEdit->Value()}) {
        const float x = Graphic->WorldToPageX(static_cast<float>(t));
        if (Graphic->PlotLeft <= x && x <= RightEdge(*Graphic)) VerticalLine(*Graphic, x, Silver);
    }
    for (long double offset : {InOffsetEdit->Value(), OutOffsetEdit->Value()}) {
        const float y = Graphic->WorldToPageY(static_cast<float>(offset));
        if (Graphic->PlotBottom <= y && y <= TopEdge(*Graphic)) HorizontalLine(*Graphic, y, Silver);
    }
    Graphic->DrawFrame();

    if (!ToolButton11->isChecked()) return;
    canvas.Pen.Mode = zx::TPenMode::Xor;
    {
        const TWholeAxes whole(*Graphic, zoom);
        ClampToRightEdge(*Graphic, Cursor1Time);
        ClampToRightEdge(*Graphic, Cursor2Time);
    }
    {
        const TZoomedClip clip(*Graphic, zoom);
        VerticalLine(*Graphic, Graphic->WorldToPageX(Cursor1Time), Cursor1Colour);
        VerticalLine(*Graphic, Graphic->WorldToPageX(Cursor2Time), Cursor2Colour);
    }
    canvas.Pen.Mode = zx::TPenMode::Copy;
    UpdateCursorReadout();
}

void TForm1::PrintPaint2(TPaintBox* box, zx::TZXCanvas& canvas, bool printing) {
    const bool showIn = ToolButton4->isChecked();
    const bool showOut = ToolButton5->isChecked();
    const bool drawable = TimeNormList.Count() >= 2 && (showIn || showOut);
    zx::TViewZoom& zoom = ZoomOf(box);
    if (!BeginView(*Graphic, canvas, ClientRect(printing ? PaintBox1 : box), drawable, TimeNormList, zoom)) return;

    float lo = 1.0e15f, hi = -1.0e15f;
    auto widen = [&lo, &hi](const zx::TSingleList& list) {
        const float minimum = list.Minimum(), maximum = list.Maximum();
        if (minimum < lo) lo = minimum;
        if (maximum > hi) hi = maximum;
    };
    if (showIn) widen(InNormList);
    if (showOut) widen(OutNormList);
    hi = 1.1f * hi;
    Graphic->SetYRangeValues(lo, hi, Graphic->PlotHeight);
    zoom.ApplyToValue(*Graphic, 0);
    Graphic->YTitleColor = Black;
    Graphic->DrawYAxis("In/Out", 1, 0);

    const bool analysisView = box == PaintBox3;
    if (showIn) {
        canvas.Pen.Color = Red;
        Graphic->DrawCurve(TimeNormList, InNormList);
    }
    if (showOut) {
        canvas.Pen.Color = Maroon;
        Graphic->DrawCurve(TimeNormList, OutNormList);
        if (ShowPT1TtApp && analysisView && AnalysisConstruction == ConstructionPT1Tt) {
            Graphic->LineStyle = 1;
            canvas.Pen.Width = 1;
            Graphic->DrawCurve(ApproxTimeList, ApproxOutList);
            canvas.Pen.Width = 2;
            Graphic->LineStyle = 0;
        }
    }
    Graphic->DrawFrame();

    if (!ToolButton11->isChecked()) return;
    canvas.Pen.Mode = printing ? zx::TPenMode::Copy : zx::TPenMode::Xor;
    const bool markerLines = !analysisView || AnalysisConstruction == ConstructionCriticalPeriod;
    const TMarkerPoint point1 = MarkerPoint(*Graphic, zoom, Marker1Time, Marker1Value);
    const TMarkerPoint point2 = MarkerPoint(*Graphic, zoom, Marker2Time, Marker2Value);
    const TZoomedClip clip(*Graphic, zoom);
    for (auto [point, colour] : {std::pair{point1, Cursor1Colour}, std::pair{point2, Cursor2Colour}}) {
        if (markerLines) VerticalLine(*Graphic, point.X, colour);
        if (!analysisView) HorizontalLine(*Graphic, point.Y, colour);
    }
    // White in exclusive-or mode inverts what lies below; on paper it is black.
    const zx::TColor construction = printing ? Black : White;
    if (!analysisView || AnalysisConstruction == ConstructionInflectionTangent ||
        AnalysisConstruction == ConstructionPT1Tt)
        MarkerSegment(*Graphic, point1, point2, construction);
    if (analysisView && AnalysisConstruction == ConstructionLevelMarks) {
        const float first = Graphic->PageToWorldX(Graphic->PlotLeft);
        const float last = Graphic->PageToWorldX(RightEdge(*Graphic));
        for (std::size_t i = 0; i < MarkTimes.size(); ++i) {
            const float t = static_cast<float>(MarkTimes[i]);
            if (!(first <= t && t <= last)) continue;
            const float x = Graphic->WorldToPageX(t);
            const float y = Graphic->WorldToPageY(static_cast<float>(MarkLevels[i]));
            Graphic->MoveTo(x, Graphic->PlotBottom);
            Graphic->DrawLineTo(1, construction, x, y);
            Graphic->DrawLineTo(1, construction, Graphic->PlotLeft, y);
        }
    }
    canvas.Pen.Mode = zx::TPenMode::Copy;
    UpdateMarkerReadout();
}

void TForm1::UpdateCursorReadout() {
    const TWholeAxes whole(*Graphic, ZoomOf(PaintBox1));
    const long double rightTime = Graphic->PageToWorldX(RightEdge(*Graphic));
    auto clamp = [rightTime](long double time) { return std::min(std::max(time, 0.0L), rightTime); };
    const long double c1 = clamp(Cursor1Time), c2 = clamp(Cursor2Time);
    const zx::TSignalReading at1 = zx::ReadSignalsAt(TimeList, InList, OutList, c1);
    const zx::TSignalReading at2 = zx::ReadSignalsAt(TimeList, InList, OutList, c2);
    t1CursorEdit->SetValue(c1);
    In1CursorEdit->SetValue(at1.In);
    Out1CursorEdit->SetValue(at1.Out);
    t2CursorEdit->SetValue(c2);
    In2CursorEdit->SetValue(at2.In);
    Out2CursorEdit->SetValue(at2.Out);
    dtCursorEdit->SetValue(c2 - c1);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, int x, int) {
    if (button != Qt::LeftButton || !ToolButton11->isChecked() || TimeList.Count() < 2) return;
    UseScalingOf(PaintBox1);
    QApplication::setOverrideCursor(Qt::SplitHCursor);
    DrawOnBox(PaintBox1, [&](zx::TZXCanvas&) {
        const int p1 = Graphic->WorldToPixelX(Cursor1Time), p2 = Graphic->WorldToPixelX(Cursor2Time);
        const bool first = std::abs(static_cast<long>(p1) - x) < std::abs(static_cast<long>(p2) - x);
        (first ? DraggingCursor1 : DraggingCursor2) = true;
        const int row = Graphic->PageToPixelY(Graphic->PlotBottom + 0.5f * Graphic->PlotHeight);
        QCursor::setPos(PaintBox1->mapToGlobal(PointerTarget(*Graphic, ZoomOf(PaintBox1), QPoint(first ? p1 : p2, row))));
    });
}

void TForm1::PaintBox1MouseMove(int x, int) {
    if (!(DraggingCursor1 || DraggingCursor2) || TimeList.Count() < 2) return;
    DrawOnBox(PaintBox1, [&](zx::TZXCanvas& canvas) {
        if (Graphic->PixelToPageX(x) < Graphic->PlotLeft) x = Graphic->PageToPixelX(Graphic->PlotLeft);
        if (Graphic->PixelToPageX(x) > RightEdge(*Graphic)) x = Graphic->PageToPixelX(RightEdge(*Graphic));
        float& time = DraggingCursor1 ? Cursor1Time : Cursor2Time;
        const zx::TColor colour = DraggingCursor1 ? Cursor1Colour : Cursor2Colour;
        const TZoomedClip clip(*Graphic, ZoomOf(PaintBox1));
        canvas.Pen.Mode = zx::TPenMode::Xor;
        VerticalLine(*Graphic, Graphic->WorldToPageX(time), colour);
        time = Graphic->PixelToWorldX(x);
        VerticalLine(*Graphic, Graphic->WorldToPageX(time), colour);
        canvas.Pen.Mode = zx::TPenMode::Copy;
    });
    UpdateCursorReadout();
}

void TForm1::PaintBox1MouseUp() {
    if (DraggingCursor1 || DraggingCursor2) QApplication::restoreOverrideCursor();
    DraggingCursor1 = DraggingCursor2 = false;
}

void TForm1::PaintBox2MouseDown(Qt::MouseButton button, int x, int) {
    if (button != Qt::LeftButton || !ToolButton11->isChecked() || TimeNormList.Count() < 2) return;
    UseScalingOf(PaintBox2);
    QApplication::setOverrideCursor(Qt::SizeBDiagCursor);
    DrawOnBox(PaintBox2, [&](zx::TZXCanvas&) {
        const int p1 = Graphic->WorldToPixelX(Marker1Time), p2 = Graphic->WorldToPixelX(Marker2Time);
        const bool first = std::abs(static_cast<long>(p1) - x) < std::abs(static_cast<long>(p2) - x);
        (first ? DraggingMarker1 : DraggingMarker2) = true;
        const QPoint point(first ? p1 : p2, Graphic->WorldToPixelY(first ? Marker1Value : Marker2Value));
        QCursor::setPos(PaintBox2->mapToGlobal(PointerTarget(*Graphic, ZoomOf(PaintBox2), point)));
    });
}

void TForm1::PaintBox2MouseMove(int x, int y) {
    if (!(DraggingMarker1 || DraggingMarker2) || TimeNormList.Count() < 2) return;
    DrawOnBox(PaintBox2, [&](zx::TZXCanvas& canvas) {
        if (Graphic->PixelToPageX(x) < Graphic->PlotLeft) x = Graphic->PageToPixelX(Graphic->PlotLeft);
        if (Graphic->PixelToPageX(x) > RightEdge(*Graphic)) x = Graphic->PageToPixelX(RightEdge(*Graphic));
        if (Graphic->PixelToPageY(y) < Graphic->PlotBottom) y = Graphic->PageToPixelY(Graphic->PlotBottom);
        if (Graphic->PixelToPageY(y) > TopEdge(*Graphic)) y = Graphic->PageToPixelY(TopEdge(*Graphic));
        float& time = DraggingMarker1 ? Marker1Time : Marker2Time;
        float& value = DraggingMarker1 ? Marker1Value : Marker2Value;
        const zx::TColor colour = DraggingMarker1 ? Cursor1Colour : Cursor2Colour;
        // Removed where the view drew them, which for a marker outside the plot is its edge.
        const zx::TViewZoom& zoom = ZoomOf(PaintBox2);
        auto segment = [&] {
            MarkerSegment(*Graphic, MarkerPoint(*Graphic, zoom, Marker1Time, Marker1Value),
                          MarkerPoint(*Graphic, zoom, Marker2Time, Marker2Value), White);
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
        time = Graphic->PixelToWorldX(x);
        value = Graphic->PixelToWorldY(y);
        lines();
        segment();
        canvas.Pen.Mode = zx::TPenMode::Copy;
    });
    UpdateMarkerReadout();
}

void TForm1::PaintBox2MouseUp() {
    if (DraggingMarker1 || DraggingMarker2) QApplication::restoreOverrideCursor();
    DraggingMarker1 = DraggingMarker2 = false;
}

} // namespace loopsmith
