#include "block/BlockApplication.h"

#include "platform/ZXQtServices.h"

#include <QApplication>
#include <QThread>
#include <cstdlib>

namespace loopsmith {
namespace {
bool OwnsApplication = false;
std::uint32_t HostWindow = 0;
} // namespace

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Without a display Qt would abort the host; the offscreen platform keeps it running.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "Loopsmith";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    OwnsApplication = true;
    // A host with an application of its own can answer a box; here nobody sees one.
    const QString platform = QGuiApplication::platformName();
    zx::platform::SetMessagesToStandardError(platform == QLatin1String("offscreen") ||
                                             platform == QLatin1String("minimal"));
}

void ProcessEventsIfOwned() {
    if (OwnsApplication) ProcessPendingEvents();
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
    if (QThread::currentThread()->loopLevel() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SetHostWindowHandle(std::uint32_t handle) {
    HostWindow = handle;
}
std::uint32_t HostWindowHandle() {
    return HostWindow;
}

} // namespace loopsmith
