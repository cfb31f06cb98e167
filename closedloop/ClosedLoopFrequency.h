// Stability and robustness of the loop from the open-loop frequency response
// L(jω) = C(jω)·G(jω)·e^(−jω·Tt), the dead time taken exactly.
//
// Definitions:
// - Gain margin: the factor on KR at which the Nyquist curve reaches −1, 1/|L(jω180)| at a
//   frequency where the phase of L is −180° (or −180° − k·360°); the smallest over all such
//   frequencies. Absent when the phase never gets there (the margin is unbounded).
// - Phase margin: 180° + arg L(jωc) at a frequency where |L(jωc)| = 1, wrapped into
//   (−180°, 180°] as usual; the smallest over all such frequencies. Absent when |L| never
//   crosses 1. Stability is not read from it but from the Nyquist count, which follows the
//   phase continuously from low frequencies.
// - Delay margin: the additional dead time that makes the loop unstable, the phase margin
//   (in radians, the phase followed continuously) / ωc, the smallest over all crossovers;
//   negative for an unstable loop.
// - Maximum sensitivity Ms: the maximum of |1/(1 + L(jω))| over all frequencies, at least 1
//   since L vanishes at high frequencies; its inverse is the shortest distance of the Nyquist
//   curve from −1.
// Frequencies are searched on a dense logarithmic grid, finer where the dead time turns the
// phase fast, and each crossing is refined by bisection. The grid holds at most
// FrequencyGridLimit points; where |L| has not fallen below 1 % by then (a dead time long
// against the loop's fastest time, with a large gain) the margins, Ms and the Nyquist count
// cannot be found soundly, and Unsound says why.
#pragma once

#include "closedloop/ClosedLoopModel.h"

#include <cstddef>
#include <optional>
#include <string>

namespace loopsmith {

inline constexpr std::size_t FrequencyGridLimit = 1000000;

struct TLoopMargins {
    // Why the figures below could not be determined (German), empty when they could.
    std::string Unsound;
    // Number of closed-loop poles in the right half-plane by the Nyquist criterion (the open
    // loop has no poles there; those at s = 0 are passed on the right).
    int UnstablePoles = 0;
    // Only a sound count tells stability.
    bool Stable() const { return UnstablePoles == 0 && Unsound.empty(); }
    std::optional<double> GainMargin;     // a factor
    std::optional<double> PhaseCrossover; // ω180 of the gain margin, rad/s
    std::optional<double> PhaseMarginDeg;
    std::optional<double> GainCrossover; // ωc of the phase margin, rad/s
    std::optional<double> DelayMargin;
    double Ms = 1.0;
    // The highest frequency where |L| crosses 1, rad/s, 0 without one: the loop's speed,
    // which the simulation step must resolve.
    double FastestCrossover = 0.0;
};

// L(jω) and its phase, continuous in ω.
std::complex<double> OpenLoopResponse(const TProcessModel& process, const TController& controller, double omega);
double OpenLoopPhase(const TProcessModel& process, const TController& controller, double omega);

TLoopMargins LoopMargins(const TProcessModel& process, const TController& controller);

} // namespace loopsmith
