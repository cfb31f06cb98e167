// The data lines of a text file of measured data, in a dialect fully known (guessed for a
// CSV file, fixed for a SIM file), turned into measured data by the collector's rules.
#pragma once

#include "io/CsvFormatGuess.h"
#include "io/LineReader.h"
#include "io/MeasuredData.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace loopsmith {

class TShareThreads;

// Reads every line of lines after the format's header lines; blank lines and lines that
// start with commentMark are skipped. start is what the reader's Start gave, for the size
// of the lists. A lack of memory is refused like bad data. plainLines false reads every
// line cell by cell, the reference for the reading of plain lines straight from the buffer.
TMeasuredDataResult ReadMeasuredRows(TLineReader& lines, std::uint64_t totalBytes, std::string_view start,
                                     const TCsvFormat& format, std::optional<char> commentMark, bool plainLines = true);

// A regular file is read by as many threads as the process may run at once, each thread
// reading at least MinThreadBytes of it, so that starting a thread costs little beside its
// work. The file is cut into shares that the threads take one after the other as they get
// done, so that they finish together also when some start late or are held up:
// SharesPerThread shares a thread (an even number), each at least MinShareBytes long; the
// share k of n starts at byte size * k / n. With at least two shares a thread, the last
// shares, one for each thread, are then cut into LastSharePieces equal pieces, so that the
// threads finish close together; the middle of the file is still a seam.
inline constexpr std::uint64_t MinThreadBytes = 1024 * 1024;
inline constexpr std::uint64_t SharesPerThread = 8;
inline constexpr std::uint64_t MinShareBytes = 256 * 1024;
inline constexpr std::uint64_t LastSharePieces = 4;

// The same for a regular file large enough to share out, each share read by a thread of its
// own and the shares' rows then joined by the collector's rules, so that the result is the
// one of reading line by line. Nothing when the file is better read line by line, and when
// a share after the first is refused: only the reading line by line words its message.
// shareThreads were started with ShareThreadCount threads while the format was guessed.
std::optional<TMeasuredDataResult> ReadMeasuredRowsInParallel(TShareThreads& shareThreads, const TInputFile& file,
                                                              std::string_view start, const TCsvFormat& format,
                                                              std::optional<char> commentMark,
                                                              const TReadProgress& progress);

// The threads that read a file of size bytes besides the calling one; 0 for a file that is
// read line by line.
std::size_t ShareThreadCount(std::uint64_t size);

TMeasuredDataResult RefusedData(TReadError error);
// result, or the refusal of a file that changed while it was read.
TMeasuredDataResult RefusedIfChanged(const TInputFile& file, TMeasuredDataResult result);

} // namespace loopsmith
