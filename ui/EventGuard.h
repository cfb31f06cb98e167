// The window's general error handling: a fault that a command does not catch itself
// abandons the command and is shown in a German message box, never passed to Qt.
#pragma once

#include <QObject>
#include <functional>

class QRadioButton;
class QWidget;

namespace loopsmith {

void RunGuarded(QWidget* owner, const std::function<void()>& handler);

// Connects a signal to a handler that runs guarded.
template <class Sender, class Signal>
void ConnectGuarded(Sender* sender, Signal signal, QWidget* owner, std::function<void()> handler) {
    QObject::connect(sender, signal, owner, [owner, handler = std::move(handler)] { RunGuarded(owner, handler); });
}

// Runs the handler, guarded, whenever the radio button becomes checked, by the user or by
// code; not when it is unchecked, nor when it is clicked while already checked.
void ConnectCheckedGuarded(QRadioButton* button, QWidget* owner, std::function<void()> handler);

} // namespace loopsmith
