// Painting of the closed-loop drawing on the screen.
#include "ui/ClosedLoopPlot.h"

#include "closedloop/ClosedLoopDrawing.h"
#include "platform/ZXQtCanvas.h"
#include "plot/ZXGraphic.h"

#include <QPainter>

namespace loopsmith {

TClosedLoopPlot::TClosedLoopPlot(QWidget* parent) : QWidget(parent) {
    // Small enough that the dialog fits a screen of 1366 × 768 beside its table, and of
    // 800 pixels across beside the figures.
    setMinimumSize(400, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TClosedLoopPlot::SetLoop(const TLoopCheck* check, std::string title) {
    FCheck = check;
    FTitle = std::move(title);
    update();
}

void TClosedLoopPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    zx::platform::TZXQtCanvas canvas(painter);
    const zx::TDeviceRect rect{0, 0, width(), height()};
    zx::TZXGraphic graphic(canvas, rect);
    canvas.FillRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (FCheck == nullptr) return;
    canvas.Font.Name = "ARIAL";
    graphic.SetMinFontSize(8);
    graphic.MinFontSizeSet = true;
    DrawClosedLoop(graphic, canvas, *FCheck, FTitle, 0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace loopsmith
