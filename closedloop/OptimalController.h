// The best controller under a robustness bound: the PI or PID in this block's form (the
// derivative filter N fixed) that rejects a load disturbance best, that is with the largest
// integral gain KI = KR/TN (for a unit disturbance step at the process input the integral of
// the error is 1/KI), subject to Ms ≤ Ms_max and, for the PID, TV ≤ TN (without it a bound on
// the gain drives the optimum to a lead-lag with TV far beyond TN, which no rule and no user
// would call a PID) and KR·(1 + N) ≤ a bound on the controller's high-frequency gain where
// the user sets one. This is the MIGO problem of
// Åström, Panagopoulos and Hägglund ("Design of PI controllers based on non-convex
// optimization", Automatica 34, 1998), solved here for the block's own PID form.
//
// How it is solved: for a fixed TV the controller is C = KR·(1 + D(s)) + KI/s with
// D = TV·s/(1 + TV·s/N), affine in (KR, KI). At each frequency the bound |1 + L(jω)| ≥ 1/Ms_max
// then forbids an ellipse of the (KR, KI) plane, so for each KR the largest admissible KI is
// the smallest lower end, over a dense frequency grid, of the forbidden KI intervals (a root
// of a quadratic); the admissible region taken is the one that holds the origin, so that the
// Nyquist curve never crosses −1 on the way there and the loop is stable. KI(KR) is searched
// by a scan and golden sections, and for the PID the same over log TV around it. The result
// is then checked with the margins of the closed-loop check and, where their finer search
// finds Ms a little above the bound, KI is lowered until it is not.
#pragma once

#include "closedloop/ClosedLoopModel.h"

#include <optional>
#include <string>

namespace loopsmith {

inline constexpr double DefaultMsMax = 1.4;
inline constexpr double LowestMsMax = 1.2;
inline constexpr double HighestMsMax = 2.0;

struct TOptimumChoices {
    double MsMax = DefaultMsMax;
    // The bound on KR·(1 + N) of the PID; none by default.
    std::optional<double> HighFrequencyGain;
    double N = DefaultDerivativeFilter;
};

struct TOptimalController {
    // Empty when an optimum was found; otherwise why not (German).
    std::string Reason;
    TController Controller;
    double Ms = 0.0;                      // as the margins of the closed-loop check find it
    double IntegralGain = 0.0;            // KR/TN
    bool HighFrequencyGainActive = false; // the PID's KR sits at the bound on KR·(1 + N)
    bool Found() const { return Reason.empty(); }
};

// The optimum PI (controller ctPI) or PID (ctPID) for the model. A model the bound does not
// limit (no dead time and no lag beyond the first, where any gain keeps Ms small) has no
// optimum and says so; so does a bound outside 1.2 … 2.0.
TOptimalController OptimalController(const TProcessModel& process, TControllerType controller,
                                     const TOptimumChoices& choices = {});

// "Optimum (Ms ≤ 1.4)".
std::string OptimumCaption(double msMax);

} // namespace loopsmith
