// The figures of the closed-loop check for one process model and one controller.
//
// Definitions (the responses are those of a unit step; y∞ is the final value):
// - Overshoot: (max y − y∞)/y∞ in percent after the set-point step, 0 when y never exceeds y∞.
// - Rise time: from the first time y reaches 10 % of y∞ to the first time it reaches 90 %.
// - Settling time ±2 % (±5 %): the last time y is outside y∞ ± 2 % (5 %) of y∞; after it the
//   response stays in the band. Absent when it has not settled by the end of the simulation.
// - Remaining error: w − y∞ after the set-point step; 0 wherever the loop integrates.
// - IAE: the integral of |y − y∞| over time, for the set-point and for the disturbance
//   response; equal to the integral of the absolute control error where no error remains.
// - Peak deviation after the disturbance: the largest |y| after a unit step at the process
//   input, the set-point being 0.
// - Margins and Ms: see ClosedLoopFrequency.h.
// An unstable loop has margins and Ms but no time figures.
#pragma once

#include "closedloop/ClosedLoopFrequency.h"
#include "closedloop/ClosedLoopSimulation.h"

#include <optional>

namespace loopsmith {

struct TStepFigures {
    double OvershootPercent = 0.0;
    std::optional<double> RiseTime;
    std::optional<double> SettlingTime2;
    std::optional<double> SettlingTime5;
    double Iae = 0.0;
    double Peak = 0.0; // the largest |y|
};

// Figures of one response with respect to its final value.
TStepFigures StepFigures(const TLoopResponse& response, double final);

struct TLoopFigures {
    bool Stable = false;
    TLoopMargins Margins;
    // Present for a stable loop only.
    std::optional<double> OvershootPercent;
    std::optional<double> RiseTime;
    std::optional<double> SettlingTime2;
    std::optional<double> SettlingTime5;
    std::optional<double> RemainingError;
    std::optional<double> IaeSetPoint;
    std::optional<double> IaeDisturbance;
    std::optional<double> PeakDisturbance;
};

struct TLoopCheck {
    // Why the loop's figures could not be computed soundly (German), empty when they were:
    // the frequency response could not be sampled to its end, or the loop not simulated.
    // Then neither stability nor any figure is given.
    std::string Unsound;
    TLoopSimulation Simulation;
    TFinalValues Final;
    TLoopFigures Figures;
};

// Simulates the loop and finds its margins. The loop counts as stable when the Nyquist count
// finds no pole in the right half-plane and the simulation did not run away. An unsound
// frequency response is not simulated.
TLoopCheck CheckLoop(const TProcessModel& process, const TController& controller);

} // namespace loopsmith
