#include "platform/ZXQtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace zx::platform {
namespace {

QMessageBox::Icon ToQtIcon(TMsgIcon icon) {
    switch (icon) {
        case TMsgIcon::Information: return QMessageBox::Information;
        case TMsgIcon::Warning: return QMessageBox::Warning;
        case TMsgIcon::Error: return QMessageBox::Critical;
        case TMsgIcon::Question: return QMessageBox::Question;
        case TMsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

bool& MessagesToStandardError() {
    static bool toStandardError = false;
    return toStandardError;
}

class QtMessageBoxes final : public IMessageBoxService {
public:
    void Show(const TMessageBoxRequest& request) override {
        if (MessagesToStandardError()) {
            // Every box of the block has the one button OK, which is therefore its answer.
            std::fprintf(stderr, "%s: %s\n", request.Caption.c_str(), request.Text.c_str());
            std::fflush(stderr);
            return;
        }
        auto* owner = request.TaskModal ? nullptr : static_cast<QWidget*>(request.Owner);
        QMessageBox box(ToQtIcon(request.Icon), QString::fromStdString(request.Caption),
                        QString::fromStdString(request.Text), QMessageBox::Ok, owner);
        box.setWindowModality(request.TaskModal || !owner ? Qt::ApplicationModal : Qt::WindowModal);
        // The block's windows stay on top; its boxes must not open behind them.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box.exec();
    }
};

class QtClipboard final : public IClipboardService {
public:
    void SetText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }
    std::string Text() const override { return QGuiApplication::clipboard()->text().toStdString(); }
};

class QtSound final : public ISoundService {
public:
    void Beep() override { QApplication::beep(); }
};

// The help is an HTML file shown by the desktop's browser, the topic as its anchor.
class QtHelp final : public IHelpService {
public:
    bool ShowTopic(const std::string& file, const std::string& topic) override {
        const QString path = QString::fromStdString(file);
        if (!QFileInfo(path).isFile()) return false;
        QUrl url = QUrl::fromLocalFile(path);
        url.setFragment(QString::fromStdString(topic));
        return QDesktopServices::openUrl(url);
    }
};

} // namespace

void SetMessagesToStandardError(bool toStandardError) {
    MessagesToStandardError() = toStandardError;
}

void InstallQtServices() {
    static QtMessageBoxes boxes;
    static QtClipboard clipboard;
    static QtSound sound;
    static QtHelp help;
    Services() = TServices{&boxes, &clipboard, &sound, &help};
}

} // namespace zx::platform
