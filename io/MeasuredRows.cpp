#include "io/MeasuredRows.h"

#include "io/ClockTime.h"
#include "io/CsvCells.h"
#include "io/DecimalNumber.h"
#include "io/PlainLines.h"
#include "io/SampleCollector.h"
#include "io/ShareThreads.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cerrno>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <latch>
#include <new>
#include <thread>
#include <sched.h>
#include <unistd.h>

namespace loopsmith {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Cells quoted in messages are cut to this length.
constexpr std::size_t QuotedCellLength = 40;
constexpr std::size_t ShareTailBytes = 4096;
// The lists are made room for at most this many rows up front; beyond they grow.
constexpr std::size_t MaxReservedRows = std::size_t{1} << 26;

std::string QuotedCell(std::string_view cell) {
    std::string text = CellText(cell.substr(0, QuotedCellLength));
    if (cell.size() > QuotedCellLength) text += "…";
    return "\"" + text + "\"";
}

class TRowReader {
public:
    // A reader of the rows after the start of the file knows no header lines and no
    // byte-order mark.
    TRowReader(const TCsvFormat& format, std::optional<char> commentMark, bool atFileStart = true,
               bool plainLines = true)
        : FFormat(format), FHeaderLines(atFileStart ? format.HeaderLines : 0), FAtFileStart(atFileStart),
          FCommentMark(commentMark), FReadsPlainLines(plainLines), FPlainLines(format, commentMark),
          FCollector(format.TimeColumn + 1, format.InputColumn + 1, format.OutputColumn + 1, format.TimeFromZero,
                     format.TimeScale) {}

    TSampleCollector& Collector() { return FCollector; }
    const TReadError& Error() const { return FError; }

    // Whether plain lines are read straight from the buffer, and the number of the first
    // line that this reading may take: header lines and a byte-order mark need the general
    // way.
    bool ReadsPlainLines() const { return FReadsPlainLines; }
    std::uint64_t FirstPlainLine() const {
        return std::max<std::uint64_t>(static_cast<std::uint64_t>(FHeaderLines), FAtFileStart ? 1 : 0) + 1;
    }

    bool PlainLines(std::string_view text, std::size_t startLimit, std::uint64_t firstNumber, std::size_t& bytes,
                    std::uint64_t& lines) {
        if (FPlainLines.Read(text, startLimit, firstNumber, FCollector, bytes, lines)) return true;
        FError = FCollector.Error();
        return false;
    }

    bool Line(std::uint64_t number, std::string_view line) {
        if (number <= static_cast<std::uint64_t>(FHeaderLines)) return true;
        if (FAtFileStart && number == 1 && line.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            line.remove_prefix(ByteOrderMark.size());
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) return true;
        if (FCommentMark && line[first] == *FCommentMark) return true;
        double values[3] = {0.0, 0.0, 0.0};
        if (line.find('\0') != std::string_view::npos) {
            FError = ReadErrorAt(number, 0,
                                 "Die Zeile enthält Nullbytes, wie sie ein beim Schreiben abgebrochenes Programm "
                                 "hinterlässt; ab hier ist die Datei beschädigt.");
            return false;
        }
        SplitCells(line, FFormat.Separator, FCells);
        if (static_cast<int>(FCells.size()) != FFormat.ColumnCount && !IsRaggedRow(number)) {
            FError = ReadErrorAt(number, 0,
                                 "Die Zeile hat " + std::to_string(FCells.size()) + " Spalten statt " +
                                     std::to_string(FFormat.ColumnCount) + ".");
            return false;
        }
        const int columns[] = {FFormat.TimeColumn, FFormat.InputColumn, FFormat.OutputColumn};
        bool missing = false;
        for (int k = 0; k < 3; ++k) {
            if (columns[k] < 0) continue;
            const std::string_view cell = Cell(columns[k]);
            if (k == 0 && FFormat.ClockColumn >= 0) {
                if (!DateAndClock(number, cell, Cell(FFormat.ClockColumn), values[0], missing)) return false;
            } else if (const std::optional<double> value = CellValue(k, cell)) {
                values[k] = *value;
            } else if (IsMissingCell(cell)) {
                missing = true;
            } else {
                FError = ReadErrorAt(
                    number, columns[k] + 1,
                    QuotedCell(cell) + (k == 0 && FFormat.TimeIsClock ? " ist kein Zeitstempel." : " ist keine Zahl."));
                return false;
            }
        }
        if (missing) {
            FCollector.DropRow();
            return true;
        }
        return AddRow(number, values);
    }

private:
    bool AddRow(std::uint64_t number, const double (&values)[3]) {
        if (FCollector.AddRow(number, values[0], values[1], values[2])) return true;
        FError = FCollector.Error();
        return false;
    }

