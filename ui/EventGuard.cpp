#include "ui/EventGuard.h"

#include "common/ZXServices.h"

#include <QRadioButton>

#include <exception>
#include <new>

namespace loopsmith {

void RunGuarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        zx::ShowMessage({"Zu wenig Arbeitsspeicher.", "Loopsmith", zx::TMsgIcon::Error, false, owner});
    } catch (const std::exception& error) {
        zx::ShowMessage({error.what(), "Loopsmith", zx::TMsgIcon::Error, false, owner});
    }
}

void ConnectCheckedGuarded(QRadioButton* button, QWidget* owner, std::function<void()> handler) {
    QObject::connect(button, &QRadioButton::toggled, owner, [owner, handler = std::move(handler)](bool checked) {
        if (checked) RunGuarded(owner, handler);
    });
}

} // namespace loopsmith
