// A mouse event on a view, as the platform delivers it: the view hands it to the window's
// handler of that view (a press, a move or a release of a drag, a double-click, a pan).
#pragma once

#include "ui/TPaintBox.h"

#include <QApplication>
#include <QMouseEvent>

namespace loopsmith::test {

inline void SendMouse(TPaintBox* box, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, box->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(box, &event);
}

} // namespace loopsmith::test
