#include "plot/ZXGraphic.h"

#include "common/ZXConfig.h"
#include "common/ZXFault.h"
#include "plot/ZXCanvasPath.h"
#include "plot/ZXColumnWeeder.h"
#include "plot/ZXDashWalker.h"
#include "plot/ZXRounding.h"
#include "plot/ZXWorldMapping.h"
#include "signals/ZXList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zx {

const std::array<TColor, 16> StandardColors = {
    RGBColor(255, 255, 255), RGBColor(192, 192, 192), RGBColor(128, 128, 128), RGBColor(0, 0, 0),
    RGBColor(128, 0, 0),     RGBColor(255, 0, 0),     RGBColor(0, 0, 255),     RGBColor(0, 0, 128),
    RGBColor(0, 128, 0),     RGBColor(0, 255, 0),     RGBColor(0, 128, 128),   RGBColor(0, 255, 255),
    RGBColor(255, 255, 0),   RGBColor(128, 128, 0),   RGBColor(128, 0, 128),   RGBColor(255, 0, 255),
};

namespace {

float PageToWorld(bool logarithmic, const TAxisScale& axis, float origin, float page) {
    const double u = (static_cast<double>(page) - origin) / axis.Scale + axis.Start;
    return static_cast<float>(logarithmic ? std::pow(10.0, u) : u);
}

float ValidPageSize(float size) {
    return std::isfinite(size) && size > 0.0f ? size : 1.0f;
}

int RectExtent(int from, int to) {
    const long long extent = static_cast<long long>(to) - from;
    return static_cast<int>(std::clamp<long long>(extent, 1, std::numeric_limits<int>::max()));
}

} // namespace

TZXGraphic::TZXGraphic(TZXCanvas& canvas, const TDeviceRect& rect)
    : GridMode(ZXOptions.DefaultGridMode), GridColor(StandardColors[2]) {
    SetCanvas(canvas, rect, 1.0f, 1.0f);
    PrinterLandscapeFit = true;
}

void TZXGraphic::SetCanvas(TZXCanvas& canvas, const TDeviceRect& rect, float pageWidth, float pageHeight) {
    Canvas = &canvas;
    FCaps = canvas.DeviceCaps();
    canvas.Font.Name = "Arial";
    if (!FCaps.IsPrinter) {
        FDeviceWidth = RectExtent(rect.Left, rect.Right);
        FDeviceHeight = RectExtent(rect.Top, rect.Bottom);
    } else {
        FDeviceWidth = std::max(FCaps.Width, 1);
        FDeviceHeight = std::max(FCaps.Height, 1);
        // A portrait sheet gets a drawing area in the landscape sheet's proportions.
        if (PrinterLandscapeFit && FDeviceHeight > FDeviceWidth)
            FDeviceHeight = std::max(RoundHalfEven(static_cast<double>(FCaps.AspectX) * FDeviceWidth * FDeviceWidth /
                                                   (static_cast<double>(FCaps.AspectY) * FDeviceHeight)),
                                     1);
    }
    FPageWidth = ValidPageSize(pageWidth);
    FPageHeight = ValidPageSize(pageHeight);
    FPixelsPerUnitX = static_cast<float>(FDeviceWidth / static_cast<double>(FPageWidth));
    FPixelsPerUnitY = static_cast<float>(FDeviceHeight / static_cast<double>(FPageHeight));
    FUnitsPerPixelX = 1.0f / FPixelsPerUnitX;
    FUnitsPerPixelY = 1.0f / FPixelsPerUnitY;
    FCoordLimitX = 20.0f * FPageWidth;
    FCoordLimitY = 20.0f * FPageHeight;
    SetClipRect(0.0f, 0.0f, FPageWidth, FPageHeight);
}

