#include "analysis/AnalysisCommon.h"

#include "common/ZXFault.h"

#include <cmath>

namespace loopsmith {

int RecordRefusal(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    if (n < MinAnalysisSamples) return AnalysisTooFewValues;
    if (SampleAt(outNorm, n - 1) < 0.0L) return AnalysisNegativeGain;
    return AnalysisOk;
}

long double EndValue(const zx::TSingleList& list) {
    const int n = list.Count();
    const long double sum = SampleAt(list, n - 1) + SampleAt(list, n - 2) + SampleAt(list, n - 3);
    return zx::Checked(sum * (1.0L / 3.0L));
}

void RaiseSingleOverflow(long double value) {
    // NaN is an invalid operation and infinity an overflow, as Checked raises them.
    zx::Checked(value);
    throw zx::EOverflow();
}

} // namespace loopsmith
