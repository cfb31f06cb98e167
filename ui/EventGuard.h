// The window's general error handling: a fault that a command does not catch itself
// abandons the command and is shown in a German message box, never passed to Qt.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace loopsmith {

void RunGuarded(QWidget* owner, const std::function<void()>& handler);

// Connects a signal to a handler that runs guarded.
template <class Sender, class Signal>
void ConnectGuarded(Sender* sender, Signal signal, QWidget* owner, std::function<void()> handler) {
    QObject::connect(sender, signal, owner, [owner, handler = std::move(handler)] { RunGuarded(owner, handler); });
}

} // namespace loopsmith