void TZXGraphic::SetPlotArea(bool resizeFonts, float left, float bottom, float width, float height) {
    PlotLeft = left;
    PlotBottom = bottom;
    PlotWidth = width;
    PlotHeight = height;
    if (MinFontSizeSet) FontSizeFloor = MinFontSize;
    if (!resizeFonts) return;
    const double w20 = TextWidth(20, "1234567890");
    // A canvas that measures nothing leaves the sizes as they are.
    if (!(w20 > 0.0)) return;
    LabelFontSize = std::max(RoundHalfEven(20.0 / 7.0 * width / w20), FontSizeFloor);
    ExponentFontSize = std::max(RoundHalfEven(40.0 / 17.0 * width / w20), FontSizeFloor);
    TitleFontSize = std::max(RoundHalfEven(40.0 / 13.0 * width / w20), FontSizeFloor);
}

void TZXGraphic::SetMinFontSize(int size) {
    MinFontSize = size;
    MinFontSizeSet = true;
}

bool TZXGraphic::IsXLogAxis() const {
    return XLog && !IsLinearOnly(XAxis);
}
bool TZXGraphic::IsYLogAxis() const {
    return YLog && !IsLinearOnly(YAxis);
}

float TZXGraphic::WorldToPageX(float x) const {
    return WorldToPage(IsXLogAxis(), XAxis, PlotLeft, x);
}
float TZXGraphic::WorldToPageY(float y) const {
    return WorldToPage(IsYLogAxis(), YAxis, PlotBottom, y);
}
float TZXGraphic::PageToWorldX(float x) const {
    return PageToWorld(IsXLogAxis(), XAxis, PlotLeft, x);
}
float TZXGraphic::PageToWorldY(float y) const {
    return PageToWorld(IsYLogAxis(), YAxis, PlotBottom, y);
}

float TZXGraphic::PixelToPageX(int px) const {
    return static_cast<float>(px / static_cast<double>(FPixelsPerUnitX));
}

float TZXGraphic::PixelToPageY(int py) const {
    return static_cast<float>((static_cast<double>(FDeviceHeight) - py) / FPixelsPerUnitY);
}

int TZXGraphic::WorldToPixelX(float x) const {
    return RoundHalfEven(static_cast<double>(WorldToPageX(x)) * FPixelsPerUnitX);
}

int TZXGraphic::WorldToPixelY(float y) const {
    const double p = static_cast<double>(WorldToPageY(y)) * FPixelsPerUnitY;
    // The bounds are those of the row; what is rounded is the page position.
    if (!(FDeviceHeight - p >= -2147483647.0)) return -2147483647;
    return RoundHalfEven(FDeviceHeight - std::nearbyint(p));
}

float TZXGraphic::PixelToWorldX(int px) const {
    return PageToWorldX(PixelToPageX(px));
}
float TZXGraphic::PixelToWorldY(int py) const {
    return PageToWorldY(PixelToPageY(py));
}

float TZXGraphic::TextWidth(int size, std::string_view text) {
    const int kept = Canvas->Font.Size;
    Canvas->Font.Size = size;
    const int width = Canvas->TextWidth(text);
    Canvas->Font.Size = kept;
    return static_cast<float>(width) * FUnitsPerPixelX;
}

float TZXGraphic::TextExtent(int size, std::string_view text, int angle) {
    const int kept = Canvas->Font.Size;
    Canvas->Font.Size = size;
    const int extent = angle == 0 ? Canvas->TextHeight() : Canvas->TextWidth(text);
    Canvas->Font.Size = kept;
    return static_cast<float>(extent) * FUnitsPerPixelY;
}

float TZXGraphic::DigitWidth(int size) {
    return TextWidth(size, "1234567890") * 0.1f;
}

float TZXGraphic::TextHeight(int size) {
    const int kept = Canvas->Font.Size;
    Canvas->Font.Size = size;
    const int height = Canvas->TextHeight();
    Canvas->Font.Size = kept;
    return static_cast<float>(height) * FUnitsPerPixelY;
}

TAxisLayout TZXGraphic::XLayout() {
    return {true,        PlotWidth, FUnitsPerPixelX, DigitWidth(LabelFontSize), TextHeight(LabelFontSize),
            XExactRange, XMaxTicks, StepTable};
}

