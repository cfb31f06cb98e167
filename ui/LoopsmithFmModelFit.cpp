// "Modell anpassen" in the context menu of the analysis view: the models fitted to the
// normalised record in their dialog, whose "Kennwerte übernehmen" writes the chosen model's
// characteristic values into the page's fields as the analyses write theirs.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "page/ModelTakeOver.h"
#include "page/ProcessTypeChoice.h"
#include "ui/EventGuard.h"
#include "ui/ModelFitDlg.h"
#include "ui/TPaintBox.h"

#include <QAction>
#include <QApplication>

namespace loopsmith {

void TForm1::CreateModelFitAction() {
    ModelFitAction = new QAction(QStringLiteral("Modell anpassen ..."), this);
    connect(ModelFitAction, &QAction::triggered, this, [this] { RunGuarded(this, [this] { ModelFitClick(); }); });
    PaintBox3->AddMenuAction(ModelFitAction);
}

void TForm1::ModelFitClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TModelFits fits = FitPageModels(*FPageModel);
    QApplication::restoreOverrideCursor();
    TModelFitDialog dialog(
        fits, TimeNormList.Samples(), OutNormList.Samples(),
        [this](const TCharacteristicValues& values) {
            TakeOverModelCharacteristics(FPageModel->Fields(), values);
            SetStatusText(QStringLiteral("Kennwerte des Modells übernommen."));
        },
        this);
    dialog.exec();
}

} // namespace loopsmith
