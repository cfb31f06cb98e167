// One run of the host model, sample by sample: the values of the block's three inputs at
// 0, h, 2h, ... as the host passes them to the block.
#pragma once

#include "simhost/HostModel.h"
#include "simhost/ZeroOrderHold.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace simhost {

// A run that cannot start or continue, with the German text the host shows.
class EHostSimulation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct THostSample {
    long double Time = 0.0L;
    long double ProcessInput = 0.0L;  // input 1
    long double ProcessOutput = 0.0L; // input 2
    long double Enable = 0.0L;        // input 3
};

class TProcessRun {
public:
    // The loop's controller acts this many times per host step (see ProcessRun.cpp).
    static constexpr int SubstepsInLoop = 50;
    // Longest dead time the delay line may hold, in internal steps.
    static constexpr std::size_t MaxDelaySteps = 10'000'000;

    explicit TProcessRun(const THostModel& model);

    std::size_t SampleCount() const { return FSampleCount; }
    int SubstepsPerStep() const { return FSubsteps; }
    // The dead time the run applies: the model's, rounded to whole internal steps.
    long double EffectiveDeadTime() const;

    // The next sample, in order from time 0; false after the last. Throws EHostSimulation
    // when a value leaves the single-precision range in which the block records it.
    bool Next(THostSample& sample);

private:
    long double EnableAt(std::size_t sample) const;
    long double StateOutput() const;
    // Process input deviation (controller or signal) and the delayed one the process sees.
    void Evaluate(long double& input, long double& delayedInput) const;
    void Advance(long double input, long double delayedInput);

    THostModel FModel;
    TDiscreteProcess FProcess;
    int FSubsteps = 1;
    long double FInternalStep = 0.0L;
    std::size_t FSampleCount = 0;
    std::size_t FStepIndex = 0;              // internal index at which the step takes effect
    std::vector<std::size_t> FEnableIndices; // sample index of each schedule entry

    std::size_t FSample = 0;   // next sample to emit
    std::size_t FInternal = 0; // current internal instant
    std::vector<long double> FState;
    std::vector<long double> FScratch;
    std::vector<long double> FDelayLine; // ring buffer of past input deviations
    std::size_t FDelayPos = 0;
};

} // namespace simhost