TAxisLayout TZXGraphic::YLayout() {
    return {false,       PlotHeight, FUnitsPerPixelY, DigitWidth(LabelFontSize), TextHeight(LabelFontSize),
            YExactRange, YMaxTicks,  StepTable};
}

void TZXGraphic::SetXRange(const TSingleList& list) {
    SetXRangeValues(list.Minimum(), list.Maximum());
}

void TZXGraphic::SetXRangeValues(float lowest, float highest) {
    SetDataRange(XAxis, lowest, highest);
    if (XLog) {
        ScaleLogAxis(XAxis, XLayout());
    } else {
        WidenDegenerateRange(XAxis);
        ScaleLinearAxis(XAxis, XLayout());
    }
}

void TZXGraphic::SetYRange(const TSingleList& list) {
    SetDataRange(YAxis, list.Minimum(), list.Maximum());
    ScaleY();
}

void TZXGraphic::SetYRangeValues(float lowest, float highest, float axisLength) {
    FYRangeValues = {lowest, highest};
    float dataMin = FYRangeValues[0];
    float dataMax = FYRangeValues[0];
    for (float v : FYRangeValues) {
        if (v < dataMin) dataMin = v;
        if (v > dataMax) dataMax = v;
    }
    SetDataRange(YAxis, dataMin, dataMax);
    const float plotHeight = PlotHeight;
    PlotHeight = axisLength;
    ScaleY();
    PlotHeight = plotHeight;
}

void TZXGraphic::ScaleY() {
    if (YLog) {
        ScaleLogAxis(YAxis, YLayout());
    } else {
        WidenDegenerateRange(YAxis);
        ScaleLinearAxis(YAxis, YLayout());
    }
}

void TZXGraphic::MoveTo(float x, float y) {
    FCurrentPoint = PagePointToPixel(x, y);
}

void TZXGraphic::LineTo(float x, float y) {
    TCanvasPath(*Canvas, FClipRect, SkipOutside, FCurrentPoint).LineTo(PagePointToPixel(x, y));
}

void TZXGraphic::DrawLineTo(int penWidth, TColor color, float x, float y) {
    SaveCanvasState();
    Canvas->Pen.Style = TPenStyle::Solid;
    Canvas->Pen.Width = penWidth;
    Canvas->Pen.Color = color;
    LineTo(x, y);
    RestoreCanvasState();
}

void TZXGraphic::SetClipRect(float x1, float y1, float x2, float y2) {
    FClipRect.XMin = std::clamp(PageToPixelX(x1), 0, FDeviceWidth);
    FClipRect.XMax = std::clamp(PageToPixelX(x2), 0, FDeviceWidth);
    FClipRect.YMin = std::clamp(PageToPixelY(y2), 0, FDeviceHeight);
    FClipRect.YMax = std::clamp(PageToPixelY(y1), 0, FDeviceHeight);
}

void TZXGraphic::DrawFrame() {
    SaveCanvasState();
    Canvas->Pen.Width = 2;
    Canvas->Pen.Style = TPenStyle::Solid;
    Canvas->Pen.Color = clBlack;
    // One pixel beyond the plot width, so that the corner closes.
    const float right = PlotLeft + PlotWidth + FUnitsPerPixelX;
    const float top = PlotBottom + PlotHeight;
    MoveTo(PlotLeft, PlotBottom);
    LineTo(right, PlotBottom);
    LineTo(right, top);
    LineTo(PlotLeft, top);
    LineTo(PlotLeft, PlotBottom);
    RestoreCanvasState();
}

