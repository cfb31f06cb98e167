// The dialog of "Regelkreis prüfen": the loop of the identified process with the page's
// controller drawn and measured, and every rule that applies compared on the same process.
#pragma once

#include "closedloop/LoopAsRun.h"
#include "closedloop/ModernComparison.h"
#include "closedloop/RuleComparison.h"

#include <QDialog>
#include <QSize>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace zx {
class TRealEdit;
}

namespace loopsmith {

class TClosedLoopPlot;

// The dialog's size on a screen with this work area: its preferred 1100 × 820, cut so that
// the frame and the title bar fit as well.
QSize ClosedLoopDialogSize(QSize workArea);

class TClosedLoopDialog : public QDialog {
public:
    // takeOver sets the page to a row's rule and determines its parameters there; afterwards
    // the dialog marks that row as the page's. With fits the fitted models are offered too,
    // and the best of them is the one shown first.
    TClosedLoopDialog(const TDesignPageState& page, const TCharacteristics& values,
                      std::function<void(const TDesignPageState&)> takeOver, QWidget* parent = nullptr,
                      const TModelFits* fits = nullptr);

    // The models, in the order of TProcessModelKind; one that lacks values is disabled and says why.
    std::array<QRadioButton*, ProcessModelKindCount> ModelRB{};
    zx::TRealEdit* NEdit = nullptr; // the derivative filter N
    TClosedLoopPlot* Plot = nullptr;
    // The drawing with the tabs of the row's details ("Kennwerte", "Reglerformen") above,
    // the table below.
    QSplitter* Splitter = nullptr;
    QTabWidget* DetailsTabs = nullptr;
    QLabel* FiguresLabel = nullptr;        // the figures of the row drawn
    QTableWidget* Table = nullptr;         // the comparison, one line per row
    QPushButton* TakeOverButton = nullptr; // "In Entwurfsseite übernehmen"
    QPushButton* PrintButton = nullptr;    // "Drucken"
    QPushButton* CopyButton = nullptr;     // "In Zwischenablage"
    // Beside the page's rules: SIMC, AMIGO, Lambda and the optimum, the recommendation, and
    // the slider "schnell ↔ robust" that moves the optimum's bound Ms_max from 2 to 1.2.
    QSlider* RobustnessSlider = nullptr;
    QLabel* RobustnessLabel = nullptr;           // "Ms ≤ 1.4"
    QLabel* RecommendationLabel = nullptr;       // "Empfehlung: …"
    QTableWidget* FormsTable = nullptr;          // the forms of the row drawn
    QPushButton* CopyParametersButton = nullptr; // "Parameter kopieren": the forms as text
    // The loop as it will run, as typed: limits (with the record's input range to start
    // with), the set-point weight b and the derivative on the measurement.
    QCheckBox* LimitsCheck = nullptr;
    zx::TRealEdit* LowLimitEdit = nullptr;
    zx::TRealEdit* HighLimitEdit = nullptr;
    zx::TRealEdit* SetPointWeightEdit = nullptr;
    QCheckBox* DerivativeOnMeasurementCheck = nullptr;

    // The bound that a slider position stands for, and the position of a bound.
    static double MsMaxOfSlider(int position);
    static int SliderOfMsMax(double msMax);
    // The loop as it will run: the actuator's limits, the set-point weight, the derivative's
    // input and the noise, as the window knows them from the record.
    void SetLoopAsRun(const TLoopAsRunChoices& choices);
    // The page's process acts in reverse: its loops are those of the mirrored output, and the
    // dialog says that every KR it shows is taken with the negative sign.
    QLabel* ReverseActingLabel = nullptr;
    void SetReverseActing(bool reverse);
    const TRecommendation& Recommendation() const { return FRecommendation; }

    const std::vector<TRuleComparisonRow>& Rows() const { return FRows; }
    // The index into Rows of the row drawn, or −1.
    int ShownRow() const { return FShown; }
    // Draws row (an index into Rows) and selects its line.
    void ShowRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Recompute();
    void FillTable();
    void ShowFigures();
    void TakeOver();
    void Print();
    void CopyTable();
    TProcessModel SelectedModel() const;
    // The recommendation and the slider go below the controller, the loop as it will run
    // below the figures.
    void BuildModernControls(QVBoxLayout* recommendation, QVBoxLayout* asRun);
    void MoveRobustness(int position);
    void ShowRecommendation();
    void ShowForms();
    void CopyParameters();
    void TakeAsRunFields();
    QString AsRunText() const;

    TDesignPageState FPage;
    TCharacteristics FValues;
    std::array<TModelAvailability, ProcessModelKindCount> FModels;
    std::function<void(const TDesignPageState&)> FTakeOver;
    std::vector<TRuleComparisonRow> FRows;
    int FShown = -1;
    TModernChoices FModern;
    TRecommendation FRecommendation;
    TLoopAsRunChoices FAsRun;
    double FOperatingPoint = 0.0; // the input's value before the step in the record
    // Set while the table's lines or selection are changed by the dialog itself.
    bool FFilling = false;
    bool FSplitterPlaced = false; // the first show shares the height between drawing and table
};

} // namespace loopsmith
