// Sample-by-sample run of the host model.
//
// The process runs in deviations from the operating point, discretised exactly for an
// input held over each internal step (zero-order hold through the matrix exponential):
// in the open loop the host's input is constant between samples, so one internal step per
// sample reproduces the continuous response at the sample times without any error.
// A P controller in the loop would, updated only once per sample, add an effective lag of
// half a step and push a loop at its critical gain into slowly growing oscillation. It
// therefore acts SubstepsInLoop times per sample: the extra lag shrinks to h/100, so the
// amplitude of a loop at the critical gain of 1/(1+s)^3 drifts by well under 0.1 % per
// period at h = 0.01.
//
// The dead time is a delay line of whole internal steps. A dead time that is not a
// multiple of the internal step is rounded to the nearest multiple (EffectiveDeadTime
// reports it); so are the step time and the times of the enable schedule to their
// nearest internal step or sample.
#include "simhost/ProcessRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace simhost {
namespace {

std::size_t RoundedIndex(long double time, long double step, std::size_t limit) {
    const long double index = std::round(time / step);
    return index >= static_cast<long double>(limit) ? limit : static_cast<std::size_t>(index);
}

bool Recordable(long double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<long double>(std::numeric_limits<float>::max());
}

std::string TimeText(long double time) {
    std::ostringstream text;
    text.precision(6);
    text << time;
    return text.str();
}

} // namespace

TProcessRun::TProcessRun(const THostModel& model)
    : FModel(model), FSubsteps(model.ControllerGain ? SubstepsInLoop : 1),
      FInternalStep(model.StepSize / (model.ControllerGain ? SubstepsInLoop : 1)),
      FSampleCount(simhost::SampleCount(model)) {
    const char* const notComputable = "Die Strecke lässt sich mit dieser Schrittweite nicht berechnen: "
                                      "ihre Koeffizienten führen aus dem Zahlenbereich.";
    try {
        FProcess = DiscretiseZeroOrderHold(ToControllableCanonical(model.Process), FInternalStep);
    } catch (const std::logic_error&) { throw EHostSimulation(notComputable); }
    auto finite = [](long double v) { return std::isfinite(v); };
    if (!std::all_of(FProcess.Ad.begin(), FProcess.Ad.end(), finite) ||
        !std::all_of(FProcess.Bd.begin(), FProcess.Bd.end(), finite) ||
        !std::all_of(FProcess.C.begin(), FProcess.C.end(), finite) || !std::isfinite(FProcess.D))
        throw EHostSimulation(notComputable);

    const std::size_t internalSteps = FSampleCount * static_cast<std::size_t>(FSubsteps);
    FStepIndex = RoundedIndex(model.StepTime, FInternalStep, internalSteps);
    const std::size_t delay = RoundedIndex(model.DeadTime, FInternalStep, MaxDelaySteps + 1);
    if (delay > MaxDelaySteps)
        throw EHostSimulation("Die Totzeit ist für diese Schrittweite zu lang: höchstens " +
                              std::to_string(MaxDelaySteps) + " Rechenschritte passen in die Verzögerung.");
    FDelayLine.assign(delay, 0.0L);
    for (const TEnableEntry& entry : model.EnableSchedule)
        FEnableIndices.push_back(RoundedIndex(entry.Time, model.StepSize, FSampleCount));
    FState.assign(static_cast<std::size_t>(FProcess.Order), 0.0L);
    FScratch.assign(FState.size(), 0.0L);
}

long double TProcessRun::EffectiveDeadTime() const {
    return static_cast<long double>(FDelayLine.size()) * FInternalStep;
}

long double TProcessRun::EnableAt(std::size_t sample) const {
    if (FModel.EnableSchedule.empty()) return EnableWithoutSchedule;
    const auto after = std::upper_bound(FEnableIndices.begin(), FEnableIndices.end(), sample);
    if (after == FEnableIndices.begin()) return 0.0L;
    return FModel.EnableSchedule[static_cast<std::size_t>(after - FEnableIndices.begin()) - 1].Value;
}

long double TProcessRun::StateOutput() const {
    long double y = 0.0L;
    for (std::size_t i = 0; i < FState.size(); ++i) y += FProcess.C[i] * FState[i];
    return y;
}

void TProcessRun::Evaluate(long double& input, long double& delayedInput) const {
    const long double step = FInternal >= FStepIndex ? FModel.StepHeight : 0.0L;
    const bool delayed = !FDelayLine.empty();
    if (delayed) delayedInput = FDelayLine[FDelayPos];
    if (!FModel.ControllerGain) {
        input = step;
    } else if (delayed) {
        input = *FModel.ControllerGain * (step - StateOutput() - FProcess.D * delayedInput);
    } else {
        // u = Kp (w - C x - D u), solved for u; the parser refuses 1 + Kp D = 0.
        const long double kp = *FModel.ControllerGain;
        input = kp * (step - StateOutput()) / (1.0L + kp * FProcess.D);
    }
    if (!delayed) delayedInput = input;
}

void TProcessRun::Advance(long double input, long double delayedInput) {
    if (!FDelayLine.empty()) {
        FDelayLine[FDelayPos] = input;
        FDelayPos = (FDelayPos + 1) % FDelayLine.size();
    }
    const std::size_t n = FState.size();
    for (std::size_t i = 0; i < n; ++i) {
        long double sum = FProcess.Bd[i] * delayedInput;
        for (std::size_t j = 0; j < n; ++j) sum += FProcess.Ad[i * n + j] * FState[j];
        FScratch[i] = sum;
    }
    FState.swap(FScratch);
    ++FInternal;
}

bool TProcessRun::Next(THostSample& sample) {
    if (FSample >= FSampleCount) return false;
    long double input = 0.0L;
    long double delayedInput = 0.0L;
    Evaluate(input, delayedInput);
    sample.Time = static_cast<long double>(FSample) * FModel.StepSize;
    sample.ProcessInput = FModel.InputOperatingPoint + input;
    sample.ProcessOutput = FModel.OutputOperatingPoint + StateOutput() + FProcess.D * delayedInput;
    sample.Enable = EnableAt(FSample);
    if (!Recordable(sample.ProcessInput) || !Recordable(sample.ProcessOutput))
        throw EHostSimulation("Die Simulation bricht bei t = " + TimeText(sample.Time) +
                              " ab: die Werte wachsen über den Bereich, den der Block aufzeichnen kann. "
                              "Die Strecke oder der Regelkreis ist instabil.");
    ++FSample;
    if (FSample < FSampleCount) {
        Advance(input, delayedInput);
        for (int j = 1; j < FSubsteps; ++j) {
            Evaluate(input, delayedInput);
            Advance(input, delayedInput);
        }
    }
    return true;
}

} // namespace simhost
