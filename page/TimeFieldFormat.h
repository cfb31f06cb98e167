// The digits of a time field: the window's time fields show "%8.3g", which on a long record
// cannot tell neighbouring samples apart (14237 s shows as 1.42E4 and reads back as 14200).
// Where the field's format cannot resolve one sample step at a time, the time is shown with
// as many significant digits as that step needs, and read back from that text.
#pragma once

#include "signals/ZXList.h"

#include <string>
#include <string_view>

namespace loopsmith {

// The format in which a field of format shows time on a record sampled step apart there:
// format itself where its precision resolves step (a "%W.Pg" whose last digit at time is at
// most step), else the same conversion with the precision that does, at most 9 digits (what
// a single-precision time holds). Formats other than "%…g" are kept.
std::string TimeFieldFormat(std::string_view format, long double time, long double step);

// The sample step of times around time: the distance of the two samples about it, the first
// or last step outside the record; 0 for fewer than two samples.
long double SampleStepAt(const zx::TSingleList& times, long double time);

} // namespace loopsmith
