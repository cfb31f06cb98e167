#include "ui/SimImportDlg.h"

#include "ui/HelpSection.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace loopsmith {

TSimImportDlg::TSimImportDlg(const std::vector<std::string>& files, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Messdaten laden: SIM-Dateien"));
    InstallHelpKey(this, MeasuredDataHelpTopic);
    auto* form = new QFormLayout(this);
    InputBox = new QComboBox(this);
    OutputBox = new QComboBox(this);
    for (QComboBox* box : {InputBox, OutputBox}) {
        box->addItem(QStringLiteral("- (keines)"), QString());
        for (const std::string& file : files) {
            const QString path = QString::fromStdString(file);
            box->addItem(QFileInfo(path).fileName(), path);
        }
    }
    OutputBox->setCurrentIndex(static_cast<int>(files.size()));
    if (files.size() > 1) InputBox->setCurrentIndex(1);
    form->addRow(new QLabel(QStringLiteral("Eine SIM-Datei enthält ein Signal. Welche Datei enthält welches?"), this));
    form->addRow(QStringLiteral("Eingangssignal:"), InputBox);
    form->addRow(QStringLiteral("Ausgangssignal:"), OutputBox);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QComboBox* box : {InputBox, OutputBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Check(); });
    Check();
}

std::string TSimImportDlg::InputFile() const {
    return InputBox->currentData().toString().toStdString();
}

std::string TSimImportDlg::OutputFile() const {
    return OutputBox->currentData().toString().toStdString();
}

void TSimImportDlg::Check() {
    // At least one signal, and not both from the same file.
    const bool ok = !(InputFile().empty() && OutputFile().empty()) && InputFile() != OutputFile();
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

} // namespace loopsmith
