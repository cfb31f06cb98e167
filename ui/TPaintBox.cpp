#include "ui/TPaintBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace loopsmith {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetOnMouse(MouseHandler down, MouseHandler move, MouseHandler up) {
    FOnMouseDown = std::move(down);
    FOnMouseMove = std::move(move);
    FOnMouseUp = std::move(up);
    setMouseTracking(true);
}

void TPaintBox::SetOnZoom(WheelHandler wheel, PanHandler pan, WholeHandler whole) {
    FOnWheel = std::move(wheel);
    FOnPan = std::move(pan);
    FOnWhole = std::move(whole);
    if (!FWholeRecordAction) {
        FWholeRecordAction = new QAction(QStringLiteral("Ganze Kurve"), this);
        connect(FWholeRecordAction, &QAction::triggered, this, [this] {
            if (FOnWhole) FOnWhole();
        });
    }
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The left button without Shift stays the cursors' and markers'.
    const bool pans = event->button() == Qt::MiddleButton ||
                      (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (FOnPan && pans) {
        FPanning = true;
        FPanAt = at;
        return;
    }
    if (FOnMouseDown) FOnMouseDown(event->button(), at.x(), at.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (FPanning) {
        const QPoint by = at - FPanAt;
        FPanAt = at;
        if (!by.isNull()) FOnPan(by.x(), by.y());
        return;
    }
    if (FOnMouseMove) FOnMouseMove(Qt::NoButton, at.x(), at.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    if (FPanning) {
        FPanning = false;
        return;
    }
    if (FOnMouseUp) FOnMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click shows the whole record and starts no drag.
    if (FOnWhole && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
        FOnWhole();
        return;
    }
    mousePressEvent(event);
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
    if (!FOnWheel || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    FOnWheel(at.x(), at.y(), event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0);
    event->accept();
}

void TPaintBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!FWholeRecordAction && FMenuActions.empty()) return;
    QMenu menu(this);
    if (FWholeRecordAction) menu.addAction(FWholeRecordAction);
    for (QAction* action : FMenuActions) menu.addAction(action);
    menu.exec(event->globalPos());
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
    // A message box that the handler shows runs an event loop, which may ask this box to
    // paint again; it then shows what is drawn so far instead of drawing anew.
    if (FRendering) return;
    const QScopedValueRollback<bool> rendering(FRendering, true);
    QImage& canvas = Canvas();
    canvas.fill(Qt::white);
    if (FOnPaint) FOnPaint(this);
    FDrawn = true;
}

void TPaintBox::PaintNow() {
    if (!isVisible()) {
        FDrawn = false;
        return;
    }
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