    // A row of numbers before the data that may lack cells or have more (RaggedRows).
    bool IsRaggedRow(std::uint64_t number) const {
        return FAtFileStart && number <= static_cast<std::uint64_t>(FHeaderLines + FFormat.RaggedRows);
    }
    // The cell of a column; a cell that a ragged row lacks is missing.
    std::string_view Cell(int column) const {
        const auto index = static_cast<std::size_t>(column);
        return index < FCells.size() ? FCells[index] : std::string_view();
    }

    // The time of a date cell and a clock cell; missing when either is. False with the
    // error at the cell that is neither.
    bool DateAndClock(std::uint64_t number, std::string_view date, std::string_view clock, double& time,
                      bool& missing) {
        const std::optional<double> day = ParseDate(date);
        const std::optional<double> seconds = ParseClockOfDay(clock);
        if (day && seconds) {
            time = *day + *seconds;
            return true;
        }
        if ((day || IsMissingCell(date)) && (seconds || IsMissingCell(clock))) {
            missing = true;
            return true;
        }
        const bool dateBad = !day && !IsMissingCell(date);
        FError =
            ReadErrorAt(number, (dateBad ? FFormat.TimeColumn : FFormat.ClockColumn) + 1,
                        QuotedCell(dateBad ? date : clock) + (dateBad ? " ist kein Datum." : " ist keine Uhrzeit."));
        return false;
    }

    // signal 0 is the time, 1 the input, 2 the output.
    std::optional<double> CellValue(int signal, std::string_view cell) const {
        return signal == 0 && FFormat.TimeIsClock ? ParseClockTime(cell) : ParseDecimal(cell, FFormat.Decimal);
    }

