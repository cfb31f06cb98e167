#include "analysis/CriticalPeriod.h"

namespace loopsmith {

namespace {

// The first peak at index from … last, or −1.
int NextPeak(const zx::TSingleList& y, int from, int last) {
    for (int i = from; i <= last; ++i) {
        const long double here = SampleAt(y, i);
        if (SampleAt(y, i - 1) < here && SampleAt(y, i + 1) < here) return i;
    }
    return -1;
}

} // namespace

TCriticalPeriodResult DetermineCriticalPeriod(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    if (n < MinAnalysisSamples) return {};
    // Samples 1 … N−3 only: a peak at N−2 is not counted.
    const int last = n - 3;
    const int first = NextPeak(outNorm, 1, last);
    if (first < 0) return {};
    const int second = NextPeak(outNorm, first + 1, last);
    if (second < 0) return {};
    const float ta = timeNorm.Value(first);
    const float tb = timeNorm.Value(second);
    return {true, ta, tb, static_cast<long double>(tb) - static_cast<long double>(ta)};
}

} // namespace loopsmith
