// Reads measured data from CSV and text files: the dialect is guessed from the first lines
// (CsvFormatGuess.h) where the options leave it open, then the file is streamed line by
// line (a large regular file in shares by several threads, with the same result), so memory
// grows with the samples kept and never with the text.
#pragma once

#include "io/CsvFormatGuess.h"
#include "io/MeasuredData.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace loopsmith {

struct TFileStart {
    // The first complete lines of the file, at most CsvSampleBytes.
    std::string Text;
    // Complete lines from further into the file, for the guess of the columns
    // (FileSpreadLines).
    std::string Later;
    // German reason when the file cannot be opened or read, else empty.
    std::string ErrorText;
};

// The start of a file, for GuessCsvFormat and the import dialog's preview.
TFileStart ReadFileStart(const std::filesystem::path& path);

// Empty or "NaN" cells drop their row (counted in DroppedRows); equal times merge (the later
// row wins, counted in MergedRows); a time below the one before, a cell that is no number,
// a line with another number of cells or a value beyond single precision refuse the file
// with its line and column.
TMeasuredDataResult ReadCsvFile(const std::filesystem::path& path, const TCsvOptions& options = {},
                                const TReadProgress& progress = {});
// How the lines of a file are read: the common data line straight from the read buffer and
// the others cell by cell, or every line cell by cell; both give the same result, and the
// second is the reference the first is checked against.
enum class TCsvLineReading { Quick, CellByCell };
// The same for text that is already in memory.
TMeasuredDataResult ReadCsvText(std::string_view text, const TCsvOptions& options = {},
                                TCsvLineReading reading = TCsvLineReading::Quick);

} // namespace loopsmith
