// Command line of loopsmith-host and the choice of the offscreen platform on a machine
// without a display.
#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

namespace simhost {

struct THostOptions {
    QString LibraryPath;
    QString ModelPath;
    bool Run = false;
    QString ScreenshotPath;
    QString LoadBlocksPath; // applied before the run
    QString SaveBlocksPath; // written after the run and the screenshot
    bool QuitAfter = false; // implied by a screenshot
};

// Exit codes, so that scripts can tell the failures apart.
enum THostExit : int {
    ExitOk = 0,
    ExitCommandLine = 1,
    ExitLibrary = 2,
    ExitModel = 3,
    ExitScreenshot = 4,
    ExitBlockFile = 5,
};

// Before the application object exists: selects the offscreen platform when neither
// DISPLAY nor WAYLAND_DISPLAY is set and the user chose no platform; true if it did.
bool SelectOffscreenWithoutDisplay();

// Parses the application's arguments; prints help, version or a German error and gives
// the exit code when the program should end right away.
std::optional<int> ParseHostOptions(const QCoreApplication& app, THostOptions& options);

} // namespace simhost
