// The step finder in the window: "Sprung suchen" on the original signals, and what the window
// shows of a found step, from the import as from the menu; the models' type proposal.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "page/ProcessTypeChoice.h"
#include "ui/widgets/zxcomps.h"
#include "ui/EventGuard.h"
#include "ui/TPaintBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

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
    FPageModel->MoveCursor(1, static_cast<float>(finding.Time));
    FPageModel->MoveCursor(2, static_cast<float>(finding.WindowEnd));
    PaintAllViews();
    std::string text = "Normiert am " + StepFindingText(finding);
    for (const std::string& warning : finding.Warnings) text += "; " + warning;
    SetStatusText(QString::fromStdString(text));
    ShowTypeProposal();
    ShowReverseActing();
}

void TForm1::ShowTypeProposal() {
    const TProcessTypeChoice choice =
        ChooseProcessType(CheckedProcessType(), SuggestProcessType(FitPageModels(*FPageModel)));
    TypeProposalLabel->setText(choice.Source == TTypeSource::Models ? QString::fromStdString(choice.Suggestion.Text())
                                                                    : QString());
}

void TForm1::ShowReverseActing() {
    // The page writes its fields while the window is still being built.
    if (!ReverseGainLabel || !ReverseControllerLabel || !FPageModel) return;
    const bool reverse = FPageModel->ReverseActing();
    // The field's text with the sign of the process; none for a value of 0.
    const auto negated = [this](TPageField field) {
        const QString text = QString::fromStdString(FPageModel->Fields().Text(field)).trimmed();
        const std::string turned = NegatedFieldText(text.toStdString());
        return turned == text.toStdString() ? QString() : QString::fromStdString(turned);
    };
    // The gain of the checked type: the fields are enabled only after they are written.
    const bool integrating = CheckedProcessType() == TProcessType::Integrating;
    const QString gain = negated(integrating ? TPageField::KISEdit : TPageField::KSEdit);
    const QString gains =
        gain.isEmpty() ? QString() : QStringLiteral(", %1 = %2").arg(integrating ? "KIS" : "KS", gain);
    ReverseGainLabel->setText(QStringLiteral("Strecke wirkt umgekehrt (Ausgang fällt, wenn der Eingang steigt)") +
                              gains);
    ReverseGainLabel->setVisible(reverse);
    const QString kr = negated(TPageField::KREdit);
    ReverseControllerLabel->setText(
        QStringLiteral("Umgekehrt wirkender Regler") +
        (kr.isEmpty() ? QString() : QStringLiteral(": KR = %1 (die Felder zeigen den Betrag)").arg(kr)));
    ReverseControllerLabel->setVisible(reverse);
}

} // namespace loopsmith