    const TCsvFormat& FFormat;
    int FHeaderLines;
    bool FAtFileStart;
    std::optional<char> FCommentMark;
    bool FReadsPlainLines;
    TPlainLines FPlainLines;
    TSampleCollector FCollector;
    std::vector<std::string_view> FCells;
    TReadError FError;
};

// Reads the lines of lines into rows, the plain ones straight from the buffer, up to the
// first line that starts at endOffset or later (bytes from the stream's start); lastLine is
// the number of the last line read. False with rows' error or lines' error.
bool ReadLines(TLineReader& lines, TRowReader& rows, std::uint64_t endOffset, std::uint64_t& lastLine,
               TReadError& error) {
    const std::uint64_t firstPlainLine = rows.FirstPlainLine();
    std::string_view line;
    std::uint64_t number = 0;
    for (;;) {
        if (rows.ReadsPlainLines() && lines.LinesGiven() + 1 >= firstPlainLine) {
            const std::uint64_t unreadStart = lines.UnreadStart();
            if (unreadStart >= endOffset) break;
            std::size_t bytes = 0;
            std::uint64_t count = 0;
            const bool read = rows.PlainLines(lines.Unread(), static_cast<std::size_t>(endOffset - unreadStart),
                                              lines.LinesGiven() + 1, bytes, count);
            lines.Skip(bytes, count);
            if (count != 0) lastLine = lines.LinesGiven();
            if (!read) {
                error = rows.Error();
                return false;
            }
        }
        if (!lines.Next(line, number)) break;
        if (lines.LineStart() >= endOffset) break;
        lastLine = number;
        if (!rows.Line(lastLine, line)) {
            error = rows.Error();
            return false;
        }
    }
    if (!lines.Error().Text.empty()) {
        error = lines.Error();
        return false;
    }
    return true;
}

std::size_t LineEnds(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The rows per byte of the file's start, whose line ends are given, a little more: found
// once for a file, since the shares of a large file each ask.
double RowsPerByte(std::string_view start, std::size_t startLines) {
    if (start.empty() || startLines == 0) return 0.0;
    return static_cast<double>(startLines) / static_cast<double>(start.size()) * 1.02;
}

// The rows that bytes of the file hold at the line length of its start.
std::size_t EstimatedRows(std::uint64_t bytes, double rowsPerByte) {
    return std::min(MaxReservedRows, static_cast<std::size_t>(static_cast<double>(bytes) * rowsPerByte));
}

constexpr const char* OutOfMemory = "Für so viele Messwerte reicht der Speicher nicht.";

} // namespace

TMeasuredDataResult RefusedData(TReadError error) {
    TMeasuredDataResult result;
    result.Error = std::move(error);
    return result;
}

TMeasuredDataResult RefusedIfChanged(const TInputFile& file, TMeasuredDataResult result) {
    if (std::string change = file.ChangeSinceOpened(); !change.empty()) return RefusedData(ReadErrorAt(0, 0, change));
    return result;
}

TMeasuredDataResult ReadMeasuredRows(TLineReader& lines, std::uint64_t totalBytes, std::string_view start,
                                     const TCsvFormat& format, std::optional<char> commentMark, bool plainLines) {
    try {
        TRowReader rows(format, commentMark, true, plainLines);
        // Room for the rows the file holds, so that the lists need not grow by copying.
        if (totalBytes > start.size())
            rows.Collector().Reserve(EstimatedRows(totalBytes, RowsPerByte(start, LineEnds(start))));
        std::uint64_t lastLine = 0;
        TReadError error;
        if (!ReadLines(lines, rows, std::numeric_limits<std::uint64_t>::max(), lastLine, error))
            return RefusedData(std::move(error));
        return rows.Collector().Finish();
    } catch (const std::bad_alloc&) { return RefusedData(ReadErrorAt(0, 0, OutOfMemory)); }
}

namespace {

// One share of a file read in parallel: the lines that start in [Begin, End).
struct TFileShare {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
    std::unique_ptr<TRowReader> Rows;
    std::uint64_t Lines = 0; // lines of the share, blank and comment lines included
    TReadError Error;        // line numbers count from the share's first line
    bool Failed = false;
    TSampleCollector::TJoinPlace Place;
};

void ReadShare(int descriptor, const TCsvFormat& format, std::optional<char> commentMark, double rowsPerByte,
               std::atomic<std::uint64_t>& bytesRead, TFileShare& share) {
    try {
        // A later share starts one byte early, so that the line it skips first is the end of
        // the line before its start, or empty when a line starts right at it.
        const bool first = share.Begin == 0;
        std::uint64_t offset = first ? 0 : share.Begin - 1;
        const std::uint64_t streamStart = offset;
        TLineReader lines(
            [descriptor, &offset, &bytesRead, end = share.End](char* into, std::size_t room) -> long {
                // Beyond its end a share reads only the rest of its last line, a little at
                // first and then as much as it read beyond, so that a long line takes few reads.
                room = offset < end ? static_cast<std::size_t>(std::min<std::uint64_t>(room, end - offset))
                                    : static_cast<std::size_t>(std::min<std::uint64_t>(
                                          room, std::max<std::uint64_t>(ShareTailBytes, offset - end)));
                for (;;) {
                    const ssize_t count = ::pread(descriptor, into, room, static_cast<off_t>(offset));
                    if (count >= 0) {
                        offset += static_cast<std::uint64_t>(count);
                        bytesRead += static_cast<std::uint64_t>(count);
                        return static_cast<long>(count);
                    }
                    if (errno != EINTR) return -1;
                }
            },
            share.End - streamStart, {});
        share.Rows = std::make_unique<TRowReader>(format, commentMark, first);
        share.Rows->Collector().Reserve(EstimatedRows(share.End - share.Begin, rowsPerByte));
        // The line the share starts in belongs to the share before; where it runs past this
        // share's end, no line starts here.
        if (!first && !lines.SkipLineRest(share.End - streamStart)) {
            share.Failed = !lines.Error().Text.empty();
            share.Error = lines.Error();
            return;
        }
        share.Failed = !ReadLines(lines, *share.Rows, share.End - streamStart, share.Lines, share.Error);
    } catch (const std::bad_alloc&) {
        share.Error = ReadErrorAt(0, 0, OutOfMemory);
        share.Failed = true;
    }
}

// The processors this process may run on.
std::size_t UsableProcessors() {
    cpu_set_t processors;
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0)
        return static_cast<std::size_t>(CPU_COUNT(&processors));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The shares of a file of size bytes for threads threads (see MinShareBytes), in file order.
std::vector<TFileShare> FileShares(std::uint64_t size, std::size_t threads) {
    const std::uint64_t equal = std::min<std::uint64_t>(threads * SharesPerThread, size / MinShareBytes);
    // The shares at the end, which are read last, are cut in pieces: a thread that takes one
    // of them when the others are nearly done keeps them waiting that much shorter. Only
    // shares of the second half are cut, so that the middle of the file stays a seam.
    const std::uint64_t cut = equal >= 2 * threads ? threads : 0;
    std::vector<TFileShare> parts;
    parts.reserve(static_cast<std::size_t>(equal + (LastSharePieces - 1) * cut));
    for (std::uint64_t k = 0; k < equal; ++k) {
        const std::uint64_t begin = size * k / equal, end = size * (k + 1) / equal;
        const std::uint64_t pieces = k >= equal - cut ? LastSharePieces : 1;
        for (std::uint64_t j = 0; j < pieces; ++j) {
            TFileShare& part = parts.emplace_back();
            part.Begin = begin + (end - begin) * j / pieces;
            part.End = begin + (end - begin) * (j + 1) / pieces;
        }
    }
    return parts;
}

// What becomes of a file read in shares once they are joined.
enum class TJoinOutcome { Joining, Placed, Refused, ReadLineByLine };

// Joins the shares' collectors in the order of the file as the shares are read, as if one
// collector had read every line, so that each share's samples can be placed in the joined
// lists, and its own lists freed, soon after it is read.
class TShareJoiner {
public:
    // sizedRows is the number of samples the joined lists are being sized for.
    TShareJoiner(std::vector<TFileShare>& parts, TSampleCollector& joined, std::size_t sizedRows)
        : FParts(parts), FJoined(joined), FSizedRows(sizedRows), FRead(parts.size(), false) {}

