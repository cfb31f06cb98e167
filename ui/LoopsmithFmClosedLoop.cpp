// "Regelkreis prüfen" on the page "Entwurf": the dialog gets the page's state and the
// characteristic values as the rules read them, and may set the page to another rule.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "page/ProcessTypeChoice.h"
#include "ui/ClosedLoopDlg.h"
#include "ui/widgets/zxcomps.h"

#include <QPushButton>
#include <QRadioButton>

namespace loopsmith {

void TForm1::ClosedLoopButtonClick() {
    // The fitted models of the record, where there is one to fit.
    std::optional<TModelFits> fits;
    if (TimeNormList.Count() >= 10) fits = FitPageModels(*FPageModel);
    TClosedLoopDialog dialog(
        DesignPageState(), PageModel().Characteristics(),
        [this](const TDesignPageState& rule) { TakeOverDesignRule(rule); }, this, fits ? &*fits : nullptr);
    // The actuator's limits are the input's range in the record, its noise the output's.
    const TRecordActuator record = RecordActuator(
        InList, double(FPageModel->Fields().RealValue(TPageField::InOffsetEdit)), TimeNormList, OutNormList);
    TLoopAsRunChoices asRun;
    asRun.Limits = record.Limits;
    asRun.NoiseStd = record.NoiseStd;
    asRun.NoiseSampleTime = record.SampleTime;
    dialog.SetLoopAsRun(asRun);
    dialog.SetReverseActing(PageModel().ReverseActing());
    dialog.exec();
}

void TForm1::TakeOverDesignRule(const TDesignPageState& rule) {
    QRadioButton* methods[] = {Method1RB, Method2RB, Method3RB, Method4RB, Method5RB,
                               Method6RB, Method7RB, Method8RB, Method9RB};
    // Each button's handler brings the page up to date as a click would.
    methods[static_cast<int>(rule.Method) - 1]->setChecked(true);
    (rule.SetPointCriterion ? wOptRB : zOptRB)->setChecked(true);
    (rule.OvershootCriterion ? OvershootRB : AperiodicRB)->setChecked(true);
    (rule.NormalSetting ? NormalRB : FastRB)->setChecked(true);
    Button13Click();
}

} // namespace loopsmith
