// Zoom and pan of the three views: the wheel zooms the time axis around the mouse (with
// Ctrl the value axis), a drag with the middle button or with Shift and the left button
// pans, a double-click or "Ganze Kurve" shows the whole record again. A view keeps its zoom
// until then, the end of a run or loaded data.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "plot/ZXGraphic.h"
#include "ui/EventGuard.h"
#include "ui/TPaintBox.h"

#include <cmath>

namespace loopsmith {
namespace {

// One notch of the wheel (120 eighths of a degree) shows four fifths of the range.
constexpr double NotchFactor = 0.8;

} // namespace

TPageView TForm1::ViewOf(const TPaintBox* box) const {
    return box == PaintBox1 ? TPageView::Original : box == PaintBox2 ? TPageView::Normalised : TPageView::Analysis;
}

zx::TViewZoom& TForm1::ZoomOf(const TPaintBox* box) {
    return FPageModel->Views.ZoomOf(ViewOf(box));
}

bool TForm1::ViewHasRecord(const TPaintBox* box) const {
    return (box == PaintBox1 ? TimeList : TimeNormList).Count() >= 2;
}

void TForm1::ConnectViewZoom(TPaintBox* box) {
    box->SetOnZoom([this, box](int x, int y, int delta,
                               bool valueAxis) { RunGuarded(this, [&] { ViewWheel(box, x, y, delta, valueAxis); }); },
                   [this, box](int dx, int dy) { RunGuarded(this, [&] { ViewPan(box, dx, dy); }); },
                   [this, box] { RunGuarded(this, [&] { ShowWholeRecord(box); }); });
}

void TForm1::ResetViewZoom() {
    for (zx::TViewZoom& zoom : FPageModel->Views.Zoom) zoom.Reset();
}

void TForm1::ViewWheel(TPaintBox* box, int x, int y, int delta, bool valueAxis) {
    if (!ViewHasRecord(box)) return;
    // The shares below are those of this view's own scaling.
    UseScalingOf(box);
    const double factor = std::pow(NotchFactor, delta / 120.0);
    zx::TViewZoom& zoom = ZoomOf(box);
    if (valueAxis)
        zoom.ZoomValue((Graphic->PixelToPageY(y) - Graphic->PlotBottom) / Graphic->PlotHeight, factor);
    else
        zoom.ZoomTime((Graphic->PixelToPageX(x) - Graphic->PlotLeft) / Graphic->PlotWidth, factor);
    box->PaintNow();
}

void TForm1::ViewPan(TPaintBox* box, int dx, int dy) {
    if (!ViewHasRecord(box) || ZoomOf(box).IsWhole()) return;
    UseScalingOf(box);
    // The record follows the mouse: dragged to the right, earlier times come into view.
    const double time = -(dx / static_cast<double>(Graphic->PixelsPerUnitX())) / Graphic->PlotWidth;
    const double value = (dy / static_cast<double>(Graphic->PixelsPerUnitY())) / Graphic->PlotHeight;
    ZoomOf(box).Pan(time, value);
    box->PaintNow();
}

void TForm1::ShowWholeRecord(TPaintBox* box) {
    ZoomOf(box).Reset();
    box->PaintNow();
}

} // namespace loopsmith
