// The normalised signal set: the recorded samples inside a time window, shifted by the
// window start and by the operating point of each signal.
#pragma once

#include "signals/ZXList.h"

#include <optional>

namespace zx {

// The four parameters as the window's fields show them (and so as they are read back).
struct TNormalisation {
    long double TStart = 0.0L;
    long double TEnd = 0.0L;
    long double InOffset = 0.0L;
    long double OutOffset = 0.0L;
    // A step found downwards, or a process whose output falls where its input rises, is
    // analysed mirrored at the operating point: the differences then change their sign.
    bool MirrorInput = false;
    bool MirrorOutput = false;
};

// Rebuilds the normalised lists from the recorded ones: every sample with
// TStart <= t <= TEnd, as t − TStart, u − InOffset and y − OutOffset, each difference formed
// in extended precision and stored in single. A window with TStart > TEnd or without any
// recorded time gives empty lists.
void NormaliseSignals(const TSingleList& time, const TSingleList& in, const TSingleList& out,
                      const TNormalisation& parameters, TSingleList& timeNorm, TSingleList& inNorm,
                      TSingleList& outNorm);

// dividend / divisor, or none where the division faults (divisor zero, or 0/0): a ratio
// without meaning, which a readout shows as "–".
std::optional<long double> QuotientOrNone(long double dividend, long double divisor);

} // namespace zx
