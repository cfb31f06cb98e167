#include "ui/TPaintBox.h"

#include <QPainter>

namespace loopsmith {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TPaintBox::Canvas() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (FCanvas.size() != size) {
        FCanvas = QImage(size, QImage::Format_RGB32);
        FCanvas.fill(Qt::white);
        FDrawn = false;
    }
    return FCanvas;
}

void TPaintBox::Render() {
    QImage& canvas = Canvas();
    canvas.fill(Qt::white);
    if (FOnPaint) FOnPaint(this);
    FDrawn = true;
}

void TPaintBox::PaintNow() {
    Render();
    repaint();
}

void TPaintBox::ShowCanvas() {
    update();
}

void TPaintBox::resizeEvent(QResizeEvent*) {
    FDrawn = false;
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!FDrawn || FCanvas.size() != size().expandedTo(QSize(1, 1))) Render();
    QPainter painter(this);
    painter.drawImage(0, 0, FCanvas);
}

} // namespace loopsmith
