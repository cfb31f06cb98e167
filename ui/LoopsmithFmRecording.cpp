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

void TForm1::RecordSample(long double stepSize, long double input, long double output) {
    const long double time = static_cast<long double>(SampleCount) * stepSize;
    TimeList.Add(static_cast<float>(time));
    InList.Add(static_cast<float>(input));
    OutList.Add(static_cast<float>(output));
    ++SampleCount;
}

void TForm1::EndSimulation() {
    TimeNormList.CopyFrom(TimeList);
    InNormList.CopyFrom(InList);
    OutNormList.CopyFrom(OutList);
    PaintAllViews();
    SetStatusText(QStringLiteral("Fertig."));
}

} // namespace loopsmith
