// The information boxes of the analysis buttons: one fixed German text per result code.
// An empty text means the button shows no box for that code (success).
#pragma once

#include "analysis/PTnApproximation.h"

#include <string>
#include <string_view>

namespace loopsmith {

// Where the record under analysis came from: the block's own simulation run, or measured
// data (an import, the command line), for which "repeat the simulation" is no advice.
enum class TRecordSource : std::uint8_t { Simulation, MeasuredData };

// Button1Click, the process type detection: codes −1 to −4. For measured data an unknown
// type says what to do with a log instead of with a simulation.
std::string_view ProcessTypeMessage(int code, TRecordSource source = TRecordSource::Simulation);

// Button8Click (gain), Button10Click (inflection tangent) and Button15Click (PTn
// approximation): codes −1 to −3, and the gain's AnalysisNoInputStep.
std::string_view ParameterMessage(int code);

// The gain's AnalysisNoInputStep as the command line says it, naming its --step-size.
std::string_view NoInputStepCommandMessage();

// Button15Click, the PTn approximation: ParameterMessage(Code), except that on measured data
// a level not crossed in a record long enough says which level it is, rather than "not
// enough values"; the block's own run keeps its text.
std::string PTnMessage(const TPTnApproximationResult& result, TRecordSource source);

// Button9Click, the sum time constant: the texts of ParameterMessage for −1 and −2, its own
// for −3.
std::string_view SumTimeMessage(int code);

// Button12Click, when no two peaks were found.
inline constexpr std::string_view CriticalPeriodFailureMessage =
    "Kritische Periodendauer konnte nicht ermittelt werden.";

} // namespace loopsmith
