// Zoom and pan of a signal view: the time range and the value ranges (one per ordinate) a
// view shows of its whole record, and how the plot object's axes are narrowed to them. The
// ranges are data values, so that a printout shows exactly what the screen shows; the
// whole axes come from the view's last paint and bound every step.
#pragma once

#include "plot/ZXAxisScale.h"

#include <array>

namespace zx {

class TZXGraphic;

struct TZoomRange {
    bool Zoomed = false;
    double From = 0.0;
    double To = 0.0;
};

class TViewZoom {
public:
    static constexpr int Ordinates = 2; // left and right value axis

    bool IsWhole() const;
    // Back to the whole record; the whole axes stay known.
    void Reset();

    // Zooms the time (or value) axis by factor around the point at share `at` of the shown
    // part (0 its start, 1 its end), which stays where it is. A factor below 1 zooms in; the
    // view never shows more than the whole axis nor less than a millionth of it.
    void ZoomTime(double at, double factor);
    void ZoomValue(double at, double factor);
    // Moves the shown part by shares of its own extent, later and higher for positive
    // shares, within the whole axes.
    void Pan(double timeShare, double valueShare);

    // In a view's paint, right after its axis was scaled for the whole record: keeps that
    // axis as the whole one and narrows the plot object's axis to the shown range.
    void ApplyToTime(TZXGraphic& graphic);
    void ApplyToValue(TZXGraphic& graphic, int ordinate);

    const TZoomRange& Time() const { return FTime; }
    const TZoomRange& Value(int ordinate) const { return FValue[ordinate]; }
    // The axes of the last paint before they were narrowed.
    const TAxisScale& WholeTimeAxis() const { return FWholeTimeAxis; }
    const TAxisScale& WholeValueAxis(int ordinate) const { return FWholeValueAxis[ordinate]; }

private:
    struct TAxisZoom {
        TZoomRange& Shown;
        const TZoomRange& Whole;
    };
    static void Zoom(TAxisZoom axis, double at, double factor);
    static void Shift(TAxisZoom axis, double share);

    TZoomRange FTime;
    std::array<TZoomRange, Ordinates> FValue;
    // The ranges of the whole axes of the last paint; Zoomed tells that there was one.
    TZoomRange FWholeTime;
    std::array<TZoomRange, Ordinates> FWholeValue;
    TAxisScale FWholeTimeAxis;
    std::array<TAxisScale, Ordinates> FWholeValueAxis;
};

} // namespace zx
