// --plot: the three views of a block window (original signals, normalised signals, analysis)
// drawn by the window itself after the command's chain ran on it, as one picture in the
// format that its file name's ending says (PlotFormat).
#pragma once

#include "cli/AnalyseOptions.h"
#include "io/MeasuredData.h"

#include <string>

namespace loopsmith {
class TForm1;
}

namespace loopsmith::cli {

// The command's chain on a window: the record adopted as "Messdaten laden" adopts it, the
// options' normalisation, typed fields and criteria, the detection (or the type by hand) and
// every analysis in the order of AnalysisSteps, each through its button.
void RunChainInWindow(TForm1& form, const TMeasuredData& data, const TAnalyseOptions& options);

// Writes the picture; the German reason when it cannot be written, else empty. Needs no
// display: without a running application it uses the offscreen platform.
std::string PlotViews(const TMeasuredData& data, const TAnalyseOptions& options, const std::string& file);

} // namespace loopsmith::cli
