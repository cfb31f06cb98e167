#include "analysis/ProcessGain.h"

#include "common/ZXFault.h"

namespace loopsmith {

namespace {

TProcessGainResult SelfRegulatingGain(const zx::TSingleList& inNorm, const zx::TSingleList& outNorm) {
    // Both end values are kept as singles between the steps.
    const long double uInf = SingleOf(EndValue(inNorm));
    const long double yInf = SingleOf(EndValue(outNorm));
    TProcessGainResult result;
    result.KS = GainFromEndValues(yInf, uInf).value_or(GainFaultValue);
    result.In = uInf;
    result.Out = yInf;
    return result;
}

TProcessGainResult IntegratingGain(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                   const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    const long double uInf = SingleOf(EndValue(inNorm));
    const long double slope = zx::Div(SampleAt(outNorm, n - 1) - SampleAt(outNorm, n - 2),
                                      SampleAt(timeNorm, n - 1) - SampleAt(timeNorm, n - 2));
    TProcessGainResult result;
    result.KIS = zx::Div(slope, uInf);
    result.In = uInf;
    return result;
}

} // namespace

TProcessGainResult DetermineProcessGain(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                        const zx::TSingleList& outNorm, TProcessType type) {
    TProcessGainResult result;
    result.Code = RecordRefusal(timeNorm, outNorm);
    if (result.Code != AnalysisOk) return result;
    if (type == TProcessType::SelfRegulating)
        result = SelfRegulatingGain(inNorm, outNorm);
    else if (type == TProcessType::Integrating)
        result = IntegratingGain(timeNorm, inNorm, outNorm);
    else
        result.Code = AnalysisUnsuitableType;
    result.Type = type;
    result.UpdatesEnabledStates = true;
    result.States = GainFieldStates(type);
    return result;
}

std::optional<long double> GainFromEndValues(long double outValue, long double inValue) {
    try {
        return zx::Div(outValue, inValue);
    } catch (const zx::EMathError&) {
        return std::nullopt;
    }
}

} // namespace loopsmith
