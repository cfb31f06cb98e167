#include "analysis/SumTimeConstant.h"

#include "analysis/SampleSpacing.h"
#include "common/ZXFault.h"

namespace loopsmith {

TSumTimeResult DetermineSumTime(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm, TProcessType type) {
    if (const int refusal = RecordRefusal(timeNorm, outNorm); refusal != AnalysisOk) return {refusal};
    const int n = timeNorm.Count();
    if (type != TProcessType::SelfRegulating) return {AnalysisUnsuitableType};

    const long double yInf = SingleOf(EndValue(outNorm));
    // An even record takes its last step for every rectangle, an uneven one each sample's own.
    const bool even = IsEvenlySampled(timeNorm);
    const long double dt = StepBefore(timeNorm, n - 1);
    float area = 0.0f;
    // Sample 0 is left out: it is the resting value before the step.
    for (int i = 1; i < n; ++i)
        area = SingleOf(static_cast<long double>(area) +
                        (yInf - SampleAt(outNorm, i)) * (even ? dt : StepBefore(timeNorm, i)));
    return {AnalysisOk, SingleOf(zx::Div(area, yInf - SampleAt(outNorm, 0)))};
}

} // namespace loopsmith
