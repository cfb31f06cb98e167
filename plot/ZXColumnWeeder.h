// The weed stage of the curve pipeline: a curve of many more samples than pixel columns
// spends almost all its segments running up and down inside single columns. The weeder
// replaces each such run by at most three segments that cover exactly the pixels the run
// covers after clipping, so the picture stays the same while the device draws a few
// segments per column instead of thousands.
//
// Why exactly: clipped to the rectangle, a vertical segment becomes its ends clamped to
// YMin … YMax, so a run of them covers the clamped interval lo … hi of the column. Whether it
// also covers its last end, which a one-pixel line leaves out, depends on whether the run
// left that point earlier; the replacement visits the extremes in the order that keeps this.
// Only valid where drawing a pixel twice equals drawing it once: solid pen in copy mode.
#pragma once

#include "plot/ZXPixelPath.h"

namespace zx {

// What replaces a run in column x that starts at first, spans low … high and ends at last
// (all clamped to the clip rectangle): the lines from first over the extremes to last;
// lastCovered tells that the run left its last point earlier, so that pixel is set too.
// Nothing is drawn when low equals high; the caller then moves next on to the run's
// unclipped end, as the weeder does.
void DrawColumnRun(TPixelPathSink& next, int x, int first, int low, int high, int last, bool lastCovered);

class TColumnWeeder final : public TPixelPathSink {
public:
    // current is next's current point; clip the rectangle next clips to.
    TColumnWeeder(TPixelPathSink& next, const TPixelRect& clip, TPixelPoint current);

    void MoveTo(TPixelPoint point) override;
    void LineTo(TPixelPoint point) override;
    // Hands a pending run on; call once after the last point.
    void Finish();

private:
    void Extend(int y);
    void Flush();

    TPixelPathSink& FNext;
    TPixelRect FClip;
    TPixelPoint FCurrent; // unclipped, as next will have it
    bool FInRun = false;
    // The run in its column, every y clamped to the clip rectangle.
    int FFirst = 0;
    int FLow = 0;
    int FHigh = 0;
    int FLast = 0;
    bool FLowLeft = false;  // a segment of the run started at FLow
    bool FHighLeft = false; // a segment of the run started at FHigh
};

} // namespace zx
