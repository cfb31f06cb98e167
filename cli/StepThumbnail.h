// A small picture of a record's step response for a table row: the normalised output (and
// the input, scaled to the same height) as SVG polylines, thinned to one point per pixel
// column's extremes so that a spike stays visible.
#pragma once

#include "signals/ZXList.h"

#include <string>

namespace loopsmith::cli {

// A complete SVG document of width × height pixels; an empty record draws an empty frame.
std::string StepThumbnailSvg(const zx::TSingleList& time, const zx::TSingleList& input, const zx::TSingleList& output,
                             int width = 160, int height = 48);

} // namespace loopsmith::cli
