// "Messdaten laden": measured data from CSV, text or SIM files become the recorded signal
// set, as if a run had just recorded them.
#include "ui/LoopsmithFm.h"

#include "common/ZXServices.h"
#include "io/CsvReader.h"
#include "io/SimReader.h"
#include "page/LoopsmithPageModel.h"
#include "ui/MeasuredDataImportDlg.h"
#include "ui/MeasuredDataOpenDialog.h"
#include "ui/SimImportDlg.h"

#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace loopsmith {
namespace {

bool IsSimPath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().compare(QStringLiteral("sim"), Qt::CaseInsensitive) == 0;
}

QString FileName(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName();
}

void ShowImportMessage(QWidget* owner, const std::string& text, zx::TMsgIcon icon) {
    zx::ShowMessage({text, "Loopsmith", icon, false, owner});
}

struct TChosenData {
    TMeasuredDataResult Read;
    QString Source;
    TRecordNormalisation How;
};

// The CSV or text file through the import dialog; nothing when the user cancels.
std::optional<TChosenData> ReadCsvChoice(QWidget* owner, const std::string& path,
                                         const std::function<void(const QString&)>& status) {
    const TFileStart start = ReadFileStart(path);
    if (!start.ErrorText.empty()) return TChosenData{{{}, {start.ErrorText}}, FileName(path), {}};
    const std::string layout = ColumnLayout(start.Text);
    TMeasuredDataImportDlg dialog(FileName(path), start.Text, LoadImportChoices(layout), owner, start.Later);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const TCsvOptions options = dialog.Options();
    TMeasuredDataResult read = ReadCsvFile(path, options, [&status](std::uint64_t bytesRead, std::uint64_t bytesTotal) {
        if (bytesTotal > 0) status(QStringLiteral("Lesen... %1 %").arg(bytesRead * 100 / bytesTotal));
    });
    // A choice that failed would only be offered again for the next file.
    if (read.Ok()) SaveImportChoices(options, layout);
    return TChosenData{std::move(read), FileName(path), dialog.Normalisation()};
}

// One or two SIM files through the dialog that says which holds which signal.
std::optional<TChosenData> ReadSimChoice(QWidget* owner, const std::vector<std::string>& paths) {
    TSimImportDlg dialog(paths, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const std::string input = dialog.InputFile(), output = dialog.OutputFile();
    if (!input.empty() && !output.empty())
        return TChosenData{ReadSimFiles(input, output), FileName(input) + QStringLiteral(" + ") + FileName(output), {}};
    if (!input.empty()) return TChosenData{ReadSimFile(input, TSimSignal::Input), FileName(input), {}};
    return TChosenData{ReadSimFile(output, TSimSignal::Output), FileName(output), {}};
}

} // namespace

std::optional<TStepFinding> TForm1::AdoptMeasuredData(const TMeasuredData& data, const QString& source,
                                                      const TRecordNormalisation& how) {
    std::optional<TStepFinding> finding =
        AdoptMeasuredRecord(*FPageModel, data.Time, data.Input, data.Output, data.HasInput, how);
    SampleCount = TimeList.Count();
    ShowAdoptedRecord();
    RecordSourcePanel->setText(QStringLiteral("%1: %2 Werte").arg(source).arg(SampleCount));
    return finding;
}

void TForm1::MeasuredDataButtonClick() {
    const std::vector<std::string> paths = OpenDialogService().Execute(this, FMeasuredDataFolder);
    if (paths.empty()) return;
    FMeasuredDataFolder = std::filesystem::path(paths.front()).parent_path().string();
    const bool allSim = std::all_of(paths.begin(), paths.end(), IsSimPath);
    if (!(paths.size() == 1 || (paths.size() == 2 && allSim))) {
        ShowImportMessage(this, "Bitte eine CSV- oder Textdatei wählen, oder eine oder zwei SIM-Dateien.",
                          zx::TMsgIcon::Information);
        return;
    }
    const QString previousStatus = StatusText();
    std::optional<TChosenData> chosen =
        allSim ? ReadSimChoice(this, paths)
               : ReadCsvChoice(this, paths.front(), [this](const QString& text) { SetStatusText(text); });
    if (!chosen) return;
    if (!chosen->Read.Ok()) {
        SetStatusText(previousStatus);
        ShowImportMessage(this, "Die Messdaten konnten nicht geladen werden.\n" + chosen->Read.Error.Text,
                          zx::TMsgIcon::Warning);
        return;
    }
    if (const std::optional<TStepFinding> finding = AdoptMeasuredData(chosen->Read.Data, chosen->Source, chosen->How))
        ShowFoundStep(*finding);
    if (!chosen->Read.Data.Warnings.empty()) {
        std::string notes;
        for (const std::string& warning : chosen->Read.Data.Warnings) notes += (notes.empty() ? "" : "\n") + warning;
        ShowImportMessage(this, notes, zx::TMsgIcon::Information);
    }
}

} // namespace loopsmith
