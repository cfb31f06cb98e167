#include "io/CsvCells.h"

#include "common/ZXCodePage.h"
#include "io/CsvFormatGuess.h"

#include <cstring>

namespace loopsmith {
namespace {

bool IsBlank(char c, char separator) {
    return c == ' ' || (c == '\t' && separator != '\t');
}

// The cell starting at pos (blanks before it skipped) up to the separator; pos moves onto
// the separator or to the end of line.
std::string_view NextCell(std::string_view line, char separator, std::size_t& pos) {
    const std::size_t n = line.size();
    while (pos < n && IsBlank(line[pos], separator)) ++pos;
    const std::size_t start = pos;
    if (pos < n && line[pos] == '"') {
        std::size_t close = pos + 1;
        while (close < n && !(line[close] == '"' && (close + 1 >= n || line[close + 1] != '"')))
            close += line[close] == '"' ? 2 : 1;
        if (close < n) {
            std::size_t after = close + 1;
            while (after < n && IsBlank(line[after], separator)) ++after;
            const bool endsHere =
                after == n || (separator == BlankSeparator ? after > close + 1 : line[after] == separator);
            if (endsHere) {
                pos = after;
                return line.substr(start + 1, close - start - 1);
            }
        }
    }
    if (separator == BlankSeparator) {
        while (pos < n && line[pos] != ' ' && line[pos] != '\t') ++pos;
        return line.substr(start, pos - start);
    }
    const void* found = std::memchr(line.data() + pos, separator, n - pos);
    pos = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) : n;
    std::size_t end = pos;
    while (end > start && IsBlank(line[end - 1], separator)) --end;
    return line.substr(start, end - start);
}

} // namespace

void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells) {
    cells.clear();
    std::size_t pos = 0;
    const std::size_t n = line.size();
    if (separator == BlankSeparator) {
        for (;;) {
            while (pos < n && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            if (pos == n) return;
            cells.push_back(NextCell(line, separator, pos));
        }
    }
    for (;;) {
        cells.push_back(NextCell(line, separator, pos));
        if (pos >= n) return;
        ++pos; // the separator
    }
}

std::string CellText(std::string_view cell) {
    std::string undoubled;
    undoubled.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        undoubled += cell[i];
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return zx::Utf8FromUtf8OrWindows1252(undoubled);
}

} // namespace loopsmith
