// The dialog of "Modell anpassen": the four least-squares models of the normalised record
// with their parameters, uncertainty and fit, the record with the chosen model's response and
// the residual below it, and "Kennwerte übernehmen", which writes the chosen model's
// characteristic values into the fields the rules read. Nothing is written without that click.
#pragma once

#include "analysis/ModelCharacteristics.h"

#include <QDialog>
#include <functional>
#include <span>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace loopsmith {

// The record and the chosen model's response above, the residual below.
class TModelFitPlot : public QWidget {
public:
    explicit TModelFitPlot(QWidget* parent = nullptr);
    void Show(std::span<const float> time, std::span<const float> output, const TModelFit* model);
    // The largest residual drawn, 0 without a model.
    double LargestResidual() const { return FLargestResidual; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<float> FTime, FOutput, FModel;
    double FLargestResidual = 0.0;
};

class TModelFitDialog : public QDialog {
public:
    // takeOver writes the characteristic values into the page's fields.
    TModelFitDialog(const TModelFits& fits, std::span<const float> time, std::span<const float> output,
                    std::function<void(const TCharacteristicValues&)> takeOver, QWidget* parent = nullptr);

    QTableWidget* Table = nullptr; // one line per model, the best marked
    TModelFitPlot* Plot = nullptr;
    QLabel* SuggestionLabel = nullptr;     // the type the models suggest, the glitches left out
    QLabel* ValuesLabel = nullptr;         // the chosen model's characteristic values
    QPushButton* TakeOverButton = nullptr; // "Kennwerte übernehmen"

    // The model chosen by its line; the best one to start with.
    int ChosenModel() const { return FChosen; }
    void ChooseModel(int index);
    const TModelCharacteristics& ChosenCharacteristics() const { return FCharacteristics; }

private:
    const TModelFits FFits;
    std::vector<float> FTime, FOutput;
    std::function<void(const TCharacteristicValues&)> FTakeOver;
    int FChosen = -1;
    TModelCharacteristics FCharacteristics;
};

} // namespace loopsmith