    // Notes share k read and joins every share that can now be joined; placeable gets
    // those of them whose samples fit the lists being sized.
    void ShareRead(std::size_t k, std::vector<std::size_t>& placeable) {
        placeable.clear();
        const std::lock_guard<std::mutex> lock(FMutex);
        FRead[k] = true;
        try {
            JoinReadShares(placeable);
        } catch (const std::bad_alloc&) {
            FError = ReadErrorAt(0, 0, OutOfMemory);
            FOutcome = TJoinOutcome::Refused;
        }
    }

    // Once every share is read: the outcome, the lists sized for the samples joined.
    TJoinOutcome Finish(TReadError& error) {
        if (FOutcome == TJoinOutcome::Joining) {
            FJoined.FitJoinedLists();
            FOutcome = TJoinOutcome::Placed;
        }
        error = FError;
        return FOutcome;
    }

    // The shares that did not fit the lists as first sized, placed once they are fitted.
    std::size_t FirstUnplaced() const { return FPlacedUpTo; }

private:
    void JoinReadShares(std::vector<std::size_t>& placeable) {
        for (; FOutcome == TJoinOutcome::Joining && FNext < FParts.size() && FRead[FNext]; ++FNext) {
            TFileShare& part = FParts[FNext];
            if (FNext > 0) FLineOffset += FParts[FNext - 1].Lines;
            if (part.Rows && !FJoined.Join(part.Rows->Collector(), FLineOffset, part.Place)) {
                FError = FJoined.Error();
                FOutcome = TJoinOutcome::Refused;
            } else if (part.Failed) {
                // The messages of a later share name the lines it counted itself; a refused
                // file is read once more line by line, so that its message is the one of that
                // reading.
                FOutcome = FNext > 0 ? TJoinOutcome::ReadLineByLine : TJoinOutcome::Refused;
                FError = part.Error;
            } else if (FNext == FPlacedUpTo && FJoined.JoinedSamples() <= FSizedRows) {
                placeable.push_back(FNext);
                ++FPlacedUpTo;
            }
        }
    }

