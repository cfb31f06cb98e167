// The three signal views drawn from the page through the plot object and a canvas, without a
// window: the window paints its boxes and prints by it, the command line draws its picture.
// What a view draws depends on the page alone (its lists, the normalisation parameters as
// their fields read back, and its view state) and on the size of the canvas.
#pragma once

#include "page/LoopsmithPageModel.h"
#include "page/PageViewState.h"
#include "plot/ZXGraphic.h"

namespace loopsmith {

// Draws a view of page onto canvas over rect with graphic, which stays bound to the canvas and
// keeps the view's scaling. printing draws the cursors and constructions in black on
// paper instead of in exclusive-or mode. Drawing the original view with its cursors pulls a
// cursor beyond the right edge back onto it, as the window always has.
void DrawPageView(zx::TZXGraphic& graphic, zx::TZXCanvas& canvas, const zx::TDeviceRect& rect, TLoopsmithPage& page,
                  TPageView view, bool printing = false);

// Where the original view that graphic has just drawn ends its time axis on the whole record:
// the cursors are read within it (TLoopsmithPage::OriginalViewScaled). It depends on the
// labels that fitted the drawing's width, so only the window's own view tells it.
long double OriginalTimeEnd(zx::TZXGraphic& graphic, const TLoopsmithPage& page);

// A view drawn on its own onto canvas at width × height pixels, with a plot object of its
// own: the command line's picture and a report draw the views so.
void DrawPageView(zx::TZXCanvas& canvas, int width, int height, TLoopsmithPage& page, TPageView view);

// The pieces of the views that the window's drags draw and remove again in exclusive-or mode,
// so that they lie exactly where the view drew them.
namespace views {

float RightEdge(const zx::TZXGraphic& graphic);
float TopEdge(const zx::TZXGraphic& graphic);
void VerticalLine(zx::TZXGraphic& graphic, float x, zx::TColor colour);
void HorizontalLine(zx::TZXGraphic& graphic, float y, zx::TColor colour);

// Where a marker is drawn: its time pulled back to the right edge, its value into the
// ordinate range.
struct TMarkerPoint {
    float X, Y;
};
TMarkerPoint MarkerPoint(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom, float time, float value);
void MarkerSegment(zx::TZXGraphic& graphic, TMarkerPoint from, TMarkerPoint to, zx::TColor colour);

// In a zoomed view the lines of cursors, markers and constructions end at the plot's
// border; the whole view draws them as it always has.
class TZoomedClip {
public:
    TZoomedClip(zx::TZXGraphic& graphic, const zx::TViewZoom& zoom);
    TZoomedClip(const TZoomedClip&) = delete;
    TZoomedClip& operator=(const TZoomedClip&) = delete;
    ~TZoomedClip();

private:
    zx::TZXGraphic& FGraphic;
    bool FClipped;
};

// Drawn in exclusive-or mode on white, these become navy and green.
inline constexpr zx::TColor Cursor1Colour = zx::RGBColor(255, 255, 127);
inline constexpr zx::TColor Cursor2Colour = zx::RGBColor(255, 127, 255);
inline constexpr zx::TColor White = zx::RGBColor(255, 255, 255);

} // namespace views
} // namespace loopsmith
