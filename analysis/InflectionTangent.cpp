#include "analysis/InflectionTangent.h"

#include "analysis/AnalysisFields.h"
#include "analysis/SampleSpacing.h"
#include "common/ZXFault.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace loopsmith {

namespace {

struct TSteepestPoint {
    int Index = 0;
    long double Slope = -1.0L;
};

// even: the first step dt serves every sample; otherwise the slopes use the samples' times.
TSteepestPoint FindSteepestPoint(const zx::TSingleList& t, const zx::TSingleList& y, int n, bool even, long double dt) {
    TSteepestPoint steepest;
    const long double denominator = 12.0L * dt;
    // On an even record the slopes share one denominator. A difference smaller than the
    // steepest one's by more than a few units of extended precision gives a quotient that
    // is smaller after its rounding as well (and finite): it is passed over without the
    // division, which was most of the loop's time. Every other difference is divided as
    // before, so the point found and every fault raised stay the same.
    constexpr long double Closer = 1.0L - 0x1p-60L;
    long double steepestDifference = -1.0L;
    // Where every sample is a number, none of the checked reads can raise: the samples are
    // read straight from the list.
    const std::span<const float> samples = y.Samples();
    const bool allFinite = n >= 0 && samples.size() >= static_cast<std::size_t>(n) &&
                           std::all_of(samples.begin(), samples.begin() + n, [](float v) { return std::isfinite(v); });
    const auto at = [&](int index) {
        return allFinite ? static_cast<long double>(samples[static_cast<std::size_t>(index)]) : SampleAt(y, index);
    };
    for (int w = 2; w <= n - 3; ++w) {
        long double slope;
        if (even) {
            const long double difference = std::fabs(at(w - 2) - 8.0L * at(w - 1) + 8.0L * at(w + 1) - at(w + 2));
            if (difference < steepestDifference * Closer) continue;
            slope = std::fabs(zx::Div(difference, denominator));
            if (slope >= steepest.Slope) steepestDifference = difference;
        } else {
            slope = std::fabs(FivePointSlope(t, y, w));
        }
        if (slope >= steepest.Slope) steepest = {w, slope};
    }
    if (steepest.Slope == 0.0L) steepest.Slope = TangentFloor;
    return steepest;
}

} // namespace

TInflectionTangentResult DetermineInflectionTangent(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm,
                                                    TProcessType type) {
    TInflectionTangentResult result;
    result.Type = type;
    if (type == TProcessType::Unknown) {
        result.Code = AnalysisUnsuitableType;
        return result;
    }
    result.Code = RecordRefusal(timeNorm, outNorm);
    if (result.Code != AnalysisOk) return result;
    const int n = timeNorm.Count();
    const long double yLast = SampleAt(outNorm, n - 1);

    const bool even = IsEvenlySampled(timeNorm);
    const long double dt = StepBefore(timeNorm, 1);
    const TSteepestPoint steepest = FindSteepestPoint(timeNorm, outNorm, n, even, dt);
    // The time counts from the first sample, on an even record with the first step like the
    // slope.
    const long double tw = even ? steepest.Index * dt : SampleAt(timeNorm, steepest.Index) - SampleAt(timeNorm, 0);
    const long double yw = SampleAt(outNorm, steepest.Index);
    if (type == TProcessType::SelfRegulating) {
        result.Tu = tw - std::fabs(zx::Div(yw, steepest.Slope));
        if (result.Tu < 0.0L) result.Tu = TangentFloor;
        result.Tg = std::fabs(zx::Div(EndValue(outNorm), steepest.Slope));
        result.TgWritten = true;
    } else {
        const long double endSlope = zx::Div(yLast - SampleAt(outNorm, n - 2), even ? dt : StepBefore(timeNorm, n - 1));
        result.Tu = tw - std::fabs(zx::Div(yw, endSlope));
    }
    result.InflectionIndex = steepest.Index;
    result.Slope = steepest.Slope;
    result.TgEnabled = TgEditEnabled(type);
    result.FirstOutput = outNorm.Value(0);
    result.LastOutput = outNorm.Value(n - 1);
    result.LargestTime = timeNorm.Maximum();
    return result;
}

TTangentMarkers TInflectionTangentResult::Markers(long double tuShown, long double tgShown) const {
    const long double end = Type == TProcessType::SelfRegulating ? tuShown + tgShown : LargestTime;
    return {SingleOf(tuShown), FirstOutput, SingleOf(end), LastOutput};
}

} // namespace loopsmith
