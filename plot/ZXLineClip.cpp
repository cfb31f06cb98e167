#include "plot/ZXLineClip.h"

#include <cmath>

namespace zx {
namespace {

constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Above = 4; // above the upper edge: y below YMin
constexpr int Below = 8;

int Outcode(TPixelPoint p, const TPixelRect& clip) {
    int code = p.Y > clip.YMax ? Below : p.Y < clip.YMin ? Above : 0;
    code |= p.X > clip.XMax ? Right : p.X < clip.XMin ? Left : 0;
    return code;
}

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

} // namespace

bool IsOutside(TPixelPoint point, const TPixelRect& clip) {
    return point.X < clip.XMin || point.X > clip.XMax || point.Y < clip.YMin || point.Y > clip.YMax;
}

bool ClipLine(TPixelPoint& a, TPixelPoint& b, const TPixelRect& clip) {
    // An empty rectangle holds no part of any segment (and would never let the border
    // moves settle).
    if (clip.XMin > clip.XMax || clip.YMin > clip.YMax) return false;
    int codeA = Outcode(a, clip);
    int codeB = Outcode(b, clip);
    for (;;) {
        if ((codeA | codeB) == 0) return true;
        if ((codeA & codeB) != 0) return false;
        const bool moveA = codeA != 0;
        const int code = moveA ? codeA : codeB;
        const double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
        TPixelPoint border;
        if (code & Left)
            border = {clip.XMin, Trunc((y2 - y1) / (x2 - x1) * (clip.XMin - x1) + y1)};
        else if (code & Right)
            border = {clip.XMax, Trunc((y2 - y1) / (x2 - x1) * (clip.XMax - x1) + y1)};
        else if (code & Above)
            border = {Trunc((x2 - x1) / (y2 - y1) * (clip.YMin - y1) + x1), clip.YMin};
        else
            border = {Trunc((x2 - x1) / (y2 - y1) * (clip.YMax - y1) + x1), clip.YMax};
        if (moveA) {
            a = border;
            codeA = Outcode(a, clip);
        } else {
            b = border;
            codeB = Outcode(b, clip);
        }
    }
}

} // namespace zx
