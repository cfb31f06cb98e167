// The dialog of "Regelkreis prüfen": the loop of the identified process with the page's
// controller drawn and measured, and every rule that applies compared on the same process.
#pragma once

#include "closedloop/RuleComparison.h"

#include <QDialog>
#include <QSize>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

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
    // the dialog marks that row as the page's.
    TClosedLoopDialog(const TDesignPageState& page, const TCharacteristics& values,
                      std::function<void(const TDesignPageState&)> takeOver, QWidget* parent = nullptr);

    // The models, in the order of TProcessModelKind; one that lacks values is disabled and says why.
    std::array<QRadioButton*, ProcessModelKindCount> ModelRB{};
    zx::TRealEdit* NEdit = nullptr;          // the derivative filter N
    TClosedLoopPlot* Plot = nullptr;
    QLabel* FiguresLabel = nullptr;          // the figures of the row drawn
    QTableWidget* Table = nullptr;           // the comparison, one line per row
    QPushButton* TakeOverButton = nullptr;   // "In Entwurfsseite übernehmen"
    QPushButton* PrintButton = nullptr;      // "Drucken"
    QPushButton* CopyButton = nullptr;       // "In Zwischenablage"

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

    TDesignPageState FPage;
    TCharacteristics FValues;
    std::array<TModelAvailability, ProcessModelKindCount> FModels;
    std::function<void(const TDesignPageState&)> FTakeOver;
    std::vector<TRuleComparisonRow> FRows;
    int FShown = -1;
    // Set while the table's lines or selection are changed by the dialog itself.
    bool FFilling = false;
};

} // namespace loopsmith
