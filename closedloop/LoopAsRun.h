// The loop as it will run in a controller, beside the linear check: the actuator's limits
// with anti-windup by back-calculation (the integral is led back by (u_limited − u)/Tr with
// Tr = √(TN·TV) for a PID and TN for a PI), the derivative on the measurement or on the
// error, a set-point weight b on the P part (u = KR·(b·w − y) + I + D), and the standard
// deviation of the controller output that the measurement noise causes.
//
// The set-point step starts at the operating point with the controller at rest. Its size is
// the user's, or the output change that half the actuator's room above the operating point
// makes in steady state (KS·(high − u0)/2; for an integrating process KIS·(high − u0)/2 times
// the loop's time Tt + TN), so that the limits matter as they will; without limits it is 1.
// The controller runs on the step of the linear check with the process discretised exactly
// for a held input (the step is small against every time of the loop); the dead time is a
// delay line of whole steps.
//
// Noise: white measurement noise of standard deviation σy sampled every Ts reaches u through
// −C·S; σu² = σy²·Ts/π·∫0^(π/Ts) |C(jω)·S(jω)|² dω. It grows with KR·(1 + N) for a PID: the
// price of derivative action.
#pragma once

#include "closedloop/ClosedLoopFigures.h"
#include "signals/ZXList.h"

#include <optional>
#include <span>
#include <string>

namespace loopsmith {

enum class TDerivativeInput : std::uint8_t { Measurement, Error };

struct TActuatorLimits {
    double Low = 0.0;
    double High = 100.0;
    double OperatingPoint = 0.0; // u before the step, Low ≤ u0 < High
};

struct TLoopAsRunChoices {
    std::optional<TActuatorLimits> Limits;
    double SetPointWeight = 1.0; // b, 0 … 1
    TDerivativeInput Derivative = TDerivativeInput::Measurement;
    std::optional<double> SetPointStep;    // Δw > 0
    std::optional<double> NoiseStd;        // σy of the measured output
    std::optional<double> NoiseSampleTime; // Ts of that noise
};

struct TLoopAsRun {
    std::string Failure; // German, empty when the loop ran
    double SetPointStep = 1.0;
    TLoopResponse SetPoint; // y and u as deviations from the operating point
    bool Saturated = false; // u reached a limit
    // The set-point figures as for the linear loop, IAE divided by Δw so that it compares
    // with the linear one.
    std::optional<double> OvershootPercent, SettlingTime2, Iae;
    std::optional<double> NoiseStdU; // σu, where the noise is known
};

// Why the choices cannot be used, or empty.
std::string LoopAsRunChoicesFault(const TLoopAsRunChoices& choices);

// Runs the set-point step of the stable loop whose linear check is given; an unstable loop
// has no such figures.
TLoopAsRun RunLoopAsItWill(const TProcessModel& process, const TController& controller, const TLoopCheck& linear,
                           const TLoopAsRunChoices& choices);

// σu of the loop for white measurement noise of σy sampled every Ts.
double NoiseAtActuator(const TProcessModel& process, const TController& controller, double noiseStd, double sampleTime);

// What a record says about the loop as it will run: the input's range as the actuator's
// limits, with the input's offset as the operating point where it lies in the range (else
// the input's first value, before the step), and the noise and sample time of the
// normalised output.
struct TRecordActuator {
    std::optional<TActuatorLimits> Limits;
    std::optional<double> NoiseStd, SampleTime;
};
TRecordActuator RecordActuator(const zx::TSingleList& input, double inputOffset, const zx::TSingleList& time,
                               const zx::TSingleList& output);

// The noise of a recorded output: the median of the absolute second differences, which a
// smooth response barely moves, over 0.6745·√6 (white noise's second differences have six
// times its variance); absent for fewer than 8 samples.
std::optional<double> NoiseOfSamples(std::span<const float> samples);

} // namespace loopsmith
