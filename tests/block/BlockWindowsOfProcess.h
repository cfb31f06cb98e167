// The block windows that exist in the test's process: the library's windows are top-level
// widgets captioned "Loopsmith", found the way a user finds them on the screen.
#pragma once

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace loopsmith::test {

inline std::vector<QWidget*> BlockWindowsOfProcess() {
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Loopsmith" && w->inherits("QMainWindow")) windows.push_back(w);
    return windows;
}

// The block window that was not there before, or nullptr.
inline QWidget* NewBlockWindow(const std::vector<QWidget*>& before) {
    for (QWidget* w : BlockWindowsOfProcess())
        if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return nullptr;
}

} // namespace loopsmith::test
