// The import dialog of "Messdaten laden" for CSV and text files: the first rows of the file
// as a table, and the separator, decimal separator, header lines and the columns of time,
// input and output as guessed, each of which the user can correct; the steps of the input
// found in those rows, and whether the record is normalised at one of them.
#pragma once

#include "io/CsvFormatGuess.h"
#include "page/StepNormalisation.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace loopsmith {

class TMeasuredDataImportDlg : public QDialog {
public:
    // sample is the start of the file; the choices of remembered are tried first and left
    // out where the file does not fit them.
    // later holds lines from further into the file (TFileStart::Later) for the guess of the
    // columns.
    TMeasuredDataImportDlg(const QString& fileName, std::string sample, const TCsvOptions& remembered, QWidget* owner,
                           std::string later = {});

    // Every choice as it stands; columns by their header name where it names them alone.
    TCsvOptions Options() const;
    // "Sprung suchen und normieren" and the step chosen (the largest unless another is).
    TRecordNormalisation Normalisation() const;
    const TCsvFormat& Format() const { return FFormat; }

    QTableWidget* PreviewTable = nullptr;
    QComboBox* SeparatorBox = nullptr;
    QComboBox* DecimalBox = nullptr;
    QSpinBox* HeaderLinesBox = nullptr;
    QComboBox* TimeColumnBox = nullptr;
    QComboBox* InputColumnBox = nullptr;
    QComboBox* OutputColumnBox = nullptr;
    QCheckBox* TimeFromZeroBox = nullptr;
    QLabel* NotesLabel = nullptr;
    QCheckBox* StepSearchBox = nullptr;
    QComboBox* StepChoiceBox = nullptr;
    QLabel* StepsLabel = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    // A change of the dialect guesses the columns anew; a change of a column keeps the rest.
    void DialectChanged();
    void ColumnChanged();
    void Apply(const TCsvOptions& options);
    void ShowFormat();
    // The steps of the input in the rows of the sample, listed and marked in the preview.
    void ShowSteps();
    TCsvOptions DialectChoices() const;
    std::string ColumnChoice(const QComboBox* box) const;

    std::string FSample;
    std::string FLater;
    TCsvFormat FFormat;
    bool FUpdating = false;
};

// The choices of the last import, in a settings file of the block's own; the count of header
// lines is kept for each layout of columns (ColumnLayout) and given only for that layout.
TCsvOptions LoadImportChoices(std::string_view layout = {});
void SaveImportChoices(const TCsvOptions& options, std::string_view layout);

} // namespace loopsmith
