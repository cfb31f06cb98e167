// The step finder in the window: "Sprung suchen" on the original signals, and what the window
// shows of a found step, from the import as from the menu; the models' type proposal.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "page/ProcessTypeChoice.h"
#include "ui/EventGuard.h"
#include "ui/TPaintBox.h"

#include <QAction>
#include <QLabel>

namespace loopsmith {

void TForm1::CreateFindStepAction() {
    FindStepAction = new QAction(QStringLiteral("Sprung suchen"), this);
    connect(FindStepAction, &QAction::triggered, this, [this] { RunGuarded(this, [this] { FindStepClick(); }); });
    PaintBox1->AddMenuAction(FindStepAction);
}

void TForm1::FindStepClick() {
    if (TimeList.Count() < 2) {
        SetStatusText(QStringLiteral("Sprung suchen: keine Aufzeichnung."));
        return;
    }
    TRecordNormalisation how;
    how.SearchStep = true;
    ShowFoundStep(NormaliseRecordAtStep(*FPageModel, TimeList.Samples(), InList.Samples(), OutList.Samples(), how));
}

void TForm1::ShowFoundStep(const TStepFinding& finding) {
    FPageModel->Views.Cursor1Time = static_cast<float>(finding.Time);
    FPageModel->Views.Cursor2Time = static_cast<float>(finding.WindowEnd);
    PaintAllViews();
    std::string text = "Normiert am " + StepFindingText(finding);
    for (const std::string& warning : finding.Warnings) text += "; " + warning;
    SetStatusText(QString::fromStdString(text));
    ShowTypeProposal();
}

void TForm1::ShowTypeProposal() {
    const TProcessTypeChoice choice =
        ChooseProcessType(CheckedProcessType(), SuggestProcessType(FitPageModels(*FPageModel)));
    TypeProposalLabel->setText(choice.Source == TTypeSource::Models ? QString::fromStdString(choice.Suggestion.Text())
                                                                    : QString());
}

} // namespace loopsmith
