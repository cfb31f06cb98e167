#include "ui/TPaintBox.h"

#include <QPainter>

namespace loopsmith {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (FOnPaint) FOnPaint(this, painter);
}

} // namespace loopsmith
