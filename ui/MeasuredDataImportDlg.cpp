#include "ui/MeasuredDataImportDlg.h"

#include "analysis/StepFinder.h"
#include "io/CsvReader.h"
#include "ui/HelpSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

namespace loopsmith {
namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct TChoice {
    const char* Caption;
    char Value;
};
constexpr TChoice Separators[] = {
    {"Komma", ','}, {"Semikolon", ';'}, {"Tabulator", '\t'}, {"Leerzeichen", BlankSeparator}};
constexpr TChoice Decimals[] = {{"Punkt", '.'}, {"Komma", ','}};

void Select(QComboBox* box, char value) {
    box->setCurrentIndex(box->findData(QVariant(static_cast<int>(value))));
}

// The block's own settings file; the family's settings are only ever read.
QSettings ImportSettings() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QSettings(QDir(folder).filePath(QStringLiteral("Loopsmith/Messdaten.ini")), QSettings::IniFormat);
}

// The settings key of a layout's count of header lines: a hash of the layout, since the
// names in it may hold any character.
QString HeaderLinesKey(std::string_view layout) {
    std::uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (const char c : layout) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return QStringLiteral("HeaderLinesByLayout/") + QString::number(hash, 16);
}

} // namespace

TMeasuredDataImportDlg::TMeasuredDataImportDlg(const QString& fileName, std::string sample,
                                               const TCsvOptions& remembered, QWidget* owner, std::string later)
    : QDialog(owner), FSample(std::move(sample)), FLater(std::move(later)) {
    setWindowTitle(QStringLiteral("Messdaten laden: %1").arg(fileName));
    InstallHelpKey(this, MeasuredDataHelpTopic);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Erste Zeilen der Datei:"), this));
    PreviewTable = new QTableWidget(this);
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewTable->setMinimumSize(520, 220);
    layout->addWidget(PreviewTable);

    auto* form = new QFormLayout;
    SeparatorBox = new QComboBox(this);
    for (const TChoice& choice : Separators)
        SeparatorBox->addItem(QString::fromUtf8(choice.Caption), static_cast<int>(choice.Value));
    DecimalBox = new QComboBox(this);
    for (const TChoice& choice : Decimals)
        DecimalBox->addItem(QString::fromUtf8(choice.Caption), static_cast<int>(choice.Value));
    HeaderLinesBox = new QSpinBox(this);
    // As many header lines as the guess can find: the sample's lines.
    HeaderLinesBox->setRange(
        0, static_cast<int>(std::max<std::size_t>(
               CsvPreviewRows, static_cast<std::size_t>(std::count(FSample.begin(), FSample.end(), '\n')))));
    TimeColumnBox = new QComboBox(this);
    InputColumnBox = new QComboBox(this);
    OutputColumnBox = new QComboBox(this);
    TimeFromZeroBox = new QCheckBox(QStringLiteral("Zeit ab dem ersten Wert zählen"), this);
    form->addRow(QStringLiteral("Trennzeichen:"), SeparatorBox);
    form->addRow(QStringLiteral("Dezimaltrennzeichen:"), DecimalBox);
    form->addRow(QStringLiteral("Kopfzeilen:"), HeaderLinesBox);
    form->addRow(QStringLiteral("Zeit:"), TimeColumnBox);
    form->addRow(QStringLiteral("Eingangssignal:"), InputColumnBox);
    form->addRow(QStringLiteral("Ausgangssignal:"), OutputColumnBox);
    form->addRow(QString(), TimeFromZeroBox);
    layout->addLayout(form);
    NotesLabel = new QLabel(this);
    NotesLabel->setWordWrap(true);
    layout->addWidget(NotesLabel);
    auto* steps = new QHBoxLayout;
    StepSearchBox = new QCheckBox(QStringLiteral("Sprung suchen und normieren"), this);
    StepSearchBox->setChecked(true);
    StepChoiceBox = new QComboBox(this);
    steps->addWidget(StepSearchBox);
    steps->addWidget(StepChoiceBox, 1);
    layout->addLayout(steps);
    StepsLabel = new QLabel(this);
    StepsLabel->setWordWrap(true);
    layout->addWidget(StepsLabel);
    connect(StepSearchBox, &QCheckBox::toggled, StepChoiceBox, &QWidget::setEnabled);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The header lines remembered are those of this layout of columns, so they are kept
    // where the other choices, made for another file, do not fit.
    FFormat = GuessCsvFormat(FSample, remembered, FLater);
    if (!FFormat.Ok()) {
        TCsvOptions headerLines;
        headerLines.HeaderLines = remembered.HeaderLines;
        FFormat = GuessCsvFormat(FSample, headerLines, FLater);
    }
    if (!FFormat.Ok()) FFormat = GuessCsvFormat(FSample, {}, FLater);
    ShowFormat();

    for (QComboBox* box : {SeparatorBox, DecimalBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { DialectChanged(); });
    connect(HeaderLinesBox, &QSpinBox::valueChanged, this, [this] { DialectChanged(); });
    for (QComboBox* box : {TimeColumnBox, InputColumnBox, OutputColumnBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ColumnChanged(); });
    connect(TimeFromZeroBox, &QCheckBox::toggled, this, [this] { ColumnChanged(); });
}

TCsvOptions TMeasuredDataImportDlg::DialectChoices() const {
    TCsvOptions options;
    options.Separator = static_cast<char>(SeparatorBox->currentData().toInt());
    options.Decimal = static_cast<char>(DecimalBox->currentData().toInt());
    options.HeaderLines = HeaderLinesBox->value();
    options.TimeFromZero = TimeFromZeroBox->isChecked();
    return options;
}

std::string TMeasuredDataImportDlg::ColumnChoice(const QComboBox* box) const {
    const int column = box->currentData().toInt(); // 1-based, 0 for none
    if (column <= 0) return std::string(NoColumn);
    const std::vector<std::string>& names = FFormat.ColumnNames;
    const std::string& name = column <= static_cast<int>(names.size()) ? names[column - 1] : std::string();
    // A name stands for its column only where no other column has it and it is no number.
    if (!name.empty() && std::count(names.begin(), names.end(), name) == 1 &&
        name.find_first_not_of("0123456789") != std::string::npos)
        return name;
    return std::to_string(column);
}

TRecordNormalisation TMeasuredDataImportDlg::Normalisation() const {
    TRecordNormalisation how;
    how.SearchStep = StepSearchBox->isChecked();
    if (const int step = StepChoiceBox->currentData().toInt(); step > 0)
        how.StepChoice = static_cast<std::size_t>(step - 1);
    return how;
}

TCsvOptions TMeasuredDataImportDlg::Options() const {
    TCsvOptions options = DialectChoices();
    options.TimeColumn = ColumnChoice(TimeColumnBox);
    options.InputColumn = ColumnChoice(InputColumnBox);
    options.OutputColumn = ColumnChoice(OutputColumnBox);
    return options;
}

void TMeasuredDataImportDlg::DialectChanged() {
    if (!FUpdating) Apply(DialectChoices());
}

void TMeasuredDataImportDlg::ColumnChanged() {
    if (!FUpdating) Apply(Options());
}

void TMeasuredDataImportDlg::Apply(const TCsvOptions& options) {
    FFormat = GuessCsvFormat(FSample, options, FLater);
    ShowFormat();
}

void TMeasuredDataImportDlg::ShowFormat() {
    FUpdating = true;
    Select(SeparatorBox, FFormat.Separator);
    Select(DecimalBox, FFormat.Decimal);
    HeaderLinesBox->setValue(FFormat.HeaderLines);
    TimeFromZeroBox->setChecked(FFormat.TimeFromZero);

    QStringList headers;
    for (int c = 0; c < FFormat.ColumnCount; ++c) {
        const std::string name =
            c < static_cast<int>(FFormat.ColumnNames.size()) ? FFormat.ColumnNames[c] : std::string();
        headers << (name.empty() ? QString::number(c + 1) : QStringLiteral("%1: %2").arg(c + 1).arg(Utf8(name)));
    }
    const std::pair<QComboBox*, int> columns[] = {{TimeColumnBox, FFormat.TimeColumn},
                                                  {InputColumnBox, FFormat.InputColumn},
                                                  {OutputColumnBox, FFormat.OutputColumn}};
    for (const auto& [box, chosen] : columns) {
        box->clear();
        if (box != TimeColumnBox) box->addItem(QStringLiteral("- (keines)"), 0);
        for (int c = 0; c < headers.size(); ++c) box->addItem(headers[c], c + 1);
        box->setCurrentIndex(std::max(0, box->findData(chosen + 1)));
    }

    PreviewTable->clear();
    PreviewTable->setColumnCount(FFormat.ColumnCount);
    PreviewTable->setHorizontalHeaderLabels(headers);
    PreviewTable->setRowCount(static_cast<int>(FFormat.Preview.size()));
    QStringList lines;
    for (int r = 0; r < static_cast<int>(FFormat.Preview.size()); ++r) {
        const TCsvPreviewRow& row = FFormat.Preview[static_cast<std::size_t>(r)];
        lines << QString::number(row.Line);
        const bool header = row.Line <= static_cast<std::uint64_t>(FFormat.HeaderLines);
        for (int c = 0; c < static_cast<int>(row.Cells.size()) && c < FFormat.ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(Utf8(row.Cells[static_cast<std::size_t>(c)]));
            if (header) item->setForeground(Qt::gray);
            PreviewTable->setItem(r, c, item);
        }
    }
    PreviewTable->setVerticalHeaderLabels(lines);
    // Time stamps and names in full, not cut at the default width.
    PreviewTable->resizeColumnsToContents();

    QStringList notes;
    if (!FFormat.Ok())
        notes << Utf8(FFormat.ErrorText);
    else
        notes << Utf8(FFormat.ColumnChoice);
    for (const std::string& warning : FFormat.Warnings) notes << Utf8(warning);
    NotesLabel->setText(notes.join(QLatin1Char('\n')));
    NotesLabel->setStyleSheet(FFormat.Ok() ? QString() : QStringLiteral("color: #a00000"));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(FFormat.Ok());
    ShowSteps();
    FUpdating = false;
}

void TMeasuredDataImportDlg::ShowSteps() {
    StepChoiceBox->clear();
    StepChoiceBox->addItem(QStringLiteral("größter Sprung"), 0);
    StepsLabel->clear();
    if (!FFormat.Ok() || FFormat.InputColumn < 0) return;
    const TMeasuredDataResult read = ReadCsvText(FSample, Options());
    if (!read.Ok() || read.Data.Time.size() < 2) return;
    const TStepFinding finding = FindStep(read.Data.Time, read.Data.Input, read.Data.Output);
    QStringList steps;
    for (std::size_t k = 0; k < finding.Steps.size(); ++k) {
        const TStepFinding::TListedStep& step = finding.Steps[k];
        const QString text = QStringLiteral("%1. Sprung %2")
                                 .arg(k + 1)
                                 .arg(Utf8(StepText(step.InputBefore, step.InputAfter, step.Time)));
        StepChoiceBox->addItem(text, static_cast<int>(k + 1));
        steps << text;
    }
    StepsLabel->setText(
        steps.isEmpty() ? QStringLiteral("Im Anfang der Datei ändert sich das Eingangssignal nicht: die Aufzeichnung "
                                         "beginnt mit dem Sprung.")
                        : QStringLiteral("Im Anfang der Datei: %1; größter: %2.")
                              .arg(steps.join(QStringLiteral("; ")))
                              .arg(finding.Chosen + 1));
    // The rows of the steps in the preview, where each data line is one sample.
    if (read.Data.MergedRows != 0 || read.Data.DroppedRows != 0) return;
    const QColor marked(255, 236, 160);
    for (const TStepFinding::TListedStep& step : finding.Steps) {
        const auto sample = static_cast<std::size_t>(
            std::find(read.Data.Time.begin(), read.Data.Time.end(), static_cast<float>(step.Time)) -
            read.Data.Time.begin());
        const int row = FFormat.HeaderLines + static_cast<int>(sample);
        if (row >= PreviewTable->rowCount()) continue;
        for (int c = 0; c < PreviewTable->columnCount(); ++c)
            if (QTableWidgetItem* item = PreviewTable->item(row, c)) item->setBackground(marked);
    }
}

TCsvOptions LoadImportChoices(std::string_view layout) {
    const QSettings settings = ImportSettings();
    TCsvOptions options;
    auto choice = [&settings](const char* key, const auto& choices) -> std::optional<char> {
        const QString caption = settings.value(QString::fromLatin1(key)).toString();
        for (const TChoice& entry : choices)
            if (caption == QString::fromUtf8(entry.Caption)) return entry.Value;
        return std::nullopt;
    };
    options.Separator = choice("Separator", Separators);
    options.Decimal = choice("Decimal", Decimals);
    if (!layout.empty() && settings.contains(HeaderLinesKey(layout)))
        options.HeaderLines = settings.value(HeaderLinesKey(layout)).toInt();
    options.TimeColumn = settings.value(QStringLiteral("TimeColumn")).toString().toStdString();
    options.InputColumn = settings.value(QStringLiteral("InputColumn")).toString().toStdString();
    options.OutputColumn = settings.value(QStringLiteral("OutputColumn")).toString().toStdString();
    options.TimeFromZero = settings.value(QStringLiteral("TimeFromZero"), false).toBool();
    return options;
}

void SaveImportChoices(const TCsvOptions& options, std::string_view layout) {
    QSettings settings = ImportSettings();
    // The choices by their captions, which an INI file keeps as they are (a tab or a blank
    // it would not).
    auto caption = [](const auto& choices, std::optional<char> value) {
        for (const TChoice& entry : choices)
            if (value == entry.Value) return QString::fromUtf8(entry.Caption);
        return QString();
    };
    settings.setValue(QStringLiteral("Separator"), caption(Separators, options.Separator));
    settings.setValue(QStringLiteral("Decimal"), caption(Decimals, options.Decimal));
    // A count kept for every file was applied to files of other layouts.
    settings.remove(QStringLiteral("HeaderLines"));
    if (!layout.empty() && options.HeaderLines) settings.setValue(HeaderLinesKey(layout), *options.HeaderLines);
    settings.setValue(QStringLiteral("TimeColumn"), QString::fromStdString(options.TimeColumn));
    settings.setValue(QStringLiteral("InputColumn"), QString::fromStdString(options.InputColumn));
    settings.setValue(QStringLiteral("OutputColumn"), QString::fromStdString(options.OutputColumn));
    settings.setValue(QStringLiteral("TimeFromZero"), options.TimeFromZero);
}

} // namespace loopsmith
