// A host simulation run: the model's samples fed to every block at once, in the
// recording order InitSimulationDLL2, SimulateDLL2 per further step, EndSimulationDLL2.
#pragma once

#include "simhost/BlockInstance.h"
#include "simhost/HostModel.h"

#include <cstddef>
#include <vector>

namespace simhost {

struct TRunSummary {
    std::size_t Samples = 0;
    long double EffectiveDeadTime = 0.0L;
};

// Throws EHostSimulation with a German text when the model cannot run or leaves the
// recordable range; a run that had begun is ended in every block first.
TRunSummary RunSimulation(const THostModel& model, const std::vector<TBlockInstance*>& blocks);

} // namespace simhost
