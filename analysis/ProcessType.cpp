#include "analysis/ProcessType.h"

#include "analysis/SampleSpacing.h"
#include "common/ZXFault.h"

#include <algorithm>
#include <cmath>

namespace loopsmith {

namespace {

// A settled record changes by at most this fraction of its end in the last step.
constexpr long double SettledRelativeChange = 0.001L;
// An integrating record's last increment exceeds the one before by less than this fraction.
constexpr long double RampIncrementGrowth = 0.01L;

// The increments of an uneven record are scaled to its mean step, so that they compare as
// slopes do.
class TIncrements {
public:
    TIncrements(const zx::TSingleList& t, const zx::TSingleList& y)
        : FTime(t), FOutput(y), FEven(IsEvenlySampled(t)), FMeanStep(FEven ? 0.0L : MeanStep(t)) {}

    long double operator()(int index) const {
        const long double increment = zx::Checked(SampleAt(FOutput, index) - SampleAt(FOutput, index - 1));
        return FEven ? increment : zx::Checked(increment * zx::Div(FMeanStep, StepBefore(FTime, index)));
    }

private:
    const zx::TSingleList& FTime;
    const zx::TSingleList& FOutput;
    bool FEven;
    long double FMeanStep;
};

TProcessType DecideType(const zx::TSingleList& t, const zx::TSingleList& y, int n) {
    const TIncrements Increment(t, y);
    const long double last = Increment(n - 1);
    const long double d1 = std::fabs(last);
    const long double dm = std::fabs(Increment(n / 2));
    // The relative change is formed only for a last step no larger than the middle one, so
    // a flat record ending at 0 faults here (0/0).
    if (d1 <= dm && std::fabs(zx::Div(last, SampleAt(y, n - 1))) <= SettledRelativeChange)
        return TProcessType::SelfRegulating;
    const long double d2 = std::fabs(Increment(n - 2));
    // Signed on purpose: a shrinking last increment always counts as a ramp.
    const long double q = zx::Div(d1 - d2, std::max(d1, 1.0e-10L));
    if (q < RampIncrementGrowth) return TProcessType::Integrating;
    return TProcessType::Unknown;
}

} // namespace

TProcessTypeResult DetectProcessType(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    if (n < MinAnalysisSamples) return {AnalysisTooFewValues, TProcessType::Unknown};
    // A NaN end passes this test and faults in the decision, which reports it as a
    // numeric error.
    if (outNorm.Value(n - 1) < 0.0f) return {AnalysisNegativeGain, TProcessType::Unknown};
    try {
        const TProcessType type = DecideType(timeNorm, outNorm, n);
        return {type == TProcessType::Unknown ? AnalysisUnsuitableType : AnalysisOk, type};
    } catch (const zx::EMathError&) { return {AnalysisNumericError, TProcessType::Unknown}; }
}

} // namespace loopsmith
