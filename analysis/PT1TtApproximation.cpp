#include "analysis/PT1TtApproximation.h"

#include "analysis/LoopsmithPT1TtApp.h"
#include "analysis/SampleSpacing.h"
#include "common/ZXFault.h"

#include <algorithm>

namespace loopsmith {

namespace {

void Assign(zx::TSingleList& list, const std::vector<float>& samples) {
    list.Clear();
    list.Reserve(static_cast<int>(samples.size()));
    for (float v : samples) list.Add(v);
}

std::vector<float> SamplesOf(const zx::TSingleList& list) {
    const auto samples = list.Samples();
    return {samples.begin(), samples.end()};
}

// The fit integrates and simulates at one sampling step. An uneven record is therefore
// fitted on count samples interpolated linearly onto the even grid from its first to its
// last time, the number of samples an even record of its length would give.
void AddEvenlyResampled(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm, const zx::TSingleList& outNorm,
                        int count, TIdentification& identification) {
    const int n = timeNorm.Count();
    if (inNorm.Count() < n || outNorm.Count() < n) throw zx::EListError(std::min(inNorm.Count(), outNorm.Count()));
    const long double first = timeNorm.Value(0);
    const long double step = zx::Div(static_cast<long double>(timeNorm.Value(n - 1)) - first, count - 1);
    int k = 0;
    for (int j = 0; j < count; ++j) {
        const long double t = j == count - 1 ? timeNorm.Value(n - 1) : first + j * step;
        while (k < n - 2 && timeNorm.Value(k + 1) <= t) ++k;
        const long double t0 = timeNorm.Value(k);
        const long double t1 = timeNorm.Value(k + 1);
        const long double share = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0L, 1.0L) : 1.0L;
        const auto between = [&](const zx::TSingleList& list) {
            const long double a = list.Value(k);
            return static_cast<float>(a + share * (static_cast<long double>(list.Value(k + 1)) - a));
        };
        identification.FitTimes.Add(static_cast<float>(t));
        identification.FitInputs.Add(between(inNorm));
        identification.FitOutputs.Add(between(outNorm));
    }
}

} // namespace

void PT1TtApproximationResult::ApplyCurve(zx::TSingleList& times, zx::TSingleList& outputs) const {
    if (!CurveReplaced) return;
    Assign(times, ApproxTimes);
    Assign(outputs, ApproxOutputs);
}

int PT1TtThinningStep(int sampleCount) {
    if (sampleCount < 1000) return 1;
    if (sampleCount < 10000) return 10;
    return 100;
}

long double PT1TtTimeConstant(const zx::TVector& denominator) {
    try {
        return zx::Div(denominator[1], denominator[0]);
    } catch (const zx::EMathError&) { return PT1TtFaultTimeConstant; }
}

std::string PT1TtProgressText(int i, int count) {
    return std::to_string(i) + "/" + std::to_string(count);
}

PT1TtApproximationResult DeterminePT1TtApproximation(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                                     const zx::TSingleList& outNorm, const PT1TtProgress& progress) {
    PT1TtApproximationResult result;
    const int sampleCount = timeNorm.Count();
    // The sampling step needs two samples; fewer are refused like any failed fit.
    if (sampleCount < 2) return result;

    TIdentification identification;
    identification.OnProgress = progress;
    identification.Reset();
    const int step = PT1TtThinningStep(sampleCount);
    const int fitCount = (sampleCount - 1) / step + 1;
    identification.FitTimes.Reserve(fitCount);
    identification.FitInputs.Reserve(fitCount);
    identification.FitOutputs.Reserve(fitCount);
    const auto times = timeNorm.Samples();
    const auto inputs = inNorm.Samples();
    const auto outputs = outNorm.Samples();
    if (IsEvenlySampled(timeNorm)) {
        for (int k = 0; k <= sampleCount - 1; k += step) {
            // The lists are index-aligned; a shorter one fails as its Value would.
            if (k >= inNorm.Count() || k >= outNorm.Count()) throw zx::EListError(k);
            identification.FitTimes.Add(times[k]);
            identification.FitInputs.Add(inputs[k]);
            identification.FitOutputs.Add(outputs[k]);
        }
    } else {
        AddEvenlyResampled(timeNorm, inNorm, outNorm, fitCount, identification);
    }
    identification.NumOrder = 0;
    identification.DenOrder = 1;
    identification.DeadTimeMin = 0.0L;
    identification.DeadTimeMax = 0.5L * timeNorm.Maximum();
    identification.DeadTimeSteps = PT1TtDeadTimeCandidates;

    bool ok = identification.Identify();
    long double Tt = 0.0L;
    long double T1 = 0.0L;
    if (ok) {
        Tt = identification.DeadTime;
        T1 = PT1TtTimeConstant(identification.Denominator);
        result.CurveReplaced = true;
        result.ApproxTimes = SamplesOf(identification.ModelTimes);
        result.ApproxOutputs = SamplesOf(identification.ModelOutputs);
    }
    ok = ok && T1 > 0.0L && Tt >= -0.001L;
    result.Ok = ok;
    if (ok) {
        result.Tt = Tt;
        result.T1 = T1;
        result.FirstOutput = outNorm.Value(0);
        result.LastOutput = outNorm.Value(sampleCount - 1);
    }
    return result;
}

} // namespace loopsmith
