#include "ui/widgets/ZXFileDlg.h"

#include "common/ZXConfig.h"
#include "ui/widgets/ZXProjInfoDlg.h"
#include "common/ZXServices.h"
#include "common/ZXSimFile.h"
#include "common/ZXString.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace zx {
namespace {

// Text of the family's string library that describes SIM curve files.
constexpr int SimFilterTextId = 1494;

class TDialogSaveService final : public ISaveDialogService {
public:
    std::optional<std::string> Execute(QWidget* owner, const TSaveDialogRequest& request) override {
        TZXSaveDialog dialog(owner);
        dialog.SetFileName(request.FileName);
        dialog.SetFilter(request.FilterDescription, request.FilterPattern);
        return dialog.Execute();
    }
};

ISaveDialogService*& InstalledSaveService() {
    static ISaveDialogService* service = nullptr;
    return service;
}

bool ConfirmOverwrite(QWidget* owner, const QFileInfo& file) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Speichern unter"),
                    QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.\nSoll sie ersetzt werden?")
                        .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TZXSaveDialog::TZXSaveDialog(QWidget* owner) : QFileDialog(owner) {
    // Qt's own dialog: it speaks German through the labels below and stays above the
    // block's window, which stays on top.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The overwrite question is asked in German by accept().
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setOption(QFileDialog::HideNameFilterDetails, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(QStringLiteral("Speichern unter"));
    // Only the file name's label has a field to focus; the others would show the "&".
    setLabelText(QFileDialog::LookIn, QStringLiteral("Speichern in:"));
    setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
    setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&Speichern"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
}

void TZXSaveDialog::SetFileName(const std::string& fileName) {
    if (fileName.find_first_of("*?") == std::string::npos) selectFile(QString::fromStdString(fileName));
}

void TZXSaveDialog::SetFilter(const std::string& description, const std::string& pattern) {
    // The description is shown as it stands (the pattern part is hidden) and may itself end in
    // a pattern in parentheses, so the entry's own pattern follows it in parentheses.
    setNameFilter(QString::fromStdString(description + " (" + pattern + ")"));
    const std::size_t dot = pattern.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
    setDefaultSuffix(extension.find_first_of("*?") == std::string::npos ? QString::fromStdString(extension)
                                                                        : QString());
}

std::optional<std::string> TZXSaveDialog::Execute() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return std::nullopt;
    return selectedFiles().first().toStdString();
}

void TZXSaveDialog::accept() {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo file(files.first());
        // A folder typed as the name is opened by the dialog itself.
        if (!file.isDir()) {
            if (!file.absoluteDir().exists()) {
                ShowMessage({"Der Ordner \"" + QDir::toNativeSeparators(file.absolutePath()).toStdString() +
                                 "\" existiert nicht.",
                             "Speichern unter", TMsgIcon::Warning, false, this});
                return;
            }
            if (file.exists() && !ConfirmOverwrite(this, file)) return;
        }
    }
    QFileDialog::accept();
}

ISaveDialogService& SaveDialogService() {
    static TDialogSaveService dialogService;
    if (ISaveDialogService* installed = InstalledSaveService()) return *installed;
    return dialogService;
}

ISaveDialogService* SetSaveDialogService(ISaveDialogService* service) {
    ISaveDialogService* previous = InstalledSaveService();
    InstalledSaveService() = service;
    return previous;
}

bool SaveSimFile(QWidget* Owner, const TSingleList& TimeValues, const TSingleList& SignalValues, bool AskName,
                 TProjectInfo& Info, std::string& FileName) {
    if (AskName) {
        const std::optional<std::string> chosen =
            SaveDialogService().Execute(Owner, {FileName, LoadText(SimFilterTextId) + " (*.sim)", "*.SIM"});
        if (!chosen) return false;
        FileName = *chosen;
        if (ZXOptions.AutoInfoSave) {
            // The export goes on whether the user confirms the information or not; only "OK"
            // changes it.
            TProjectInfoDialog dialog(Owner, Info);
            dialog.exec();
        }
    }
    const TFileWriteResult result = WriteSimFile(FileName, Info, TimeValues.Samples(), SignalValues.Samples());
    if (!result.Written) ShowMessage({result.ErrorText, "Fehler", TMsgIcon::Error, false, Owner});
    return result.Written;
}

} // namespace zx
