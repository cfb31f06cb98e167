#include "common/ZXServices.h"

namespace zx {

TServices& Services() {
    static TServices services;
    return services;
}

void ShowMessage(const TMessageBoxRequest& request) {
    if (auto* boxes = Services().MessageBoxes) boxes->Show(request);
}

void SetClipboardText(const std::string& text) {
    if (auto* clipboard = Services().Clipboard) clipboard->SetText(text);
}

std::string ClipboardText() {
    if (auto* clipboard = Services().Clipboard) return clipboard->Text();
    return {};
}

void Beep() {
    if (auto* sound = Services().Sound) sound->Beep();
}

bool ShowHelpTopic(const std::string& file, const std::string& topic) {
    if (auto* help = Services().Help) return help->ShowTopic(file, topic);
    return false;
}

} // namespace zx
