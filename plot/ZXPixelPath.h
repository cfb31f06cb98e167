// A path in device pixels as the plot object draws it: MoveTo sets the current point, LineTo
// draws the segment from it, clipped to the clip rectangle, and leaves the current point at
// the unclipped end, so that the next segment starts where this one was meant to end. The
// curve pipeline (map, weed, clip, draw) is a chain of such sinks.
#pragma once

namespace zx {

struct TPixelPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPixelPoint&) const = default;
};

// Inclusive bounds; YMin is the upper edge on the device.
struct TPixelRect {
    int XMin = 0;
    int XMax = 0;
    int YMin = 0;
    int YMax = 0;
    bool operator==(const TPixelRect&) const = default;
};

class TPixelPathSink {
public:
    virtual ~TPixelPathSink() = default;
    virtual void MoveTo(TPixelPoint point) = 0;
    virtual void LineTo(TPixelPoint point) = 0;
};

} // namespace zx
