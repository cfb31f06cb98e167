// The process model as states: an integrator, or a chain of equal first-order lags (which
// stays well conditioned where the expanded polynomial (1 + T·s)^n would not), a second lag
// ending it; driven by the process input, the output the last state. Without the dead time.
#pragma once

#include "analysis/kernel/ZXMatrix.h"
#include "closedloop/ClosedLoopModel.h"

namespace loopsmith {

struct TProcessStates {
    int n = 0;
    zx::TMatrix A{};
    zx::TVector B{}; // the process input
    zx::TVector C{}; // the output
};

TProcessStates ProcessStates(const TProcessModel& process);

} // namespace loopsmith
