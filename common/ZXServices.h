// The platform services that the family units use for what the user sees and hears
// (message boxes, the clipboard, the warning beep). The platform layer installs the real
// ones at module start; tests install their own to capture exact texts instead of blocking.
#pragma once

#include <string>

namespace zx {

enum class TMsgIcon { None, Information, Warning, Error, Question };

struct TMessageBoxRequest {
    std::string Text;
    std::string Caption;
    TMsgIcon Icon = TMsgIcon::None;
    // Task-modal boxes have no owner; otherwise Owner is the platform window that owns the box.
    bool TaskModal = false;
    void* Owner = nullptr;
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    virtual void Show(const TMessageBoxRequest& request) = 0;
};

class IClipboardService {
public:
    virtual ~IClipboardService() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

class ISoundService {
public:
    virtual ~ISoundService() = default;
    virtual void Beep() = 0;
};

class IHelpService {
public:
    virtual ~IHelpService() = default;
    // Opens the help file at the topic; false when the file cannot be opened.
    virtual bool ShowTopic(const std::string& file, const std::string& topic) = 0;
};

struct TServices {
    IMessageBoxService* MessageBoxes = nullptr;
    IClipboardService* Clipboard = nullptr;
    ISoundService* Sound = nullptr;
    IHelpService* Help = nullptr;
};

// The services in force. A service that nobody installed does nothing (an empty clipboard,
// no sound, no box), so the core never depends on a display.
TServices& Services();

void ShowMessage(const TMessageBoxRequest& request);
void SetClipboardText(const std::string& text);
std::string ClipboardText();
void Beep();
bool ShowHelpTopic(const std::string& file, const std::string& topic);

} // namespace zx
