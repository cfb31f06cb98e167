#include "plot/ZXColumnWeeder.h"

#include <algorithm>

namespace zx {

TColumnWeeder::TColumnWeeder(TPixelPathSink& next, const TPixelRect& clip, TPixelPoint current)
    : FNext(next), FClip(clip), FCurrent(current) {}

void TColumnWeeder::MoveTo(TPixelPoint point) {
    if (FInRun) Flush();
    FNext.MoveTo(point);
    FCurrent = point;
}

void TColumnWeeder::LineTo(TPixelPoint point) {
    if (FInRun && point.X != FCurrent.X) Flush();
    if (!FInRun && point.X == FCurrent.X) {
        FInRun = true;
        FFirst = FLow = FHigh = FLast = std::clamp(FCurrent.Y, FClip.YMin, FClip.YMax);
        FLowLeft = FHighLeft = false;
    }
    if (FInRun)
        Extend(point.Y);
    else
        FNext.LineTo(point);
    FCurrent = point;
}

void TColumnWeeder::Finish() {
    if (FInRun) Flush();
}

void TColumnWeeder::Extend(int y) {
    const int z = std::clamp(y, FClip.YMin, FClip.YMax);
    if (z == FLast) return;
    if (FLast == FLow) FLowLeft = true;
    if (FLast == FHigh) FHighLeft = true;
    if (z < FLow) {
        FLow = z;
        FLowLeft = false;
    } else if (z > FHigh) {
        FHigh = z;
        FHighLeft = false;
    }
    FLast = z;
}

void TColumnWeeder::Flush() {
    FInRun = false;
    const bool lastCovered =
        (FLow < FLast && FLast < FHigh) || (FLast == FLow && FLowLeft) || (FLast == FHigh && FHighLeft);
    DrawColumnRun(FNext, FCurrent.X, FFirst, FLow, FHigh, FLast, lastCovered);
    FNext.MoveTo(FCurrent);
}

void DrawColumnRun(TPixelPathSink& next, int x, int first, int low, int high, int last, bool lastCovered) {
    if (low == high) return;
    int at = first;
    const auto lineTo = [&](int y) {
        if (y == at) return;
        next.LineTo({x, y});
        at = y;
    };
    const int far = last == high ? low : high;
    // Covered: reach the last point's extreme first, so that a later segment leaves it.
    if (lastCovered) lineTo(last == high ? high : low);
    lineTo(far);
    lineTo(last);
}

} // namespace zx
