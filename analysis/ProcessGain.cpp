#include "analysis/ProcessGain.h"

#include "common/ZXFault.h"

namespace loopsmith {

namespace {

TProcessGainResult SelfRegulatingGain(long double uInf, const zx::TSingleList& outNorm) {
    // Both end values are kept as singles between the steps.
    const long double yInf = SingleOf(EndValue(outNorm));
    TProcessGainResult result;
    result.KS = zx::Div(yInf, uInf);
    result.In = uInf;
    result.Out = yInf;
    return result;
}

TProcessGainResult IntegratingGain(const zx::TSingleList& timeNorm, long double uInf, const zx::TSingleList& outNorm) {
    const int n = timeNorm.Count();
    const long double slope = zx::Div(SampleAt(outNorm, n - 1) - SampleAt(outNorm, n - 2),
                                      SampleAt(timeNorm, n - 1) - SampleAt(timeNorm, n - 2));
    TProcessGainResult result;
    result.KIS = zx::Div(slope, uInf);
    result.In = uInf;
    return result;
}

} // namespace

TProcessGainResult DetermineProcessGain(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                        const zx::TSingleList& outNorm, TProcessType type,
                                        std::optional<long double> stepSize) {
    TProcessGainResult result;
    result.Code = RecordRefusal(timeNorm, outNorm);
    if (result.Code != AnalysisOk) return result;
    if (type != TProcessType::Unknown) {
        // Kept as a single between the steps, as the end value was.
        const long double uInf = stepSize ? *stepSize : SingleOf(EndValue(inNorm));
        // y∞/0 once gave KS = 99999 and every rule built on it.
        if (uInf == 0.0L)
            result.Code = AnalysisNoInputStep;
        else if (type == TProcessType::SelfRegulating)
            result = SelfRegulatingGain(uInf, outNorm);
        else
            result = IntegratingGain(timeNorm, uInf, outNorm);
    } else {
        result.Code = AnalysisUnsuitableType;
    }
    result.Type = type;
    result.UpdatesEnabledStates = true;
    result.States = GainFieldStates(type);
    return result;
}

std::optional<long double> GainFromEndValues(long double outValue, long double inValue) {
    try {
        return zx::Div(outValue, inValue);
    } catch (const zx::EMathError&) { return std::nullopt; }
}

} // namespace loopsmith