void TZXGraphic::DrawText(std::string_view text, int angle, float x, float y, int size) {
    const TZXFont kept = Canvas->Font;
    Canvas->Font.Size = size;
    if (angle != 0) {
        Canvas->Font.Orientation = angle * 10;
        // Turned printer text gets a plain font of its own, sized in printer pixels.
        if (FCaps.IsPrinter) {
            Canvas->Font.Bold = false;
            Canvas->Font.CellHeight =
                RoundHalfEven(size * 1.25 * FCaps.PixelsPerInchY / std::max(FCaps.ScreenPixelsPerInchY, 1));
        }
    }
    Canvas->TextOut(PageToPixelX(x), PageToPixelY(y), text, angle == 0 ? TTextAlign::BottomLeft : TTextAlign::TopLeft);
    Canvas->Font = kept;
}

void TZXGraphic::DrawCurve(const TSingleList& xList, const TSingleList& yList, int first, int last) {
    if (first == 0 && last == 0) last = xList.Count() - 1;
    if (xList.Count() < 2 || yList.Count() < 2) return;
    // The points are read in order, so the first index missing from either list is the
    // one the list error names.
    const int count = std::min(xList.Count(), yList.Count());
    if (first < 0 || first >= count) throw EListError(first);
    if (last >= count) throw EListError(count);

    const bool xLog = IsXLogAxis();
    const bool yLog = IsYLogAxis();
    if (ClipCurves) SetClipRect(PlotLeft, PlotBottom, PlotLeft + PlotWidth, PlotBottom + PlotHeight);

    // Merging the segments of a pixel column keeps the pixels only where drawing a pixel
    // twice equals drawing it once, and only where every clipped segment is drawn.
    const bool weed = !SkipOutside && Canvas->Pen.Mode == TPenMode::Copy && Canvas->Pen.Style == TPenStyle::Solid;
    TCanvasPath path(*Canvas, FClipRect, SkipOutside, FCurrentPoint);
    if (weed && LineStyle == 0 && last > first && xList.IsAscending() &&
        DrawCurveByColumns(xList, yList, first, last, path)) {
        if (ClipCurves) SetClipRect(0.0f, 0.0f, FPageWidth, FPageHeight);
        return;
    }
    TColumnWeeder weeder(path, FClipRect, FCurrentPoint);
    TPixelPathSink& sink = weed ? static_cast<TPixelPathSink&>(weeder) : path;
    const auto emit = [&](bool penDown, double x, double y) {
        const TPixelPoint p = PagePointToPixel(static_cast<float>(x), static_cast<float>(y));
        if (penDown)
            sink.LineTo(p);
        else
            sink.MoveTo(p);
    };

    const auto xs = xList.Samples();
    const auto ys = yList.Samples();
    const auto pageX = [&](int i) { return WorldToPage(xLog, XAxis, PlotLeft, xs[i]); };
    const auto pageY = [&](int i) { return WorldToPage(yLog, YAxis, PlotBottom, ys[i]); };
    emit(false, pageX(first), pageY(first));
    if (LineStyle == 0) {
        for (int i = first + 1; i <= last; ++i) emit(true, pageX(i), pageY(i));
    } else {
        TDashPattern pattern = DashPatternPixels(LineStyle);
        pattern.FirstDash *= FUnitsPerPixelX;
        pattern.Gap *= FUnitsPerPixelX;
        pattern.SecondDash *= FUnitsPerPixelX;
        // Measured between points kept within the coordinate limits, so that a far-off
        // sample cannot stretch the walk beyond what the page can show.
        TDashWalker walker(pattern, ClampPageX(pageX(first)), ClampPageY(pageY(first)));
        for (int i = first + 1; i <= last; ++i) walker.WalkTo(ClampPageX(pageX(i)), ClampPageY(pageY(i)), emit);
    }
    if (weed) weeder.Finish();

    if (ClipCurves) SetClipRect(0.0f, 0.0f, FPageWidth, FPageHeight);
}

void TZXGraphic::SaveCanvasState() {
    FSaved = {Canvas->Pen, Canvas->Brush, Canvas->Font};
}

void TZXGraphic::RestoreCanvasState() {
    Canvas->Pen = FSaved.Pen;
    Canvas->Brush = FSaved.Brush;
    Canvas->Font = FSaved.Font;
}

} // namespace zx
