#include "ui/HelpSection.h"

#include "common/ZXServices.h"
#include "platform/ZXModule.h"
#include "ui/EventGuard.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <string>

namespace loopsmith {

std::string HelpUnavailableText(const std::filesystem::path& file, std::string_view topic) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return "Die Hilfedatei \"" + file.string() + "\" kann nicht geöffnet werden: Sie fehlt neben dem Programm.";
    return "Die Hilfe kann nicht angezeigt werden: Es wurde kein Browser gefunden. Die Hilfedatei liegt unter \"" +
           file.string() + "\" (Abschnitt \"" + std::string(topic) +
           "\"); öffnen Sie sie mit einem Browser Ihrer Wahl.";
}

void ShowHelpSection(QWidget* owner, std::string_view topic) {
    const std::filesystem::path file = zx::platform::ModuleFolder() / "Loopsmith.html";
    if (!zx::ShowHelpTopic(file.string(), std::string(topic)))
        zx::ShowMessage({HelpUnavailableText(file, topic), "Online-Hilfe", zx::TMsgIcon::Warning, false, owner});
}

void InstallHelpKey(QWidget* window, std::string_view topic) {
    // A modal dialog is a window of its own, out of reach of the main window's shortcut.
    auto* help = new QShortcut(QKeySequence::HelpContents, window);
    ConnectGuarded(help, &QShortcut::activated, window, [window, topic] { ShowHelpSection(window, topic); });
}

} // namespace loopsmith
