// A time readout of the signal pages (a cursor or a marker time) with the digits that one
// sample step of its record needs there, as the page shows its window's times.
#pragma once

#include "signals/ZXList.h"

namespace zx {
class TRealEdit;
}

namespace loopsmith {

// Shows time in edit as SetValue does, with more significant digits where the edit's format
// cannot resolve the sample step of times at that time (TimeFieldFormat.h).
void ShowTimeReadout(zx::TRealEdit* edit, long double time, const zx::TSingleList& times);

} // namespace loopsmith
