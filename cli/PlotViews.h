// --plot: the three views of the analysed page (original signals, normalised signals,
// analysis) and, with --closed-loop, the loop of the page's rule, drawn from the page without
// a window, as one picture in the format that its file name's ending says (PlotFormat).
#pragma once

#include "cli/AnalyseOptions.h"
#include "cli/RecordAnalysis.h"

#include <QImage>
#include <string>
#include <vector>

namespace loopsmith::cli {

// The three views of page, one picture each, in the order original, normalised, analysis and
// as large as the block's window shows them at its size for the picture (900 × 640). Drawing
// text needs a Qt application of the GUI: PlotViews makes one when there is none.
std::vector<QImage> ViewPictures(TLoopsmithPage& page);

// Writes the picture of page after AnalyseRecord gave report; the German reason when it
// cannot be written, else empty. Needs no display: without a running application it uses the
// offscreen platform.
std::string PlotViews(TTextPage& page, const TRecordReport& report, const TAnalyseOptions& options,
                      const std::string& file);

} // namespace loopsmith::cli
