// The common data line (the signals' cells plain numbers, every cell ended by the separator
// or the line end) read in one pass straight from the read buffer, without splitting the
// line into cells first; every other line is left to the general reading, which also words
// the errors.
#pragma once

#include "io/CsvFormatGuess.h"
#include "io/SampleCollector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace loopsmith {

class TPlainLines {
public:
    // What a line's cell holds: the signal it gives (time, input, output, a decimal number
    // each), the time as date and clock time, or nothing the reading uses.
    enum class TCell : unsigned char { Time, Input, Output, ClockTime, Other };

    TPlainLines(const TCsvFormat& format, std::optional<char> commentMark);

    // Adds the rows of the plain lines at the start of text to collector, numbering them
    // from firstNumber, as long as they start before startLimit (bytes from text's start);
    // stops before the first line that is not plain or does not end within text. bytes and
    // lines say how much of text was read. False with the collector's error when a row
    // refuses the file.
    bool Read(std::string_view text, std::size_t startLimit, std::uint64_t firstNumber, TSampleCollector& collector,
              std::size_t& bytes, std::uint64_t& lines) const;

private:
    // The start of the line after the one at p (which is before end), with the signals'
    // values in values; nullptr when the line at p is not plain. The character before end
    // is a line end, so that every line before it ends there at the latest.
    const char* Line(const char* p, const char* end, TSampleCollector::TRowValues& values) const;
    // The same for the lines of a file whose Columns columns all hold signals as decimal
    // numbers, the usual file of a logger.
    template <std::size_t Columns>
    const char* NumberLine(const char* p, const char* end, TSampleCollector::TRowValues& values) const;
    // Read with ReadLine for every line, which the loop then takes inline.
    using TLineFunction = const char* (TPlainLines::*)(const char*, const char*, TSampleCollector::TRowValues&) const;
    template <TLineFunction ReadLine>
    bool ReadEach(std::string_view text, std::size_t startLimit, std::uint64_t firstNumber, TSampleCollector& collector,
                  std::size_t& bytes, std::uint64_t& lines) const;

    // Blank-separated lines have no plain form; nor has a dialect whose separator could be
    // read as part of a number.
    bool FUsable;
    char FSeparator;
    char FDecimal;
    // The comment mark, or a character no line starts with when there is none.
    char FCommentMark;
    // Per column what its cells hold.
    std::vector<TCell> FCells;
    // When every column holds a signal as a decimal number: their count (2 or 3) and the
    // signal of each; else 0.
    std::size_t FNumberColumns = 0;
    std::array<int, 3> FNumberSignals{};
};

} // namespace loopsmith
