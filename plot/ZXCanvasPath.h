// The clip and draw stages of the plot object's lines: every segment is clipped to the clip
// rectangle and drawn on the canvas as a move to its clipped start and a line to its
// clipped end; the current point stays at the unclipped end.
#pragma once

#include "plot/ZXCanvas.h"
#include "plot/ZXPixelPath.h"

namespace zx {

class TCanvasPath final : public TPixelPathSink {
public:
    // Works on the plot object's own clip rectangle and current point.
    TCanvasPath(TZXCanvas& canvas, const TPixelRect& clip, bool skipOutside, TPixelPoint& current)
        : FCanvas(canvas), FClip(clip), FSkipOutside(skipOutside), FCurrent(current) {}

    void MoveTo(TPixelPoint point) override { FCurrent = point; }
    // With skipOutside a segment whose two ends lie outside is left out even where it
    // crosses the rectangle.
    void LineTo(TPixelPoint point) override;

private:
    TZXCanvas& FCanvas;
    const TPixelRect& FClip;
    bool FSkipOutside;
    TPixelPoint& FCurrent;
};

} // namespace zx
