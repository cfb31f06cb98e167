// A white drawing surface whose painting is done by its window's paint handler.
#pragma once

#include <QWidget>
#include <functional>

namespace loopsmith {

class TPaintBox : public QWidget {
public:
    using PaintHandler = std::function<void(TPaintBox*, QPainter&)>;

    explicit TPaintBox(QWidget* parent = nullptr);
    void SetOnPaint(PaintHandler handler) { FOnPaint = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintHandler FOnPaint;
};

} // namespace loopsmith
