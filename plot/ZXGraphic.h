// TZXGraphic, the family's plot object: one instance draws every signal view on the screen
// and on the printer. It maps data values to a page of 1.0 by 1.0 (y upward) and the page
// to device pixels, scales its axes from sample lists, and draws axes, curves and lines
// through an abstract canvas.
//
// A view's paint, in the order the window calls it:
//
//   Graphic.SetCanvas(canvas, clientRect);          // bind to the view or the printer
//   canvas.FillRect(...);                            // the caller clears with its brush
//   Graphic.SetMinFontSize(8);                       // floor of the automatic font sizes
//   Graphic.SetPlotArea(true, 0.1f, 0.2f, 0.8f, 0.75f);
//   Graphic.SetXRange(TimeList);
//   Graphic.DrawXAxis("Time/s", 3);
//   Graphic.SetYRange(InList);                       // or SetYRangeValues(lo, hi, PlotHeight)
//   Graphic.YTitleColor = RGBColor(255, 0, 0);
//   Graphic.DrawYAxis("In", 1, 0);
//   canvas.Pen.Color = ...; canvas.Pen.Width = 2;
//   Graphic.DrawCurve(TimeList, InList);             // LineStyle 1 dashes it
//   Graphic.DrawFrame();
//   canvas.Pen.Mode = TPenMode::Xor;                 // cursor lines: drawing twice removes
//   Graphic.MoveTo(Graphic.WorldToPageX(t), Graphic.PlotBottom);
//   Graphic.DrawLineTo(1, colour, Graphic.WorldToPageX(t), top);
//   canvas.Pen.Mode = TPenMode::Copy;
//
// The mouse handlers bind again (SetCanvas) and use the mappings (PixelToWorldX,
// WorldToPixelX, …) with the scaling of the last paint; MinFontSizeSet and LineStyle are
// plain fields the caller sets.
#pragma once

#include "plot/ZXAxisScale.h"
#include "plot/ZXCanvas.h"
#include "plot/ZXPixelPath.h"
#include "plot/ZXRounding.h"
#include "plot/ZXTickList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace zx {

class TSingleList;

// A device rectangle as the platform gives it; only its size counts.
struct TDeviceRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct TPlotArea {
    float Left = 0.0f;
    float Bottom = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// The 16 standard colours, from white, silver and grey to fuchsia.
extern const std::array<TColor, 16> StandardColors;

class TZXGraphic {
public:
    // Binds to canvas with a page of 1.0 by 1.0; the printer's drawing height is fitted to
    // landscape proportions from the next binding on.
    TZXGraphic(TZXCanvas& canvas, const TDeviceRect& rect);
    TZXGraphic(const TZXGraphic&) = delete;
    TZXGraphic& operator=(const TZXGraphic&) = delete;

    // The target; callers set its pen and font before drawing curves and clear it with its
    // brush. It must outlive the binding: bind again before drawing on another.
    TZXCanvas* Canvas = nullptr;

    bool XExactRange = false; // the axis spans exactly the data range, not whole steps
    bool YExactRange = false;
    int XMaxTicks = 10; // the most major intervals
    int YMaxTicks = 10;
    bool XLog = false; // a logarithmic axis is requested; it needs data above 0 over a decade
    bool YLog = false;
    bool SkipOutside = false;   // a line with both ends outside the clip rectangle is left out
    bool ClipCurves = true;     // DrawCurve clips to the plot rectangle
    std::uint8_t StepTable = 0; // TStepTable

    // The plot rectangle in page units.
    float PlotLeft = 0.0f;
    float PlotBottom = 0.0f;
    float PlotWidth = 0.0f;
    float PlotHeight = 0.0f;

    std::uint8_t LineStyle = 0; // of DrawCurve: 0 solid, 1 … 6 dash patterns, above dense dashes
    int LabelFontSize = 12;     // tick labels and the "10" of exponent notes
    int ExponentFontSize = 10;  // exponents and intermediate log labels
    int TitleFontSize = 14;
    int MinFontSize = 8;
    bool MinFontSizeSet = false; // SetPlotArea applies MinFontSize as the floor of all objects
    TColor XTitleColor = clBlack;
    TColor YTitleColor = clBlack;
    TAxisScale XAxis;
    TAxisScale YAxis;
    bool PrinterLandscapeFit = false;
    // Grid settings: the family's default grid mode and colour; no grid is drawn yet.
    std::uint8_t GridMode = 0;
    TColor GridColor = 0;

