// Reads SIM curve files, as "Kurve speichern" writes them, back as measured data: one file
// holds one signal and its time axis; two files give input and output together.
#pragma once

#include "io/MeasuredData.h"

#include <filesystem>
#include <string_view>

namespace loopsmith {

enum class TSimSignal { Input, Output };

// The signal of the file becomes signal; the other one is all zeros (HasInput or HasOutput
// false). Lines starting with "!" are comments; "Nan" values drop their row.
TMeasuredDataResult ReadSimFile(const std::filesystem::path& path, TSimSignal signal);
// Input and output from two files whose time axes must be the same.
TMeasuredDataResult ReadSimFiles(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath);
// One SIM file's text that is already in memory.
TMeasuredDataResult ReadSimText(std::string_view text, TSimSignal signal);

} // namespace loopsmith
