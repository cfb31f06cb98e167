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
    const int x = FCurrent.X;
    int at = FFirst;
    const auto lineTo = [&](int y) {
        if (y == at) return;
        FNext.LineTo({x, y});
        at = y;
    };
    if (FLow != FHigh) {
        const bool lastCovered = (FLow < FLast && FLast < FHigh) || (FLast == FLow && FLowLeft) ||
                                 (FLast == FHigh && FHighLeft);
        const int far = FLast == FHigh ? FLow : FHigh;
        // Covered: reach the last point's extreme first, so that a later segment leaves it.
        if (lastCovered) lineTo(FLast == FHigh ? FHigh : FLow);
        lineTo(far);
        lineTo(FLast);
    }
    FNext.MoveTo(FCurrent);
}

} // namespace zx