    // The smallest size the automatic font sizing may choose, shared by all plot objects:
    // once one has applied its MinFontSize, every later SetPlotArea of any object keeps it.
    inline static int FontSizeFloor = 0;

    // Binding to a device. On the screen the rectangle gives the drawing size (at least one
    // pixel each way); on the printer its printable area does. A page size that is not
    // positive counts as 1.0.
    void SetCanvas(TZXCanvas& canvas, const TDeviceRect& rect, float pageWidth = 1.0f, float pageHeight = 1.0f);
    // Sets the plot rectangle and, with resizeFonts, the font sizes from its width: at the
    // label size ten digits span a seventh of it.
    void SetPlotArea(bool resizeFonts, float left, float bottom, float width, float height);
    TPlotArea GetPlotArea() const { return {PlotLeft, PlotBottom, PlotWidth, PlotHeight}; }
    void SetMinFontSize(int size);

    // An axis is logarithmic when its flag is set and its data range allows it.
    bool IsXLogAxis() const;
    bool IsYLogAxis() const;

    // Mappings between data, page and pixels. A value ≤ 0 on a logarithmic axis maps to the
    // exponent −100, far below or left of the plot.
    float WorldToPageX(float x) const;
    float WorldToPageY(float y) const;
    float PageToWorldX(float x) const;
    float PageToWorldY(float y) const;
    // Inline, like the clamping below: a curve maps every one of its points.
    int PageToPixelX(float x) const { return RoundHalfEven(static_cast<double>(x) * FPixelsPerUnitX); }
    // Counted from the device's bottom in 64 bits: a point far off the page must not overflow.
    int PageToPixelY(float y) const {
        const long long pixel =
            static_cast<long long>(FDeviceHeight) - RoundHalfEven(static_cast<double>(y) * FPixelsPerUnitY);
        return static_cast<int>(std::clamp(pixel, -2147483647LL, 2147483647LL));
    }
    float PixelToPageX(int px) const;
    float PixelToPageY(int py) const;
    // Clamped to ±2147483647.
    int WorldToPixelX(float x) const;
    int WorldToPixelY(float y) const;
    float PixelToWorldX(int px) const;
    float PixelToWorldY(int py) const;

    // Text measures in page units, in the canvas font's face at the given size.
    float TextWidth(int size, std::string_view text);
    // The vertical room of the text drawn level (its height) or turned (its width).
    float TextExtent(int size, std::string_view text, int angle);
    float DigitWidth(int size);
    float TextHeight(int size);

    // Axis scaling from the lists' Minimum and Maximum.
    void SetXRange(const TSingleList& list);
    // Scales the X axis from two values as SetXRange does from a list's extremes; with
    // XExactRange the axis spans exactly lowest … highest (a zoomed view).
    void SetXRangeValues(float lowest, float highest);
    void SetYRange(const TSingleList& list);
    // Scales the Y axis from two values as if the plot were axisLength high.
    void SetYRangeValues(float lowest, float highest, float axisLength);

    // Lines in page units, drawn with the canvas pen and clipped to the clip rectangle.
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    // LineTo with a solid pen of its own width and colour; keeps the canvas pen's mode.
    void DrawLineTo(int penWidth, TColor color, float x, float y);
    // Lower-left and upper-right corner, page units; kept within the device.
    void SetClipRect(float x1, float y1, float x2, float y2);
    // Frames the plot rectangle with a 2-pixel black line.
    void DrawFrame();
    // Writes text at the lower-left corner of its cell (angle 0) or, turned by angle degrees,
    // from the corner where it starts on its top side.
    void DrawText(std::string_view text, int angle, float x, float y, int size);
    // The curve through (xList[i], yList[i]) for first ≤ i ≤ last; first and last both 0 draw
    // the whole of xList. Fewer than 2 samples in either list draw nothing; an index beyond
    // either list raises EListError before anything is drawn.
    void DrawCurve(const TSingleList& xList, const TSingleList& yList, int first = 0, int last = 0);
    void SaveCanvasState();
    void RestoreCanvasState();

