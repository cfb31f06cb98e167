// The information boxes of the analysis buttons: one fixed German text per result code.
// An empty text means the button shows no box for that code (success).
#pragma once

#include <string_view>

namespace loopsmith {

// Button1Click, the process type detection: codes −1 to −4.
std::string_view ProcessTypeMessage(int code);

// Button8Click (gain), Button10Click (inflection tangent) and Button15Click (PTn
// approximation): codes −1 to −3, and the gain's AnalysisNoInputStep.
std::string_view ParameterMessage(int code);

// The gain's AnalysisNoInputStep as the command line says it, naming its --step-size.
std::string_view NoInputStepCommandMessage();

// Button9Click, the sum time constant: the texts of ParameterMessage for −1 and −2, its own
// for −3.
std::string_view SumTimeMessage(int code);

// Button12Click, when no two peaks were found.
inline constexpr std::string_view CriticalPeriodFailureMessage =
    "Kritische Periodendauer konnte nicht ermittelt werden.";

} // namespace loopsmith
