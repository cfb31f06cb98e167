// Time responses of the closed loop: a unit set-point step and a unit disturbance step at
// the process input, each with the controller output.
//
// The loop's delay-free part (process lags or integrator and the controller's integral and
// filter states) is discretised exactly for a zero-order-held set-point by the kernel, and
// the dead time is a delay line of whole steps on the measured process output: the step
// divides the dead time, and the delayed output is interpolated across each step by the
// parabola through its samples, so that the only approximation is that of a smooth signal by
// parabolic pieces. Without a dead time the loop closes inside the continuous model and the
// response is exact.
#pragma once

#include "closedloop/ClosedLoopModel.h"

#include <string>
#include <vector>

namespace loopsmith {

struct TLoopResponse {
    std::vector<double> Time;
    std::vector<double> Output;     // the controlled variable y
    std::vector<double> Controller; // the controller output u
    bool Diverged = false;          // stopped because |y| grew without bound
};

struct TLoopSimulation {
    // Why the loop was not simulated (German), empty when it was: its times lie too far
    // apart for a faithful simulation within the bounded number of steps.
    std::string Refused;
    double Step = 0.0;         // the simulation step
    TLoopResponse SetPoint;    // w = 1 from t = 0, no disturbance
    TLoopResponse Disturbance; // disturbance 1 at the process input from t = 0, w = 0
};

// The values y tends to after the two steps when the loop is stable: the set-point response
// ends at 1 wherever the loop integrates, at KR·KS/(1 + KR·KS) otherwise; the disturbance
// response ends at 0 under integral action, at 1/KR for an integrating process without it,
// at KS/(1 + KR·KS) otherwise.
struct TFinalValues {
    double SetPoint = 1.0;
    double Disturbance = 0.0;
    double RemainingError = 0.0; // 1/(1 + KR·KS), formed directly so that a large gain keeps it
};
TFinalValues LoopFinalValues(const TProcessModel& process, const TController& controller);

// What the frequency response already knows about the loop.
struct TSimulationHints {
    double Crossover = 0.0; // the fastest gain crossover in rad/s, 0 when unknown
    bool Unstable = false;
};

// Simulates both responses. The horizon ends once the response has stayed close to its final
// value for long enough, once |y| has run away (a thousand times the step's scale), or at a
// limit of many times the loop's slowest time; an unstable loop is shown over the shortest
// horizon only. The step is small against the model's and the controller's times, the dead
// time and 1/crossover. Memory and time are bounded: at most SimulationStepLimit steps per
// response, the delay line within a quarter of them, so that the horizon shows a few dead
// times. Where that needs a step too coarse for the loop's shortest time, the loop is not
// simulated and Refused says why. Raises a kernel fault (EMathError) for a model the
// kernel cannot discretise.
inline constexpr int SimulationStepLimit = 100000;

TLoopSimulation SimulateLoop(const TProcessModel& process, const TController& controller,
                             const TSimulationHints& hints = {});

} // namespace loopsmith