    // Axis drawing. DrawXAxis position 3 draws along the bottom edge, 2 along the top.
    void DrawXAxis(std::string_view title, std::uint8_t position);
    // Position 1 draws along the left edge, 0 along the right. Mode 0 turns the title
    // upright when it does not fit level, 1 keeps it level, 2 always turns it, 3 only works
    // out the layout. The result is 2 when the title is (or would be) turned, else 1. Other
    // positions draw nothing.
    int DrawYAxis(std::string_view title, std::uint8_t position, std::uint8_t mode);

    float PageWidth() const { return FPageWidth; }
    float PageHeight() const { return FPageHeight; }
    int DeviceWidth() const { return FDeviceWidth; }
    int DeviceHeight() const { return FDeviceHeight; }
    float PixelsPerUnitX() const { return FPixelsPerUnitX; }
    float PixelsPerUnitY() const { return FPixelsPerUnitY; }
    float UnitsPerPixelX() const { return FUnitsPerPixelX; }
    float UnitsPerPixelY() const { return FUnitsPerPixelY; }
    float CoordLimitX() const { return FCoordLimitX; }
    float CoordLimitY() const { return FCoordLimitY; }
    bool IsPrinter() const { return FCaps.IsPrinter; }
    const TPixelRect& ClipRect() const { return FClipRect; }
    TPixelPoint CurrentPoint() const { return FCurrentPoint; }

private:
    // The solid curve of an ascending time list, column by column from the lists'
    // summaries: the pixels of the weeded point-by-point drawing at a cost that follows the
    // pixel columns, not the samples. False, drawing nothing, where an axis does not map the
    // samples in order.
    bool DrawCurveByColumns(const TSingleList& xList, const TSingleList& yList, int first, int last,
                            TPixelPathSink& path);
    TAxisLayout XLayout();
    TAxisLayout YLayout();
    void ScaleY();
    // A page point kept within the coordinate limits and converted to pixels.
    TPixelPoint PagePointToPixel(float x, float y) const {
        return {PageToPixelX(ClampPageX(x)), PageToPixelY(ClampPageY(y))};
    }
    float ClampPageX(float x) const { return ClampToLimit(x, FCoordLimitX); }
    float ClampPageY(float y) const { return ClampToLimit(y, FCoordLimitY); }
    // NaN counts as the lower limit, so that no pixel conversion ever sees it.
    static float ClampToLimit(float v, float limit) {
        if (!(v >= -limit)) return -limit;
        return v > limit ? limit : v;
    }

    void DrawTicks(const TTickList& ticks, bool isX, bool logarithmic, float edge, bool outward);
    void DrawLinearXLabels(const TTickList& ticks, std::string_view title, bool top, float y0);
    void DrawLogXLabels(const TTickList& ticks, std::string_view title, bool top, float y0);
    int DrawLinearYLabels(const TTickList& ticks, std::string_view title, bool right, float x0, std::uint8_t mode);
    int DrawLogYLabels(const TTickList& ticks, std::string_view title, bool right, float x0, std::uint8_t mode);

    TZXCanvasState FSaved;
    TZXDeviceCaps FCaps;
    float FPageWidth = 1.0f;
    float FPageHeight = 1.0f;
    int FDeviceWidth = 1;
    int FDeviceHeight = 1;
    float FPixelsPerUnitX = 1.0f;
    float FPixelsPerUnitY = 1.0f;
    float FUnitsPerPixelX = 1.0f;
    float FUnitsPerPixelY = 1.0f;
    float FCoordLimitX = 20.0f;
    float FCoordLimitY = 20.0f;
    TPixelRect FClipRect;
    TPixelPoint FCurrentPoint;
    std::array<float, 2> FYRangeValues{};
};

} // namespace zx
