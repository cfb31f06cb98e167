// The command's chain run on a block window through its widgets, as a user would: the
// parity tests compare the window's fields and views with the command line's page.
#pragma once

#include "cli/AnalyseOptions.h"
#include "cli/RecordAnalysis.h"
#include "io/MeasuredData.h"
#include "page/ProcessTypeChoice.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/widgets/zxcomps.h"

#include <QPushButton>
#include <QRadioButton>

namespace loopsmith::cli::test {

inline QPushButton* StepButton(const loopsmith::test::TFormWidgets& widgets, TAnalysisStep step) {
    switch (step) {
        case TAnalysisStep::ProcessGain: return widgets.Button8;
        case TAnalysisStep::SumTime: return widgets.Button9;
        case TAnalysisStep::InflectionTangent: return widgets.Button10;
        case TAnalysisStep::PTn: return widgets.Button15;
        case TAnalysisStep::CriticalPeriod: return widgets.Button12;
        case TAnalysisStep::PT1Tt: break;
    }
    return widgets.Button11;
}

inline void TypeInto(zx::TRealEdit* field, const std::string& text) {
    if (text.empty()) return;
    field->setText(QString::fromStdString(text));
    field->ValidateOnExit();
}

// The record adopted as "Messdaten laden" adopts it, the options' normalisation, typed fields
// and criteria, the detection (or the type by hand, or the models' proposal where the command
// takes it) and every analysis in the order of AnalysisSteps, each through its button.
inline void RunChainInWindow(TForm1& form, const TMeasuredData& data, const TAnalyseOptions& options) {
    const loopsmith::test::TFormWidgets widgets(form);
    form.AdoptMeasuredData(data, QString(), NormalisationOf(options));
    TypeInto(widgets.KRkritEdit, options.KRkrit);
    TypeInto(widgets.TEdit, options.SampleTime);
    (options.Criteria.SetPointCriterion ? widgets.wOptRB : widgets.zOptRB)->setChecked(true);
    (options.Criteria.OvershootCriterion ? widgets.OvershootRB : widgets.AperiodicRB)->setChecked(true);
    (options.Criteria.NormalSetting ? widgets.NormalRB : widgets.FastRB)->setChecked(true);
    if (options.Type) {
        form.PageModel().CheckProcessType(*options.Type);
    } else {
        widgets.Button1->click();
        // A user who follows the proposal beside the buttons.
        const TProcessTypeChoice choice = ChooseProcessType(form.PageModel().CheckedProcessType(),
                                                            SuggestProcessType(FitPageModels(form.PageModel())));
        if (choice.Source == TTypeSource::Models) form.PageModel().CheckProcessType(choice.Type);
    }
    for (TAnalysisStep step : AnalysisSteps) StepButton(widgets, step)->click();
}

} // namespace loopsmith::cli::test
