// The manual beside the library, opened in the desktop's browser at a section: by the
// window's help commands and by F1 in any of the block's dialogs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class QWidget;

namespace loopsmith {

// The help section of the import dialogs and of the closed-loop dialog.
inline constexpr std::string_view MeasuredDataHelpTopic = "MESSDATEN";
inline constexpr std::string_view ClosedLoopHelpTopic = "REGELKREIS";

// Why the help file could not be shown at topic: it is missing, or it is there and no
// browser took it, and then where it lies, so that the user can open it by hand.
std::string HelpUnavailableText(const std::filesystem::path& file, std::string_view topic);

// Opens the help at topic; a German box owned by owner when it cannot.
void ShowHelpSection(QWidget* owner, std::string_view topic);
// F1 in window (a dialog and everything in it) opens the help at topic.
void InstallHelpKey(QWidget* window, std::string_view topic);

} // namespace loopsmith
