// The dialect of a CSV or text file of measured data (separator, decimal separator, header
// lines, columns) guessed from its first lines, each guess replaceable by the user's choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loopsmith {

// Separator value for fields divided by runs of blanks and tabs.
inline constexpr char BlankSeparator = ' ';
// A column choice that means "this signal is not in the file" (input or output only).
inline constexpr std::string_view NoColumn = "-";

// What the user chose; an empty choice is guessed.
struct TCsvOptions {
    std::optional<char> Separator; // ',', ';', '\t' or BlankSeparator
    std::optional<char> Decimal;   // '.' or ','
    // Lines before the first data line (preamble, column names, units).
    std::optional<int> HeaderLines;
    // A column by its name in the header or by its 1-based number ("3"); NoColumn for none.
    std::string TimeColumn;
    std::string InputColumn;
    std::string OutputColumn;
    // Count the time from the first sample instead of keeping it as it is, for time
    // columns too far from 0 for single precision (seconds since 1970, say).
    bool TimeFromZero = false;
    // Seconds per unit of the time column (0.001 for milliseconds); guessed from the unit in
    // the units row or in the column's name, else 1.
    std::optional<double> TimeScale;
};

struct TCsvPreviewRow {
    std::uint64_t Line = 0; // 1-based line of the file
    std::vector<std::string> Cells;
};

// The dialect in full: every choice of TCsvOptions made, by the user or by the guess.
struct TCsvFormat {
    char Separator = ',';
    char Decimal = '.';
    int HeaderLines = 0;
    int ColumnCount = 0;
    // Rows of numbers right after the header lines that have fewer or more cells than the
    // data (channels a logger starts late, an event noted beside the first row): read with
    // missing cells as missing and extra cells left out.
    int RaggedRows = 0;
    // One entry per column (UTF-8, empty where the header names none); the units row's
    // entries likewise, or empty when there is no units row.
    std::vector<std::string> ColumnNames;
    std::vector<std::string> ColumnUnits;
    // 0-based column of each signal; -1 for a signal that is not in the file.
    int TimeColumn = -1;
    int InputColumn = -1;
    int OutputColumn = -1;
    bool TimeFromZero = false;
    double TimeScale = 1.0;
    // The time column holds date and clock time (ClockTime.h), counted from its first.
    bool TimeIsClock = false;
    // The column of the clock time when the time column holds the date alone, as loggers
    // write "Datum;Uhrzeit" or "2026-12-01 20:00:00" split at the blank; else -1.
    int ClockColumn = -1;
    // The first lines of the file split into cells, header lines included; after many header
    // lines, the last of them and the first data lines.
    std::vector<TCsvPreviewRow> Preview;
    // One German line of the columns chosen and why: "Eingang: Q1 (Sprung 0 → 50 bei t = 0);
    // Ausgang: T1".
    std::string ColumnChoice;
    // The time column's values in the data lines of the sample, as the file writes them.
    std::vector<double> ColumnSampleTimes;
    // German notes on guesses the user should check.
    std::vector<std::string> Warnings;
    // Why the file cannot be read with these choices (German), empty when it can.
    std::string ErrorText;
    bool Ok() const { return ErrorText.empty(); }
};

// How many bytes of a file the guess looks at.
inline constexpr std::size_t CsvSampleBytes = 64 * 1024;
inline constexpr std::size_t CsvPreviewRows = 20;

// Guesses every choice that options leaves open from sample, the first lines of the file
// (complete lines; a byte-order mark at its start is skipped). later holds complete lines
// from further into the file (FileSpreadLines), which the columns' content is judged by as
// well: a step test logged for hours has its step long after the first lines.
TCsvFormat GuessCsvFormat(std::string_view sample, const TCsvOptions& options = {}, std::string_view later = {});

// Complete lines from blocks spread evenly over a file after its first bytes, in the order of
// the file; empty for a file no longer than them, or one that cannot be read.
inline constexpr std::size_t SpreadBlocks = 16;
inline constexpr std::size_t SpreadBlockBytes = 1024;
std::string FileSpreadLines(int descriptor, std::uint64_t size, std::uint64_t after);

// The layout of the columns that the guess finds in sample: separator, number of columns and
// their names, empty when it finds none. A count of header lines chosen for one file is
// meant for files of its layout, not for the next file whatever it holds.
std::string ColumnLayout(std::string_view sample);

} // namespace loopsmith
