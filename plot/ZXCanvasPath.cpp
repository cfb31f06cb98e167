#include "plot/ZXCanvasPath.h"

#include "plot/ZXLineClip.h"

namespace zx {

void TCanvasPath::LineTo(TPixelPoint point) {
    TPixelPoint a = FCurrent;
    TPixelPoint b = point;
    FCurrent = point;
    if (FSkipOutside && IsOutside(a, FClip) && IsOutside(b, FClip)) return;
    if (!ClipLine(a, b, FClip)) return;
    FCanvas.MoveTo(a.X, a.Y);
    FCanvas.LineTo(b.X, b.Y);
}

} // namespace zx