    std::vector<TFileShare>& FParts;
    TSampleCollector& FJoined;
    const std::size_t FSizedRows;
    std::mutex FMutex;
    std::vector<bool> FRead;
    std::size_t FNext = 0;
    std::size_t FPlacedUpTo = 0;
    std::uint64_t FLineOffset = 0;
    TJoinOutcome FOutcome = TJoinOutcome::Joining;
    TReadError FError;
};

} // namespace

std::size_t ShareThreadCount(std::uint64_t size) {
    const std::size_t threads = std::min<std::uint64_t>(UsableProcessors(), size / MinThreadBytes);
    return threads < 2 ? 0 : threads - 1;
}

std::optional<TMeasuredDataResult> ReadMeasuredRowsInParallel(TShareThreads& shareThreads, const TInputFile& file,
                                                              std::string_view start, const TCsvFormat& format,
                                                              std::optional<char> commentMark,
                                                              const TReadProgress& progress) {
    const std::uint64_t size = file.Size();
    const std::size_t startLines = LineEnds(start);
    // The time origin needs the file's first sample, and header lines beyond the start would
    // need the line numbers of the shares before; both are rare enough to read in one line.
    if (format.TimeFromZero || static_cast<std::size_t>(format.HeaderLines) > startLines) return std::nullopt;
    // The threads start reading together once the last one is started; when the system
    // gave fewer, fewer read.
    const std::size_t threads = shareThreads.Count() + 1;
    if (threads < 2) return std::nullopt;
    std::vector<TFileShare> parts = FileShares(size, threads);
    const std::size_t shares = parts.size();
    TSampleCollector joined(format.TimeColumn + 1, format.InputColumn + 1, format.OutputColumn + 1, format.TimeFromZero,
                            format.TimeScale);
    TReadError error;
    TJoinOutcome outcome = TJoinOutcome::ReadLineByLine;
    // The first threads to start size the joined lists for the rows expected, one list
    // each, while the others read shares, so that joining only trims them; then every
    // thread reads shares as long as there are any, and places the samples of the shares
    // that it could join. Once every share is read, the shares that did not fit are placed.
    const double rowsPerByte = RowsPerByte(start, startLines);
    const std::size_t estimatedRows = std::min(EstimatedRows(size, rowsPerByte), MaxMeasuredSamples);
    std::atomic<int> nextList{0};
    std::latch listsSized(TSampleCollector::JoinedLists);
    std::atomic<bool> sizingFailed{false};
    TShareJoiner joiner(parts, joined, estimatedRows);
    std::atomic<std::size_t> nextUnplaced{0};
    const auto join = [&]() noexcept {
        try {
            outcome = joiner.Finish(error);
            nextUnplaced = joiner.FirstUnplaced();
            if (sizingFailed) {
                error = ReadErrorAt(0, 0, OutOfMemory);
                outcome = TJoinOutcome::Refused;
            }
        } catch (const std::bad_alloc&) {
            error = ReadErrorAt(0, 0, OutOfMemory);
            outcome = TJoinOutcome::Refused;
        }
    };
    std::barrier readAndJoined(static_cast<std::ptrdiff_t>(threads), join);
    std::atomic<std::uint64_t> bytesRead{0};
    std::atomic<std::size_t> nextShare{0};
    // Sizes one list, or every list left.
    const auto sizeLists = [&](bool everyListLeft) {
        for (int list; (list = nextList++) < TSampleCollector::JoinedLists;) {
            try {
                joined.SizeListForJoin(list, estimatedRows);
            } catch (const std::bad_alloc&) { sizingFailed = true; }
            listsSized.count_down();
            if (!everyListLeft) return;
        }
    };
    const auto place = [&](std::size_t k) {
        if (!sizingFailed) joined.Place(parts[k].Rows->Collector(), parts[k].Place);
        parts[k].Rows.reset();
    };
    // afterShare is called after each share this thread read.
    const auto readAndPlace = [&](const auto& afterShare) {
        sizeLists(false);
        std::vector<std::size_t> placeable;
        for (std::size_t k; (k = nextShare++) < shares;) {
            ReadShare(file.Descriptor(), format, commentMark, rowsPerByte, bytesRead, parts[k]);
            joiner.ShareRead(k, placeable);
            if (!placeable.empty()) {
                // The lists not yet being sized are sized here; the others soon will be.
                sizeLists(true);
                listsSized.wait();
            }
            for (const std::size_t placed : placeable) place(placed);
            afterShare();
        }
        sizeLists(true);
        readAndJoined.arrive_and_wait();
        if (outcome != TJoinOutcome::Placed) return;
        for (std::size_t k; (k = nextUnplaced++) < shares;) place(k);
    };
    const std::function<void()> work = [&readAndPlace] { readAndPlace([] {}); };
    shareThreads.Run(work);
    // The other threads wait for this one at the barrier, so what the progress throws waits
    // until they are done.
    std::exception_ptr progressFailure;
    readAndPlace([&] {
        if (!progress || progressFailure) return;
        try {
            progress(std::min(bytesRead.load(), size), size);
        } catch (...) { progressFailure = std::current_exception(); }
    });
    shareThreads.Wait();
    if (progressFailure) std::rethrow_exception(progressFailure);
    if (progress) progress(size, size);

    if (outcome == TJoinOutcome::ReadLineByLine) return std::nullopt;
    if (outcome == TJoinOutcome::Refused) return RefusedData(std::move(error));
    try {
        for (const TFileShare& part : parts) joined.PlaceSeam(part.Place);
        return joined.Finish();
    } catch (const std::bad_alloc&) { return RefusedData(ReadErrorAt(0, 0, OutOfMemory)); }
}

} // namespace loopsmith
