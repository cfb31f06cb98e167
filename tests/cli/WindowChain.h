// The command's chain run on a block window through its widgets, as a user would: the
// parity tests compare the window's fields and views with the command line's page.
#pragma once

#include "cli/AnalyseOptions.h"
#include "cli/RecordAnalysis.h"
#include "io/MeasuredData.h"
#include "page/ProcessTypeChoice.h"
#include "ui/LoopsmithFm.h"
#include "ui/widgets/zxcomps.h"

#include <QPushButton>
#include <QRadioButton>

namespace loopsmith::cli::test {

inline QPushButton* StepButton(TForm1& form, TAnalysisStep step) {
    switch (step) {
        case TAnalysisStep::ProcessGain: return form.Button8;
        case TAnalysisStep::SumTime: return form.Button9;
        case TAnalysisStep::InflectionTangent: return form.Button10;
        case TAnalysisStep::PTn: return form.Button15;
        case TAnalysisStep::CriticalPeriod: return form.Button12;
        case TAnalysisStep::PT1Tt: break;
    }
    return form.Button11;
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
    form.AdoptMeasuredData(data, QString(), NormalisationOf(options));
    TypeInto(form.KRkritEdit, options.KRkrit);
    TypeInto(form.TEdit, options.SampleTime);
    (options.Criteria.SetPointCriterion ? form.wOptRB : form.zOptRB)->setChecked(true);
    (options.Criteria.OvershootCriterion ? form.OvershootRB : form.AperiodicRB)->setChecked(true);
    (options.Criteria.NormalSetting ? form.NormalRB : form.FastRB)->setChecked(true);
    if (options.Type) {
        form.CheckProcessType(*options.Type);
    } else {
        form.Button1->click();
        // A user who follows the proposal beside the buttons.
        const TProcessTypeChoice choice =
            ChooseProcessType(form.CheckedProcessType(), SuggestProcessType(FitPageModels(form.PageModel())));
        if (choice.Source == TTypeSource::Models) form.CheckProcessType(choice.Type);
    }
    for (TAnalysisStep step : AnalysisSteps) StepButton(form, step)->click();
}

} // namespace loopsmith::cli::test
