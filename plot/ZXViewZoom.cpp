#include "plot/ZXViewZoom.h"

#include "plot/ZXGraphic.h"

#include <algorithm>
#include <cmath>

namespace zx {
namespace {

constexpr double SmallestShare = 1e-6;

// The range an axis spans: its values, or its exponents on a logarithmic axis.
TZoomRange Spanned(const TAxisScale& axis) {
    return {true, axis.Start, axis.Stop};
}

double DataValue(double axisValue, bool logarithmic) {
    return logarithmic ? std::pow(10.0, axisValue) : axisValue;
}

// Keeps a shown part inside the whole one, moving it rather than shrinking it.
void KeepInside(TZoomRange& shown, const TZoomRange& whole) {
    const double span = shown.To - shown.From;
    if (shown.From < whole.From) {
        shown.From = whole.From;
        shown.To = whole.From + span;
    }
    if (shown.To > whole.To) {
        shown.To = whole.To;
        shown.From = whole.To - span;
    }
}

// A record that changed under a zoomed view (new normalised signals) may no longer hold
// the shown part; the view then shows its whole record again rather than nothing.
void ForgetIfOutside(TZoomRange& shown, const TZoomRange& whole) {
    if (!shown.Zoomed) return;
    if (!(shown.To > whole.From && shown.From < whole.To && shown.To - shown.From < whole.To - whole.From)) shown = {};
}

} // namespace

bool TViewZoom::IsWhole() const {
    return !FTime.Zoomed && std::none_of(FValue.begin(), FValue.end(), [](const TZoomRange& r) { return r.Zoomed; });
}

void TViewZoom::Reset() {
    FTime = {};
    FValue = {};
}

void TViewZoom::Zoom(TAxisZoom axis, double at, double factor) {
    if (!axis.Whole.Zoomed || !(factor > 0.0) || !std::isfinite(at)) return;
    const TZoomRange shown = axis.Shown.Zoomed ? axis.Shown : axis.Whole;
    const double point = shown.From + std::clamp(at, 0.0, 1.0) * (shown.To - shown.From);
    TZoomRange next{true, point - (point - shown.From) * factor, point + (shown.To - point) * factor};
    const double whole = axis.Whole.To - axis.Whole.From;
    if (next.To - next.From >= whole) {
        axis.Shown = {};
        return;
    }
    // Deeper than this the single-precision axis ends would no longer differ.
    if (!(next.To - next.From >= SmallestShare * whole)) return;
    KeepInside(next, axis.Whole);
    axis.Shown = next;
}

void TViewZoom::Shift(TAxisZoom axis, double share) {
    if (!axis.Shown.Zoomed || !axis.Whole.Zoomed || !std::isfinite(share)) return;
    const double by = share * (axis.Shown.To - axis.Shown.From);
    axis.Shown.From += by;
    axis.Shown.To += by;
    KeepInside(axis.Shown, axis.Whole);
}

void TViewZoom::ZoomTime(double at, double factor) {
    Zoom({FTime, FWholeTime}, at, factor);
}

void TViewZoom::ZoomValue(double at, double factor) {
    for (int i = 0; i < Ordinates; ++i) Zoom({FValue[i], FWholeValue[i]}, at, factor);
}

void TViewZoom::Pan(double timeShare, double valueShare) {
    Shift({FTime, FWholeTime}, timeShare);
    for (int i = 0; i < Ordinates; ++i) Shift({FValue[i], FWholeValue[i]}, valueShare);
}

void TViewZoom::ApplyToTime(TZXGraphic& graphic) {
    FWholeTime = Spanned(graphic.XAxis);
    FWholeTimeAxis = graphic.XAxis;
    ForgetIfOutside(FTime, FWholeTime);
    if (!FTime.Zoomed) return;
    const bool logarithmic = graphic.IsXLogAxis();
    const bool exact = graphic.XExactRange;
    graphic.XExactRange = true;
    graphic.SetXRangeValues(static_cast<float>(DataValue(FTime.From, logarithmic)),
                            static_cast<float>(DataValue(FTime.To, logarithmic)));
    graphic.XExactRange = exact;
}

void TViewZoom::ApplyToValue(TZXGraphic& graphic, int ordinate) {
    FWholeValue[ordinate] = Spanned(graphic.YAxis);
    FWholeValueAxis[ordinate] = graphic.YAxis;
    ForgetIfOutside(FValue[ordinate], FWholeValue[ordinate]);
    const TZoomRange& shown = FValue[ordinate];
    if (!shown.Zoomed) return;
    const bool logarithmic = graphic.IsYLogAxis();
    const bool exact = graphic.YExactRange;
    graphic.YExactRange = true;
    graphic.SetYRangeValues(static_cast<float>(DataValue(shown.From, logarithmic)),
                            static_cast<float>(DataValue(shown.To, logarithmic)), graphic.PlotHeight);
    graphic.YExactRange = exact;
}

} // namespace zx
