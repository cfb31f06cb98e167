// Clipping of a pixel segment to the clip rectangle (Cohen–Sutherland on integer pixels).
#pragma once

#include "plot/ZXPixelPath.h"

namespace zx {

bool IsOutside(TPixelPoint point, const TPixelRect& clip);

// Moves the ends of a → b onto the rectangle's border where they lie outside it; false when
// no part of the segment lies inside. Border points are truncated toward zero.
bool ClipLine(TPixelPoint& a, TPixelPoint& b, const TPixelRect& clip);

} // namespace zx
