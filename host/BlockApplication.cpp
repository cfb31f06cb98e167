#include "host/BlockApplication.h"

#include <QApplication>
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
}

void ProcessEventsIfOwned() {
    if (OwnsApplication) QCoreApplication::processEvents();
}

void SetHostWindowHandle(std::uint32_t handle) { HostWindow = handle; }
std::uint32_t HostWindowHandle() { return HostWindow; }

} // namespace loopsmith
