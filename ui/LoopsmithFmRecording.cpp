// Recording a host simulation run into the signal set.
#include "ui/LoopsmithFm.h"

#include "common/zxcomps.h"

namespace loopsmith {

void TForm1::InitSimulation() {
    TimeList.Clear();
    InList.Clear();
    OutList.Clear();
    // The normalised lists stay until the end of the run, so the normalised and analysis
    // views go on showing the previous run meanwhile.
    PaintAllViews();
    SetStatusText(QStringLiteral("Rechne..."));
    SampleCount = 0;
    ResetAnalysis();
}

void TForm1::EndSimulation() {
    // The recording is complete: the room that growth left behind is given back.
    TimeList.ShrinkToFit();
    InList.ShrinkToFit();
    OutList.ShrinkToFit();
    TimeNormList.CopyFrom(TimeList);
    InNormList.CopyFrom(InList);
    OutNormList.CopyFrom(OutList);
    tStartEdit->SetValue(0.0L);
    // A run that recorded nothing has no last time; its window then ends at 0.
    tEndEdit->SetValue(TimeList.Count() > 0 ? TimeList.Value(TimeList.Count() - 1) : 0.0f);
    InOffsetEdit->SetValue(0.0L);
    OutOffsetEdit->SetValue(0.0L);
    PaintAllViews();
    SetStatusText(QStringLiteral("Fertig."));
}

} // namespace loopsmith
