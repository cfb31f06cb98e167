// Closing a block's message boxes from the event loop that the box itself runs.
#include "simhost/BlockMessageRelay.h"

#include <QApplication>
#include <QMessageBox>

namespace simhost {

TBlockMessageRelay::TBlockMessageRelay() {
    // The block's box waits in an event loop of its own; that loop fires this timer.
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { CloseOpenMessageBoxes(); });
    FTimer.start();
}

void TBlockMessageRelay::CloseOpenMessageBoxes() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible()) continue;
        FMessages << box->text();
        box->accept();
    }
}

} // namespace simhost
