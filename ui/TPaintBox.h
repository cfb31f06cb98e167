// A white drawing surface whose content its window's paint handler draws. What is drawn is
// kept in an image of the box's size, so that cursor lines can be drawn and removed again
// in exclusive-or mode while the mouse moves, without drawing the whole view anew.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;

namespace loopsmith {

class TPaintBox : public QWidget {
public:
    using PaintHandler = std::function<void(TPaintBox*)>;
    // Mouse handlers get the button (of a press or release) and the position in the box.
    using MouseHandler = std::function<void(Qt::MouseButton, int x, int y)>;

    // Zoom and pan: a wheel turn in eighths of a degree at a position, over the value axis
    // with Ctrl; a drag by dx, dy pixels with the middle button or with Shift and the left
    // one; the whole record again on a double-click or the context menu's "Ganze Kurve".
    using WheelHandler = std::function<void(int x, int y, int delta, bool valueAxis)>;
    using PanHandler = std::function<void(int dx, int dy)>;
    using WholeHandler = std::function<void()>;

    explicit TPaintBox(QWidget* parent = nullptr);
    void SetOnPaint(PaintHandler handler) { FOnPaint = std::move(handler); }
    void SetOnMouse(MouseHandler down, MouseHandler move, MouseHandler up);
    void SetOnZoom(WheelHandler wheel, PanHandler pan, WholeHandler whole);
    // "Ganze Kurve" of the context menu.
    QAction* WholeRecordAction() const { return FWholeRecordAction; }
    // A further entry of the context menu, after "Ganze Kurve".
    void AddMenuAction(QAction* action) { FMenuActions.push_back(action); }
    const std::vector<QAction*>& MenuActions() const { return FMenuActions; }

    // The surface the handler and the mouse handlers draw on, as large as the box.
    QImage& Canvas();
    // Draws the view into the surface now and shows it at once. A box that is not visible
    // (its page is not shown) draws when it is shown next: a view of millions of samples
    // costs a noticeable moment, and nobody would see it.
    void PaintNow();
    // Shows what the surface holds now (after drawing on it outside the handler).
    void ShowCanvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Render();

    PaintHandler FOnPaint;
    MouseHandler FOnMouseDown, FOnMouseMove, FOnMouseUp;
    WheelHandler FOnWheel;
    PanHandler FOnPan;
    WholeHandler FOnWhole;
    QAction* FWholeRecordAction = nullptr;
    std::vector<QAction*> FMenuActions;
    // A pan drag in progress and where the mouse was last.
    bool FPanning = false;
    QPoint FPanAt;
    QImage FCanvas;
    bool FDrawn = false;
    bool FRendering = false;
};

} // namespace loopsmith
