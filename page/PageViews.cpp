// The original view shows the recorded signals with the time window, the offsets and the two
// measurement cursors; the normalised view the normalised signals with the two markers; the
// analysis view the construction of the last analysis method.
#include "page/PageViews.h"

#include "signals/ZXSignalSet.h"

#include <algorithm>
#include <utility>

namespace loopsmith {
namespace views {

float RightEdge(const zx::TZXGraphic& graphic) {
    return graphic.PlotLeft + graphic.PlotWidth;
}
float TopEdge(const zx::TZXGraphic& graphic) {
    return graphic.PlotBottom + graphic.PlotHeight;
}

void VerticalLine(zx::TZXGraphic& graphic, float x, zx::TColor colour) {
    graphic.MoveTo(x, graphic.PlotBottom);
    graphic.DrawLineTo(1, colour, x, TopEdge(graphic));
}

void HorizontalLine(zx::TZXGraphic& graphic, float y, zx::TColor colour) {
    graphic.MoveTo(graphic.PlotLeft, y);
    graphic.DrawLineTo(1, colour, RightEdge(graphic), y);
}

namespace {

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

} // namespace

TZoomedClip::TZoomedClip(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom)
    : FGraphic(graphic), FClipped(!zoom.IsWhole()) {
    if (FClipped) graphic.SetClipRect(graphic.PlotLeft, graphic.PlotBottom, RightEdge(graphic), TopEdge(graphic));
}

TZoomedClip::~TZoomedClip() {
    if (FClipped) FGraphic.SetClipRect(0.0f, 0.0f, FGraphic.PageWidth(), FGraphic.PageHeight());
}

// Only the drawing is clamped: a marker keeps the position an analysis or a drag gave it, so
// that switching a signal off and on (which changes the ordinate range) never changes a
// construction or its readout.
TMarkerPoint MarkerPoint(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom, float time, float value) {
    {
        const TWholeAxes whole(graphic, zoom);
        ClampToRightEdge(graphic, time);
        const float y = graphic.WorldToPageY(value);
        if (y < graphic.PlotBottom)
            value = graphic.PageToWorldY(graphic.PlotBottom);
        else if (y > TopEdge(graphic))
            value = graphic.PageToWorldY(TopEdge(graphic));
    }
    return {graphic.WorldToPageX(time), graphic.WorldToPageY(value)};
}

void MarkerSegment(zx::TZXGraphic& graphic, TMarkerPoint from, TMarkerPoint to, zx::TColor colour) {
    graphic.MoveTo(from.X, from.Y);
    graphic.DrawLineTo(1, colour, to.X, to.Y);
}

} // namespace views

namespace {

using namespace views;

constexpr zx::TColor Red = zx::RGBColor(255, 0, 0);
constexpr zx::TColor Maroon = zx::RGBColor(128, 0, 0);
constexpr zx::TColor Silver = zx::RGBColor(192, 192, 192);
constexpr zx::TColor Black = zx::RGBColor(0, 0, 0);

// The lower end of a common ordinate: a twentieth of the span below the lowest value, so
// that a signal's lowest level (the input before its step, mostly at 0) is drawn above the
// frame rather than on it, where it could not be seen. The upper end keeps its factor 1.1.
float LowerEndWithRoom(float lo, float hi) {
    return hi > lo ? lo - 0.05f * (hi - lo) : lo;
}

// What every view does first: bind, clear, and, when there is something to draw, set up the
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

void DrawOriginalView(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const zx::TDeviceRect& rect,
                      TLoopsmithPage& page) {
    const TPageSignals& lists = page.Signals();
    TPageViewState& state = page.Views;
    zx::TViewZoom& zoom = state.ZoomOf(TPageView::Original);
    if (!BeginView(graphic, canvas, rect, lists.TimeList.Count() >= 2, lists.TimeList, zoom)) return;

    const float lo = std::min(lists.InList.Minimum(), lists.OutList.Minimum());
    const float hi = 1.1f * std::max(lists.InList.Maximum(), lists.OutList.Maximum());
    if (state.CommonAxis) {
        graphic.SetYRangeValues(LowerEndWithRoom(lo, hi), hi, graphic.PlotHeight);
        zoom.ApplyToValue(graphic, 0);
        graphic.YTitleColor = Black;
        graphic.DrawYAxis("In/Out", 1, 0);
        canvas.Pen.Color = Red;
        graphic.DrawCurve(lists.TimeList, lists.InList);
    } else {
        graphic.SetYRange(lists.InList);
        zoom.ApplyToValue(graphic, 0);
        graphic.YTitleColor = Red;
        graphic.DrawYAxis("In", 1, 0);
        canvas.Pen.Color = Red;
        graphic.DrawCurve(lists.TimeList, lists.InList);
        graphic.SetYRange(lists.OutList);
        zoom.ApplyToValue(graphic, 1);
        graphic.YTitleColor = Maroon;
        graphic.DrawYAxis("Out", 0, 0);
    }
    canvas.Pen.Color = Maroon;
    graphic.DrawCurve(lists.TimeList, lists.OutList);

    // The time window and the operating point, on the ordinate scale now in force.
    const zx::TNormalisation window = page.NormalisationParameters();
    for (long double t : {window.TStart, window.TEnd}) {
        const float x = graphic.WorldToPageX(static_cast<float>(t));
        if (graphic.PlotLeft <= x && x <= RightEdge(graphic)) VerticalLine(graphic, x, Silver);
    }
    for (long double offset : {window.InOffset, window.OutOffset}) {
        const float y = graphic.WorldToPageY(static_cast<float>(offset));
        if (graphic.PlotBottom <= y && y <= TopEdge(graphic)) HorizontalLine(graphic, y, Silver);
    }
    graphic.DrawFrame();

    if (!state.Cursors) return;
    canvas.Pen.Mode = zx::TPenMode::Xor;
    {
        const TWholeAxes whole(graphic, zoom);
        ClampToRightEdge(graphic, state.Cursor1Time);
        ClampToRightEdge(graphic, state.Cursor2Time);
    }
    {
        const TZoomedClip clip(graphic, zoom);
        VerticalLine(graphic, graphic.WorldToPageX(state.Cursor1Time), Cursor1Colour);
        VerticalLine(graphic, graphic.WorldToPageX(state.Cursor2Time), Cursor2Colour);
    }
    canvas.Pen.Mode = zx::TPenMode::Copy;
}

void DrawNormalisedView(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const zx::TDeviceRect& rect,
                        TLoopsmithPage& page, bool analysisView, bool printing) {
    const TPageSignals& lists = page.Signals();
    TPageViewState& state = page.Views;
    const bool drawable = lists.TimeNormList.Count() >= 2 && (state.ShowIn || state.ShowOut);
    zx::TViewZoom& zoom = state.ZoomOf(analysisView ? TPageView::Analysis : TPageView::Normalised);
    if (!BeginView(graphic, canvas, rect, drawable, lists.TimeNormList, zoom)) return;

    float lo = 1.0e15f, hi = -1.0e15f;
    auto widen = [&lo, &hi](const zx::TSingleList& list) {
        const float minimum = list.Minimum(), maximum = list.Maximum();
        if (minimum < lo) lo = minimum;
        if (maximum > hi) hi = maximum;
    };
    if (state.ShowIn) widen(lists.InNormList);
    if (state.ShowOut) widen(lists.OutNormList);
    hi = 1.1f * hi;
    graphic.SetYRangeValues(LowerEndWithRoom(lo, hi), hi, graphic.PlotHeight);
    zoom.ApplyToValue(graphic, 0);
    graphic.YTitleColor = Black;
    graphic.DrawYAxis("In/Out", 1, 0);

    const std::int32_t construction = state.AnalysisConstruction;
    if (state.ShowIn) {
        canvas.Pen.Color = Red;
        graphic.DrawCurve(lists.TimeNormList, lists.InNormList);
    }
    if (state.ShowOut) {
        canvas.Pen.Color = Maroon;
        graphic.DrawCurve(lists.TimeNormList, lists.OutNormList);
        if (state.ShowPT1TtApp && analysisView && construction == ConstructionPT1Tt) {
            graphic.LineStyle = 1;
            canvas.Pen.Width = 1;
            graphic.DrawCurve(lists.ApproxTimeList, lists.ApproxOutList);
            canvas.Pen.Width = 2;
            graphic.LineStyle = 0;
        }
    }
    graphic.DrawFrame();

    if (!state.Cursors) return;
    canvas.Pen.Mode = printing ? zx::TPenMode::Copy : zx::TPenMode::Xor;
    const bool markerLines = !analysisView || construction == ConstructionCriticalPeriod;
    const TMarkerPoint point1 = MarkerPoint(graphic, zoom, state.Marker1Time, state.Marker1Value);
    const TMarkerPoint point2 = MarkerPoint(graphic, zoom, state.Marker2Time, state.Marker2Value);
    const TZoomedClip clip(graphic, zoom);
    for (auto [point, colour] : {std::pair{point1, Cursor1Colour}, std::pair{point2, Cursor2Colour}}) {
        if (markerLines) VerticalLine(graphic, point.X, colour);
        if (!analysisView) HorizontalLine(graphic, point.Y, colour);
    }
    // White in exclusive-or mode inverts what lies below; on paper it is black.
    const zx::TColor lines = printing ? Black : White;
    if (!analysisView || construction == ConstructionInflectionTangent || construction == ConstructionPT1Tt)
        MarkerSegment(graphic, point1, point2, lines);
    if (analysisView && construction == ConstructionLevelMarks) {
        const float first = graphic.PageToWorldX(graphic.PlotLeft);
        const float last = graphic.PageToWorldX(RightEdge(graphic));
        for (std::size_t i = 0; i < state.MarkTimes.size(); ++i) {
            const float t = static_cast<float>(state.MarkTimes[i]);
            if (!(first <= t && t <= last)) continue;
            const float x = graphic.WorldToPageX(t);
            const float y = graphic.WorldToPageY(static_cast<float>(state.MarkLevels[i]));
            graphic.MoveTo(x, graphic.PlotBottom);
            graphic.DrawLineTo(1, lines, x, y);
            graphic.DrawLineTo(1, lines, graphic.PlotLeft, y);
        }
    }
    canvas.Pen.Mode = zx::TPenMode::Copy;
}

} // namespace

void DrawPageView(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const zx::TDeviceRect& rect, TLoopsmithPage& page,
                  TPageView view, bool printing) {
    if (view == TPageView::Original)
        DrawOriginalView(graphic, canvas, rect, page);
    else
        DrawNormalisedView(graphic, canvas, rect, page, view == TPageView::Analysis, printing);
}

long double OriginalTimeEnd(zx::TZXGraphic& graphic, const TLoopsmithPage& page) {
    const TWholeAxes whole(graphic, page.Views.ZoomOf(TPageView::Original));
    return graphic.PageToWorldX(RightEdge(graphic));
}

void DrawPageView(zx::TZXCanvas& canvas, int width, int height, TLoopsmithPage& page, TPageView view) {
    const zx::TDeviceRect rect{0, 0, width, height};
    zx::TZXGraphic graphic(canvas, rect);
    DrawPageView(graphic, canvas, rect, page, view);
}

} // namespace loopsmith
