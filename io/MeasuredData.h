// Measured data as the readers deliver it: time, input and output samples in single
// precision, index-aligned and in strictly increasing time, with what the reader did to
// the rows of the file, or a German error naming the line and column that stopped it.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace loopsmith {

// The sample lists of the block count their samples in an int.
inline constexpr std::size_t MaxMeasuredSamples = INT_MAX;

struct TMeasuredData {
    std::vector<float> Time;
    std::vector<float> Input;
    std::vector<float> Output;
    // A signal the source does not hold (a single SIM file, a CSV file without an input
    // column) is all zeros, so that the three lists stay index-aligned.
    bool HasInput = true;
    bool HasOutput = true;
    // Rows whose time equals that of the row before; the later row replaced the earlier.
    std::uint64_t MergedRows = 0;
    // Rows left out because a cell they need was empty or "NaN".
    std::uint64_t DroppedRows = 0;
    // The reader's one line on the columns it took and why (CsvFormatGuess.h), empty where
    // the source has no choice of columns.
    std::string ColumnChoice;
    // German notes for the user about what the reader guessed, merged or left out.
    std::vector<std::string> Warnings;
};

struct TReadError {
    // The whole German message, with line and column where they are known; empty when the
    // reading succeeded.
    std::string Text;
    std::uint64_t Line = 0; // 1-based line of the file, 0 when the error has none
    int Column = 0;         // 1-based column, 0 when the error has none
    // Counting the time from the first sample (TCsvOptions::TimeFromZero) would read the file.
    bool TimeFromZeroHelps = false;
};

struct TMeasuredDataResult {
    TMeasuredData Data;
    TReadError Error;
    bool Ok() const { return Error.Text.empty(); }
};

// Called now and then while a file is read, with the bytes read so far and the file size
// (0 when the size is not known beforehand, as for a pipe).
using TReadProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t bytesTotal)>;

} // namespace loopsmith

namespace loopsmith {

// An error at line and column (either may be 0 for none), its text prefixed with them as
// in "Zeile 12, Spalte 3: ".
TReadError ReadErrorAt(std::uint64_t line, int column, const std::string& text);

} // namespace loopsmith
