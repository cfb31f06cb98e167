// Recording a host simulation run into the signal set.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"

#include <QLabel>

namespace loopsmith {

void TForm1::InitSimulation() {
    TimeList.Clear();
    InList.Clear();
    OutList.Clear();
    // The normalised lists stay until the end of the run, so the normalised and analysis
    // views go on showing the previous run meanwhile.
    PaintAllViews();
    SetStatusText(QStringLiteral("Rechne..."));
    RecordSourcePanel->clear();
    SampleCount = 0;
    FPageModel->ResetAnalysis();
}

void TForm1::SummariseRecording() {
    // The views bisect the time list and draw the signals from their extremes.
    TimeList.SummariseOrder();
    InList.SummariseExtremes();
    OutList.SummariseExtremes();
}

void TForm1::EndSimulation() {
    FPageModel->AdoptRecording();
    ShowAdoptedRecord();
}

void TForm1::ShowAdoptedRecord() {
    ResetViewZoom();
    // A proposal of the type belonged to the record before.
    TypeProposalLabel->clear();
    ShowReverseActing();
    PaintAllViews();
    SetStatusText(QStringLiteral("Fertig."));
}

} // namespace loopsmith
