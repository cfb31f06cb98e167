#include "ui/HelpSection.h"

#include "common/ZXServices.h"
#include "platform/ZXModule.h"
#include "ui/EventGuard.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <string>

namespace loopsmith {

void ShowHelpSection(QWidget* owner, std::string_view topic) {
    const std::string file = (zx::platform::ModuleFolder() / "Loopsmith.html").string();
    if (!zx::ShowHelpTopic(file, std::string(topic)))
        zx::ShowMessage({"Die Hilfedatei \"" + file + "\" kann nicht geöffnet werden.", "Online-Hilfe",
                         zx::TMsgIcon::Warning, false, owner});
}

void InstallHelpKey(QWidget* window, std::string_view topic) {
    // A modal dialog is a window of its own, out of reach of the main window's shortcut.
    auto* help = new QShortcut(QKeySequence::HelpContents, window);
    ConnectGuarded(help, &QShortcut::activated, window, [window, topic] { ShowHelpSection(window, topic); });
}

} // namespace loopsmith
