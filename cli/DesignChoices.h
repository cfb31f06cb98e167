// The choices of today's rules, the bounded optimum, the controller forms and the loop as it
// will run, which "analyse --closed-loop" and "design" share: --ms, --tau-c, --lambda,
// --hf-gain, --span-in, --span-out, --limits, --operating-point, --setpoint-step, --setpoint-weight,
// --derivative, --N.
#pragma once

#include "closedloop/LoopAsRun.h"
#include "closedloop/ModernComparison.h"
#include "design/ControllerForms.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loopsmith::cli {

struct TDesignChoices {
    std::optional<double> MsMax, TauC, Lambda, HighFrequencyGain, SpanIn, SpanOut;
    std::optional<std::pair<double, double>> Limits;
    std::optional<double> OperatingPoint, SetPointStep, SetPointWeight;
    std::optional<TDerivativeInput> Derivative;
    std::optional<double> DerivativeFilter; // N
    bool Any() const;
};

// "Option --x: "…" ist keine Zahl."
std::string NotANumber(const std::string& option, const std::string& value);

// The options of the choices, each taking a value.
const std::vector<std::string>& DesignChoiceOptions();

// Reads value of option into choices; the German message when it does not fit, else empty.
std::string TakeDesignChoice(const std::string& option, const std::string& value, TDesignChoices& choices);

TModernChoices ModernChoicesOf(const TDesignChoices& choices, double derivativeFilter);
TSpans SpansOf(const TDesignChoices& choices);

// What the record (or nothing) and the options say about the loop as it will run: limits and
// operating point typed, else the record's; an operating point outside typed limits is their
// lower one.
TLoopAsRunChoices AsRunChoicesOf(const TDesignChoices& choices, const TRecordActuator& record);

// The help lines of the choices.
const std::string& DesignChoicesHelp();

} // namespace loopsmith::cli
