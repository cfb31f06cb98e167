#include "io/PlainLines.h"

#include "io/ClockTime.h"
#include "io/DecimalNumber.h"

#include <algorithm>

namespace loopsmith {
namespace {

std::vector<int> SignalOfColumn(const TCsvFormat& format) {
    std::vector<int> signals(static_cast<std::size_t>(std::max(format.ColumnCount, 0)), -1);
    const int columns[] = {format.TimeColumn, format.InputColumn, format.OutputColumn};
    for (int k = 0; k < 3; ++k)
        if (columns[k] >= 0 && columns[k] < format.ColumnCount) signals[static_cast<std::size_t>(columns[k])] = k;
    return signals;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

TPlainLines::TPlainLines(const TCsvFormat& format, std::optional<char> commentMark)
    : FUsable(format.Separator != BlankSeparator && format.Separator != format.Decimal && format.ColumnCount > 0),
      FSeparator(format.Separator),
      FDecimal(format.Decimal),
      FTimeIsClock(format.TimeIsClock),
      FCommentMark(commentMark.value_or('\n')),
      FSignalOfColumn(SignalOfColumn(format)) {
    // A separator that may continue a number would not end the number where the cell ends.
    if (std::string_view("0123456789+-eE").find(FSeparator) != std::string_view::npos) FUsable = false;
}

const char* TPlainLines::Line(const char* p, const char* const end, double (&values)[3]) const {
    // Blank, empty and comment lines, and the blanks the general reading drops, take the
    // general way.
    if (p == end || IsBlank(*p) || *p == '\n' || *p == '\r' || *p == FCommentMark) return nullptr;
    const std::size_t columns = FSignalOfColumn.size();
    for (std::size_t column = 0;; ++column) {
        const int signal = FSignalOfColumn[column];
        const char* cellEnd;
        if (signal < 0 || (signal == 0 && FTimeIsClock)) {
            // A quote may hide a separator, so a quoted cell leaves the line to the splitting.
            cellEnd = p;
            while (cellEnd != end && *cellEnd != FSeparator && *cellEnd != '\n' && *cellEnd != '"') ++cellEnd;
            if (cellEnd == end || *cellEnd == '"') return nullptr;
            if (signal == 0) {
                std::string_view cell(p, static_cast<std::size_t>(cellEnd - p));
                if (*cellEnd == '\n' && !cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
                if (cell.empty() || IsBlank(cell.front()) || IsBlank(cell.back())) return nullptr;
                const std::optional<double> time = ParseClockTime(cell);
                if (!time) return nullptr;
                values[0] = *time;
            }
        } else {
            cellEnd = ScanDecimal(p, end, FDecimal, values[signal]);
            if (cellEnd == nullptr || cellEnd == end) return nullptr;
        }
        if (column + 1 == columns) {
            if (*cellEnd == '\n') return cellEnd + 1;
            if (*cellEnd == '\r' && cellEnd + 1 != end && cellEnd[1] == '\n') return cellEnd + 2;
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
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* const lastStart = begin + std::min(startLimit, text.size());
    const char* p = begin;
    while (p < lastStart) {
        double values[3] = {0.0, 0.0, 0.0};
        const char* const next = Line(p, end, values);
        if (next == nullptr) break;
        if (!collector.AddRow(firstNumber + lines, values[0], values[1], values[2])) return false;
        ++lines;
        p = next;
    }
    bytes = static_cast<std::size_t>(p - begin);
    return true;
}

} // namespace loopsmith
