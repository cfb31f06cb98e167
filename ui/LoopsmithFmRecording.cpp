// Recording a host simulation run into the signal set.
#include "ui/LoopsmithFm.h"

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
}

void TForm1::EndSimulation() {
    // The recording is complete: the room that growth left behind is given back.
    TimeList.ShrinkToFit();
    InList.ShrinkToFit();
    OutList.ShrinkToFit();
    TimeNormList.CopyFrom(TimeList);
    InNormList.CopyFrom(InList);
    OutNormList.CopyFrom(OutList);
    PaintAllViews();
    SetStatusText(QStringLiteral("Fertig."));
}

} // namespace loopsmith
