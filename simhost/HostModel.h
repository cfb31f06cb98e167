// The host's model file: a process, an optional proportional loop around it, the input
// signal, the enable schedule and the run's step size and duration (format: README-model.md).
#pragma once

#include "simhost/TransferFunction.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

// Value of input 3 from Time on, until the next entry.
struct TEnableEntry {
    long double Time = 0.0L;
    long double Value = 0.0L;
};

// Input 3 when the model has no enable schedule: above the block's threshold of 2.5.
inline constexpr long double EnableWithoutSchedule = 5.0L;
// A run records every sample in the block; this keeps a slip of the pen from asking for
// gigabytes.
inline constexpr std::size_t MaxSamples = 1'000'000;

struct THostModel {
    std::string Name;
    TTransferFunction Process;
    long double DeadTime = 0.0L;
    std::optional<long double> ControllerGain; // closed loop with a P controller when set
    long double InputOperatingPoint = 0.0L;
    long double OutputOperatingPoint = 0.0L;
    long double StepTime = 0.0L;
    long double StepHeight = 1.0L; // of the process input, or of the set point in the loop
    std::vector<TEnableEntry> EnableSchedule;
    long double StepSize = 0.0L;
    long double Duration = 0.0L;
};

// Samples of a run: at 0, h, ..., N h with N = Duration / h rounded to the nearest step.
std::size_t SampleCount(const THostModel& model);

// Either a model or a German message; ErrorLine is the 1-based line the message names,
// 0 when it concerns the file as a whole.
struct THostModelResult {
    std::optional<THostModel> Model;
    std::string Error;
    int ErrorLine = 0;
};

THostModelResult ParseHostModel(std::string_view text);

// Reads and parses a file; a model without a name line is named after the file.
THostModelResult LoadHostModel(const std::string& path);

} // namespace simhost
