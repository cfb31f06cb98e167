// Driving the blocks through one run.
#include "simhost/SimulationRun.h"

#include "simhost/ProcessRun.h"

namespace simhost {

TRunSummary RunSimulation(const THostModel& model, const std::vector<TBlockInstance*>& blocks) {
    TProcessRun run(model);
    TRunSummary summary;
    summary.EffectiveDeadTime = run.EffectiveDeadTime();
    THostSample sample;
    try {
        while (run.Next(sample)) {
            const TInputVector inputs = EncodeInputVector(sample.ProcessInput, sample.ProcessOutput, sample.Enable);
            for (TBlockInstance* block : blocks) {
                if (summary.Samples == 0)
                    block->InitSimulation(model.StepSize, inputs);
                else
                    block->Simulate(sample.Time, model.StepSize, inputs);
            }
            ++summary.Samples;
        }
    } catch (const EHostSimulation&) {
        if (summary.Samples > 0)
            for (TBlockInstance* block : blocks) block->EndSimulation();
        throw;
    }
    for (TBlockInstance* block : blocks) block->EndSimulation();
    return summary;
}

} // namespace simhost
