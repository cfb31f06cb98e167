#include "io/PlainLines.h"

#include "io/ClockTime.h"
#include "io/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace loopsmith {
namespace {

std::vector<TPlainLines::TCell> CellsOfLine(const TCsvFormat& format) {
    using TCell = TPlainLines::TCell;
    std::vector<TCell> cells(static_cast<std::size_t>(std::max(format.ColumnCount, 0)), TCell::Other);
    const int columns[] = {format.TimeColumn, format.InputColumn, format.OutputColumn};
    for (int k = 0; k < 3; ++k)
        if (columns[k] >= 0 && columns[k] < format.ColumnCount)
            cells[static_cast<std::size_t>(columns[k])] = static_cast<TCell>(k);
    if (format.TimeIsClock && format.TimeColumn >= 0 && format.TimeColumn < format.ColumnCount)
        cells[static_cast<std::size_t>(format.TimeColumn)] = TCell::ClockTime;
    return cells;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TPlainLines::TPlainLines(const TCsvFormat& format, std::optional<char> commentMark)
    : FUsable(format.Separator != BlankSeparator && format.Separator != format.Decimal && format.ColumnCount > 0),
      FSeparator(format.Separator), FDecimal(format.Decimal), FCommentMark(commentMark.value_or('\n')),
      FCells(CellsOfLine(format)) {
    // A separator that may continue a number would not end the number where the cell ends.
    // Date and clock in two cells are rare enough for the general reading.
    if (std::string_view("0123456789+-eE").find(FSeparator) != std::string_view::npos || format.ClockColumn >= 0)
        FUsable = false;
    if ((FCells.size() == 2 || FCells.size() == 3) &&
        std::all_of(FCells.begin(), FCells.end(), [](TCell cell) { return cell <= TCell::Output; })) {
        FNumberColumns = FCells.size();
        for (std::size_t column = 0; column < FNumberColumns; ++column)
            FNumberSignals[column] = static_cast<int>(FCells[column]);
    }
}

template <std::size_t Columns>
const char* TPlainLines::NumberLine(const char* p, const char* const end, TSampleCollector::TRowValues& values) const {
    // A line that starts with a blank or ends right away is no number; a comment is no line.
    if (*p == FCommentMark) return nullptr;
    for (std::size_t column = 0; column < Columns; ++column) {
        // Every line before end ends with a line end, which ends any number.
        p = ScanDecimal<false>(p, end, FDecimal, values[FNumberSignals[column]]);
        if (p == nullptr) return nullptr;
        if (column + 1 < Columns) {
            if (*p != FSeparator) return nullptr;
            ++p;
        }
    }
    if (*p == '\n') return p + 1;
    if (*p == '\r' && p[1] == '\n') return p + 2;
    return nullptr;
}

const char* TPlainLines::Line(const char* p, const char* const end, TSampleCollector::TRowValues& values) const {
    // Blank, empty and comment lines, and the blanks the general reading drops, take the
    // general way.
    if (IsBlank(*p) || *p == '\n' || *p == '\r' || *p == FCommentMark) return nullptr;
    const TCell* const last = &FCells.back();
    for (const TCell* cell = FCells.data();; ++cell) {
        const char* cellEnd;
        if (*cell <= TCell::Output) [[likely]] {
            // Every line before end ends with a line end, which ends any number.
            cellEnd = ScanDecimal<false>(p, end, FDecimal, values[static_cast<int>(*cell)]);
            if (cellEnd == nullptr) return nullptr;
        } else {
            // A quote may hide a separator, so a quoted cell leaves the line to the splitting.
            cellEnd = p;
            while (*cellEnd != FSeparator && *cellEnd != '\n' && *cellEnd != '"') ++cellEnd;
            if (*cellEnd == '"') return nullptr;
            if (*cell == TCell::ClockTime) {
                std::string_view text(p, static_cast<std::size_t>(cellEnd - p));
                if (*cellEnd == '\n' && !text.empty() && text.back() == '\r') text.remove_suffix(1);
                if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return nullptr;
                const std::optional<double> time = ParseClockTime(text);
                if (!time) return nullptr;
                values[0] = *time;
            }
        }
        if (cell == last) {
            if (*cellEnd == '\n') return cellEnd + 1;
            if (*cellEnd == '\r' && cellEnd[1] == '\n') return cellEnd + 2;
            return nullptr;
        }
        if (*cellEnd != FSeparator) return nullptr;
        p = cellEnd + 1;
    }
}

bool TPlainLines::Read(std::string_view text, std::size_t startLimit, std::uint64_t firstNumber,
                       TSampleCollector& collector, std::size_t& bytes, std::uint64_t& lines) const {
    bytes = 0;
    lines = 0;
    if (!FUsable) return true;
    switch (FNumberColumns) {
        case 2: return ReadEach<&TPlainLines::NumberLine<2>>(text, startLimit, firstNumber, collector, bytes, lines);
        case 3: return ReadEach<&TPlainLines::NumberLine<3>>(text, startLimit, firstNumber, collector, bytes, lines);
        default: return ReadEach<&TPlainLines::Line>(text, startLimit, firstNumber, collector, bytes, lines);
    }
}

template <TPlainLines::TLineFunction ReadLine>
bool TPlainLines::ReadEach(std::string_view text, std::size_t startLimit, std::uint64_t firstNumber,
                           TSampleCollector& collector, std::size_t& bytes, std::uint64_t& lines) const {
    const char* const begin = text.data();
    // The general reading hands in the rest of its buffer again after each line that is not
    // plain; such a first line goes back to it before the search for the last line end, so
    // that a file of such lines is not searched through once per line.
    if (startLimit == 0) return true;
    const void* const firstLineEnd = text.empty() ? nullptr : std::memchr(begin, '\n', text.size());
    if (firstLineEnd == nullptr) return true;
    TSampleCollector::TRowValues firstValues{};
    if ((this->*ReadLine)(begin, static_cast<const char*>(firstLineEnd) + 1, firstValues) == nullptr) return true;
    // Only lines that end within text are plain, so text is read up to its last line end.
    const void* const lastLineEnd = text.empty() ? nullptr : ::memrchr(begin, '\n', text.size());
    if (lastLineEnd == nullptr) return true;
    const char* const end = static_cast<const char*>(lastLineEnd) + 1;
    const char* const lastStart = begin + std::min<std::size_t>(startLimit, end - begin);
    // The rows go to the collector a batch at a time. A line sets only the values of the
    // signals the file holds; the others stay 0.
    constexpr std::size_t BatchRows = 128;
    std::array<TSampleCollector::TRowValues, BatchRows> batch{};
    std::size_t batched = 0;
    const char* p = begin;
    const auto handOver = [&] {
        const bool added = collector.AddRows(firstNumber + lines, batch.data(), batched);
        lines += batched;
        batched = 0;
        return added;
    };
    while (p < lastStart) {
        const char* const next = (this->*ReadLine)(p, end, batch[batched]);
        if (next == nullptr) break;
        p = next;
        if (++batched == BatchRows && !handOver()) return false;
    }
    if (batched != 0 && !handOver()) return false;
    bytes = static_cast<std::size_t>(p - begin);
    return true;
}

} // namespace loopsmith
