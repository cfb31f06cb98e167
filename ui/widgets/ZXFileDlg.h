// The family's save dialog TZXSaveDialog, the replaceable service that asks for a file
// name through it, and SaveSimFile, which exports one curve as a SIM file.
#pragma once

#include "common/ZXProjInfo.h"
#include "signals/ZXList.h"

#include <QFileDialog>
#include <optional>
#include <string>

namespace zx {

// The platform's save dialog with the family's settings: the chosen filter's extension is
// added to a name typed without one, overwriting an existing file needs a yes, and the
// folder must exist.
class TZXSaveDialog : public QFileDialog {
public:
    explicit TZXSaveDialog(QWidget* owner);

    // A name with wildcards (the family starts with "*.SIM") only filters what is shown.
    void SetFileName(const std::string& fileName);
    // One filter entry: description as shown, pattern such as "*.SIM".
    void SetFilter(const std::string& description, const std::string& pattern);
    // The chosen path, or nothing when the user cancels.
    std::optional<std::string> Execute();

    // Accepts the name only in an existing folder and, for an existing file, after a yes.
    void accept() override;
};

struct TSaveDialogRequest {
    std::string FileName;
    std::string FilterDescription;
    std::string FilterPattern;
};

// Asks for the name of a file to save: TZXSaveDialog on screen, a double in tests.
class ISaveDialogService {
public:
    virtual ~ISaveDialogService() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> Execute(QWidget* owner, const TSaveDialogRequest& request) = 0;
};

// The service in force: the one installed, else the one that shows TZXSaveDialog.
ISaveDialogService& SaveDialogService();
// Installs service (nullptr restores the dialog) and returns the one installed before.
ISaveDialogService* SetSaveDialogService(ISaveDialogService* service);

// Writes TimeValues and SignalValues as a SIM file with the header of Info. With AskName the
// save dialog offers FileName first and its choice becomes FileName; with the option "Auto
// Info Save" the project information dialog then edits Info. A file that cannot be written
// is reported in a message box. True when the file was written; false when the user
// cancelled or writing failed.
bool SaveSimFile(QWidget* Owner, const TSingleList& TimeValues, const TSingleList& SignalValues, bool AskName,
                 TProjectInfo& Info, std::string& FileName);

} // namespace zx
