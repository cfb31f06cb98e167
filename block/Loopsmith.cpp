// The exports that answer the host's queries and create, show, minimise and dispose blocks.
#include "block/Loopsmith.h"

#include "block/BlockApplication.h"
#include "block/BlockThread.h"
#include "block/BlockWindows.h"
#include "platform/ZXQtTranslations.h"
#include "ui/LoopsmithFm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QToolTip>
#include <QWindow>
#include <cstring>

using namespace loopsmith;

namespace {

void WriteName(unsigned char* slot, const char* name) {
    std::memcpy(slot, name, std::strlen(name) + 1);
}

void WriteInt32(unsigned char* record, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Makes the block's window belong to the host's application window.
void AttachToHostWindow(TForm1* window, std::uint32_t hostWindow) {
    if (hostWindow == 0) return;
    window->winId(); // the native window must exist before it can get a transient parent
    QWindow* host = nullptr;
    for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
        if (static_cast<std::uint32_t>(candidate->winId()) == hostWindow) host = candidate;
    }
    if (host && host != window->windowHandle()) window->windowHandle()->setTransientParent(host);
}

// Closes the boxes and dialogs that belong to window and are open.
void CloseModalWindowsOf(TForm1* window) {
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (!candidate->isVisible() || !candidate->isModal()) continue;
        for (QObject* owner = candidate->parent(); owner; owner = owner->parent())
            if (owner == window) {
                candidate->close();
                break;
            }
    }
}

} // namespace

extern "C" {

const char* GetDLLName() {
    return "Loopsmith";
}

void IsUserDLL32() {}

const char* SetInputChar() {
    return "IOE";
}

std::int32_t NumberOfLinesInSystemFile() {
    return 0;
}

void GetNumberOfInputsOutputs(unsigned char* record) {
    if (!record) return;
    record[0] = 3;
    record[1] = 0;
    WriteName(record + 2, "Eingangssignal");
    WriteName(record + 43, "Ausgangssignal");
    WriteName(record + 84, "Enable-Eingang");
}

void GetParameterStruct(unsigned char* record) {
    if (!record) return;
    record[0] = record[1] = record[2] = 0;
}

void GetDialogEnableStruct(unsigned char* record, std::int32_t) {
    if (!record) return;
    WriteInt32(record, 0, -1);
    WriteInt32(record, 4, -1);
    WriteInt32(record, 8, -1);
    record[12] = 1;
}

std::int32_t CanSimulateDLL(std::int32_t) {
    return 1;
}

void InitUserDLL(unsigned char* block) {
    if (!block || !OnBlockThread("InitUserDLL")) return;
    EnsureApplication();
    zx::platform::InstallQtGermanTranslations();
    SetHostWindowHandle(ReadHostWindow(block));
    auto* window = new TForm1();
    WriteWindowSlot(block, BlockWindows.Add(window));
    AttachToHostWindow(window, HostWindowHandle());
    window->show();
    ProcessEventsIfOwned();
}

void DisposeUserDLL(unsigned char* block) {
    if (!block || !OnBlockThread("DisposeUserDLL")) return;
    QToolTip::hideText();
    SetHostWindowHandle(0);
    TForm1* window = BlockWindows.Remove(ReadWindowSlot(block));
    if (!window) return;
    if (QApplication::activeModalWidget()) {
        // The host disposes the block from inside a modal loop, one of the block's boxes
        // perhaps, whose code is still on the stack and goes on with the window when the
        // box returns. The window's own boxes and dialogs are closed, and the window goes
        // once that code has run: when the host's event loop deletes it.
        CloseModalWindowsOf(window);
        window->hide();
        window->deleteLater();
    } else {
        delete window;
    }
    ProcessEventsIfOwned();
}

std::int32_t ShowWindowDLL(unsigned char* block) {
    if (!OnBlockThread("ShowWindowDLL")) return 0;
    TForm1* window = WindowOf(block);
    if (!window) return 0;
    const bool wasVisible = window->isVisible();
    window->showNormal();
    window->raise();
    ProcessEventsIfOwned();
    return wasVisible ? 1 : 0;
}

std::int32_t HideWindowDLL(unsigned char* block) {
    if (!OnBlockThread("HideWindowDLL")) return 0;
    TForm1* window = WindowOf(block);
    if (!window) return 0;
    const bool wasVisible = window->isVisible();
    window->showMinimized();
    ProcessEventsIfOwned();
    return wasVisible ? 1 : 0;
}

} // extern "C"
