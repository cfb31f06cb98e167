#include "io/CsvFormatGuess.h"

#include "common/ZXFormat.h"
#include "io/ClockTime.h"
#include "io/ColumnContent.h"
#include "io/CsvCells.h"
#include "io/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unistd.h>

namespace loopsmith {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct TSampleLine {
    std::uint64_t Number;
    std::string_view Text;
};

// The line feeds of text, counted in blocks of a fixed length: a loop the compiler
// vectorises, where a count over the whole text went byte by byte.
std::size_t CountLineFeeds(std::string_view text) {
    constexpr std::size_t Block = 256;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + Block <= text.size(); i += Block) {
        unsigned inBlock = 0;
        for (std::size_t j = 0; j < Block; ++j) inBlock += text[i + j] == '\n' ? 1U : 0U;
        count += inBlock;
    }
    for (; i < text.size(); ++i) count += text[i] == '\n' ? 1 : 0;
    return count;
}

std::vector<TSampleLine> SampleLines(std::string_view sample) {
    if (sample.substr(0, ByteOrderMark.size()) == ByteOrderMark) sample.remove_prefix(ByteOrderMark.size());
    std::vector<TSampleLine> lines;
    lines.reserve(CountLineFeeds(sample) + 1);
    std::uint64_t number = 0;
    while (!sample.empty()) {
        const std::size_t end = sample.find('\n');
        std::string_view line = sample.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({++number, line});
        if (end == std::string_view::npos) break;
        sample.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The numbers of the sample's lines as one dialect read them: of each line that holds a
// number in every cell (and at least two cells), its cells' count and their numbers, so that
// the column guess need not split and read those lines again.
struct TLineNumbers {
    // Per sample line: the first of its numbers in Values, or NotAllNumbers.
    static constexpr std::size_t NotAllNumbers = static_cast<std::size_t>(-1);
    std::vector<std::size_t> First;
    std::vector<std::size_t> Count;
    std::vector<double> Values;
};

// A data line: at least two cells, each a number, a time stamp or missing, at least one a
// number. With numbers, those of a line of numbers only are kept there as sample line line's.
bool IsDataLine(const std::vector<std::string_view>& cells, char decimal, TLineNumbers* numbers = nullptr,
                std::size_t line = 0) {
    if (cells.size() < 2) return false;
    bool anyNumber = false;
    bool allNumbers = true;
    bool data = true;
    const std::size_t start = numbers ? numbers->Values.size() : 0;
    for (const std::string_view cell : cells) {
        // No missing cell reads as a number, so the usual cell is tried as one first.
        if (const std::optional<double> value = ParseDecimal(cell, decimal)) {
            anyNumber = true;
            if (numbers) numbers->Values.push_back(*value);
            continue;
        }
        allNumbers = false;
        if (IsMissingCell(cell) || ParseClockTime(cell)) continue;
        data = false;
        break;
    }
    if (numbers) {
        if (allNumbers) {
            numbers->First[line] = start;
            numbers->Count[line] = cells.size();
        } else {
            numbers->Values.resize(start);
        }
    }
    return data && anyNumber;
}

// A line of numbers between single separators and nothing else, the usual line of a logger,
// read in one scan: its numbers appended to values and their count, which is what SplitCells
// and IsDataLine find in it, as no cell holds a blank, a quote or a missing value. Any
// other line gives 0 and leaves values as they were; it takes their way.
std::size_t PlainNumberLine(std::string_view line, char separator, char decimal, std::vector<double>& values) {
    const std::size_t start = values.size();
    const char* p = line.data();
    const char* const end = p + line.size();
    std::size_t count = 0;
    for (;;) {
        double value = 0.0;
        // A number cannot run on into the separator, which is no part of one.
        const char* const stop = ScanDecimal(p, end, decimal, value);
        if (stop == nullptr || (stop != end && *stop != separator)) {
            values.resize(start);
            return 0;
        }
        values.push_back(value);
        ++count;
        if (stop == end) return count;
        p = stop + 1;
    }
}

struct TDialectScore {
    char Separator;
    char Decimal;
    int Columns = 0;
    int DataLines = 0;
    std::size_t FirstDataLine = 0; // index into the sample lines
};

// How well a separator and decimal separator explain the sample: the data lines that have
// the most common number of cells.
TDialectScore ScoreDialect(const std::vector<TSampleLine>& lines, char separator, char decimal,
                           std::optional<int> headerLines, TLineNumbers& numbers) {
    TDialectScore score{separator, decimal};
    std::map<int, int> linesByColumns;
    std::map<int, std::size_t> firstByColumns;
    std::vector<std::string_view> cells;
    numbers.First.assign(lines.size(), TLineNumbers::NotAllNumbers);
    numbers.Count.assign(lines.size(), 0);
    numbers.Values.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (headerLines && lines[i].Number <= static_cast<std::uint64_t>(*headerLines)) continue;
        if (IsBlankLine(lines[i].Text)) continue;
        const std::size_t first = numbers.Values.size();
        std::size_t plain = 0;
        if (separator != BlankSeparator) plain = PlainNumberLine(lines[i].Text, separator, decimal, numbers.Values);
        if (plain == 1) {
            // One number is no data line.
            numbers.Values.resize(first);
            continue;
        }
        if (plain != 0) {
            numbers.First[i] = first;
            numbers.Count[i] = plain;
        } else {
            SplitCells(lines[i].Text, separator, cells);
            if (!IsDataLine(cells, decimal, &numbers, i)) continue;
        }
        const int columns = static_cast<int>(plain != 0 ? plain : cells.size());
        if (linesByColumns[columns]++ == 0) firstByColumns[columns] = i;
    }
    for (const auto& [columns, count] : linesByColumns)
        // Of equally many lines, those that start first: a broken line is rather later.
        if (count > score.DataLines || (count == score.DataLines && firstByColumns[columns] < score.FirstDataLine)) {
            score.Columns = columns;
            score.DataLines = count;
            score.FirstDataLine = firstByColumns[columns];
        }
    return score;
}

// The spelling of a name the column guess compares: lower case (ASCII and the German
// letters), UTF-8.
std::string Folded(std::string_view name) {
    std::string folded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xC3' && i + 1 < name.size() &&
                   (name[i + 1] == '\x84' || name[i + 1] == '\x96' || name[i + 1] == '\x9C')) {
            folded += c;
            folded += static_cast<char>(name[++i] + 0x20); // Ä Ö Ü to ä ö ü
        } else {
            folded += c;
        }
    }
    return folded;
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The first word of a name ("T" of "T [°C]", "zeit" of "Zeit/s").
std::string_view FirstWord(std::string_view name) {
    std::size_t start = 0;
    while (start < name.size() && !IsWordByte(name[start])) ++start;
    std::size_t end = start;
    while (end < name.size() && IsWordByte(name[end])) ++end;
    return name.substr(start, end - start);
}

using TRole = TColumnNameRole;

constexpr std::array<std::string_view, 11> TimeWords = {
    "t", "time", "zeit", "timestamp", "zeitstempel", "sec", "secs", "seconds", "sekunden", "elapsed", "zeitpunkt"};
constexpr std::array<std::string_view, 25> InputWords = {"u",
                                                         "q",
                                                         "input",
                                                         "in",
                                                         "eingang",
                                                         "eingangssignal",
                                                         "stellgröße",
                                                         "stellgroesse",
                                                         "stellgrösse",
                                                         "stellwert",
                                                         "stellsignal",
                                                         "mv",
                                                         "cv",
                                                         "op",
                                                         "heizleistung",
                                                         "heizung",
                                                         "heater",
                                                         "leistung",
                                                         "power",
                                                         "ventil",
                                                         "valve",
                                                         "stellung",
                                                         "zulauf",
                                                         "zufluss",
                                                         "pumpe"};
constexpr std::array<std::string_view, 25> OutputWords = {"y",           "pv",
                                                          "output",      "out",
                                                          "ausgang",     "ausgangssignal",
                                                          "regelgröße",  "regelgroesse",
                                                          "regelgrösse", "istwert",
                                                          "messwert",    "temperatur",
                                                          "temperature", "temp",
                                                          "level",       "füllstand",
                                                          "fuellstand",  "niveau",
                                                          "druck",       "pressure",
                                                          "drehzahl",    "geschwindigkeit",
                                                          "speed",       "rpm",
                                                          "durchfluss"};
constexpr std::array<std::string_view, 7> IndexWords = {"", "index", "nr", "unnamed", "#", "lfd", "zeile"};
constexpr std::array<std::string_view, 4> SetPointWords = {"sp", "sollwert", "setpoint", "sollw"};
// German lab names are compounds: "PumpeRechts", "NiveauTank2", "Motorspannung".
constexpr std::array<std::string_view, 7> InputParts = {"pumpe",    "ventil", "heiz", "spannung",
                                                        "leistung", "zulauf", "stell"};
constexpr std::array<std::string_view, 8> OutputParts = {"niveau",   "temperatur",      "füllstand", "fuellstand",
                                                         "drehzahl", "geschwindigkeit", "druck",     "pegel"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

template <std::size_t N>
bool StartsOrEndsWithOneOf(std::string_view word, const std::array<std::string_view, N>& parts) {
    return std::any_of(parts.begin(), parts.end(), [word](std::string_view part) {
        return word.size() >= part.size() &&
               (word.substr(0, part.size()) == part || word.substr(word.size() - part.size()) == part);
    });
}

// The last word of a name: the signal of a tag ("PV" of "TIC101.PV", "MV" of "Kessel_MV").
std::string_view LastWord(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && !IsWordByte(name[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && IsWordByte(name[start - 1])) --start;
    return name.substr(start, end - start);
}

// A letter and digits as loggers number their channels: Q1 the heater, T1 a temperature.
TRole RoleOfChannel(std::string_view word) {
    if (word.size() < 2 || !std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return TRole::None;
    switch (word.front()) {
        case 'Q':
        case 'q':
        case 'U':
        case 'u': return TRole::Input;
        case 'T':
        case 'Y':
        case 'y': return TRole::Output;
        default: return TRole::None;
    }
}

TRole RoleOfName(std::string_view name) {
    const std::string_view word = FirstWord(name);
    // The single letters follow the usual notation: t the time, T a temperature.
    if (word == "T") return TRole::Output;
    if (word == "t") return TRole::Time;
    const std::string folded = Folded(word);
    if (IsOneOf(folded, TimeWords)) return TRole::Time;
    if (IsOneOf(folded, InputWords)) return TRole::Input;
    if (IsOneOf(folded, OutputWords)) return TRole::Output;
    if (name == "#" || IsOneOf(folded, IndexWords)) return TRole::Index;
    if (IsOneOf(folded, SetPointWords) || folded.starts_with("soll") || folded.starts_with("setpoint"))
        return TRole::SetPoint;
    if (const std::string_view last = LastWord(name); last.size() != name.size() && last != word) {
        const std::string tag = Folded(last);
        if (tag == "pv") return TRole::Output;
        if (tag == "op" || tag == "mv" || tag == "out" || tag == "cv") return TRole::Input;
        if (tag == "sp") return TRole::SetPoint;
    }
    if (const TRole channel = RoleOfChannel(word); channel != TRole::None) return channel;
    if (StartsOrEndsWithOneOf(folded, InputParts)) return TRole::Input;
    if (StartsOrEndsWithOneOf(folded, OutputParts)) return TRole::Output;
    return TRole::None;
}

// A row of units: every cell empty, in brackets, or a short word of no letters but unit
// signs ("s", "°C", "%", "m3/h").
bool IsUnitsRow(const std::vector<std::string>& cells) {
    bool anyUnit = false;
    for (const std::string& cell : cells) {
        if (cell.empty()) continue;
        const char first = cell.front();
        const char last = cell.back();
        const bool bracketed = (first == '[' && last == ']') || (first == '(' && last == ')');
        if (!bracketed) {
            static constexpr std::array<std::string_view, 24> Units = {
                "s",   "ms",   "min", "h",  "°c", "degc", "k",    "%",   "v",  "mv",    "a",   "ma",
                "bar", "mbar", "pa",  "kw", "w",  "m",    "m3/h", "l/h", "hz", "1/min", "rpm", "-"};
            if (!IsOneOf(Folded(cell), Units)) return false;
        }
        anyUnit = true;
    }
    return anyUnit;
}

// Seconds per unit of a time unit ("ms", "[min]", "h"), or nothing for another text.
std::optional<double> SecondsPerUnit(std::string_view unit) {
    while (!unit.empty() && (unit.front() == '[' || unit.front() == '(' || unit.front() == ' ')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ']' || unit.back() == ')' || unit.back() == ' ')) unit.remove_suffix(1);
    const std::string folded = Folded(unit);
    static constexpr std::pair<std::string_view, double> Units[] = {
        {"s", 1.0},     {"sec", 1.0},          {"sek", 1.0},  {"ms", 1.0e-3},
        {"us", 1.0e-6}, {"\xC2\xB5s", 1.0e-6}, {"min", 60.0}, {"h", 3600.0},
    };
    for (const auto& [name, seconds] : Units)
        if (folded == name) return seconds;
    return std::nullopt;
}

// The unit of a column from the units row, else from the end of its name: "Zeit [ms]",
// "t (min)", "Zeit/s", "time_ms".
std::optional<double> TimeScaleOfColumn(const TCsvFormat& format, int column) {
    const auto index = static_cast<std::size_t>(column);
    if (index < format.ColumnUnits.size())
        if (const std::optional<double> seconds = SecondsPerUnit(format.ColumnUnits[index])) return seconds;
    const std::string& name = format.ColumnNames[index];
    const std::size_t mark = name.find_last_of("[(/_ ");
    if (mark == std::string::npos) return std::nullopt;
    return SecondsPerUnit(std::string_view(name).substr(mark + (name[mark] == '[' || name[mark] == '(' ? 0 : 1)));
}

// Why the user's choices cannot be used, or nothing.
std::string OptionsRefusal(const TCsvOptions& options) {
    if (options.Decimal && *options.Decimal != '.' && *options.Decimal != ',')
        return "Als Dezimalzeichen gehen nur Punkt und Komma.";
    if (options.Separator) {
        const char c = *options.Separator;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '"' || c == '\r' || c == '\n' || c == '\0' ||
            c == 'e' || c == 'E' || (c == '.' && options.Decimal != ','))
            return std::string("Das Zeichen \"") +
                   (c == '\r' || c == '\n' || c == '\0' ? std::string("?") : std::string(1, c)) +
                   "\" taugt nicht als Trennzeichen.";
        if (options.Decimal && c == *options.Decimal) return "Trennzeichen und Dezimalzeichen müssen verschieden sein.";
    }
    if (options.HeaderLines && *options.HeaderLines < 0) return "Die Zahl der Kopfzeilen darf nicht negativ sein.";
    return {};
}

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) list += ", ";
        list += names[i].empty() ? "(" + std::to_string(i + 1) + ")" : "\"" + names[i] + "\"";
    }
    return list;
}

// The column that choice names, by its 1-based number or its name; -1 for NoColumn. An
// error text when there is no such column.
std::optional<int> ChosenColumn(const std::string& choice, const TCsvFormat& format, std::string& error) {
    if (choice == NoColumn) return -1;
    if (!choice.empty() && std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const std::size_t number = choice.size() > 9 ? 0 : std::stoul(choice);
        if (number >= 1 && number <= static_cast<std::size_t>(format.ColumnCount)) return static_cast<int>(number - 1);
        error =
            "Spalte " + choice + " gibt es nicht; die Datei hat " + std::to_string(format.ColumnCount) + " Spalten.";
        return std::nullopt;
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < format.ColumnCount; ++i) {
            const std::string& name = format.ColumnNames[static_cast<std::size_t>(i)];
            if (pass == 0 ? name == choice : Folded(name) == Folded(choice)) return i;
        }
    error = "Keine Spalte heißt \"" + choice + "\"; die Spalten sind " + NameList(format.ColumnNames) + ".";
    return std::nullopt;
}

// A row of numbers in another number of cells than the data (at least two): its cells up to
// the data's count each a number, a time stamp or missing, at least one a number; cells
// beyond are left out, as an event column beside the first row ("0;0;20;Start").
bool IsNumberRow(std::string_view line, const TCsvFormat& format) {
    std::vector<std::string_view> cells;
    SplitCells(line, format.Separator, cells);
    if (cells.size() < 2) return false;
    cells.resize(std::min(cells.size(), static_cast<std::size_t>(format.ColumnCount)));
    return IsDataLine(cells, format.Decimal);
}

// "Zeile 2", "Zeilen 2 bis 4", "Zeilen 1, 3 bis 4" for ascending line numbers.
std::string LineRanges(const std::vector<std::uint64_t>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        if (i != 0) text += ", ";
        text += std::to_string(numbers[i]);
        if (last != i) text += " bis " + std::to_string(numbers[last]);
        i = last + 1;
    }
    return (numbers.size() == 1 ? "Zeile " : "Zeilen ") + text;
}

// The rows of numbers that a logger writes before the rows of the common number of cells:
// the guess of the header lines (where the user made none) ends before them, and they are
// read as data with their missing cells missing (RaggedRows).
void TakeRowsBeforeTheData(const std::vector<TSampleLine>& lines, bool guessed, TCsvFormat& format) {
    const auto header = static_cast<std::uint64_t>(format.HeaderLines);
    std::vector<std::string_view> cells;
    std::size_t first = 0; // the first line after the header lines with the data's count
    while (first < lines.size()) {
        const TSampleLine& line = lines[first];
        SplitCells(line.Text, format.Separator, cells);
        if (line.Number > header && !IsBlankLine(line.Text) && static_cast<int>(cells.size()) == format.ColumnCount)
            break;
        ++first;
    }
    if (first == lines.size()) return;
    std::size_t start = first;
    if (guessed)
        while (start > 0 && IsNumberRow(lines[start - 1].Text, format)) --start;
    const auto headerLines = static_cast<int>(lines[start].Number - 1);
    for (std::size_t i = start; i < first; ++i)
        if (!IsBlankLine(lines[i].Text) && !IsNumberRow(lines[i].Text, format)) return;
    format.HeaderLines = headerLines;
    format.RaggedRows = static_cast<int>(lines[first].Number - 1) - headerLines;
}

// Once the time column is known: rows before the data whose times do not lead up to the
// data's first stay header lines. The notes name the rows read so and the rows of numbers
// that stay header lines.
void CheckRowsBeforeTheData(const std::vector<TSampleLine>& lines, const std::vector<bool>& clockColumns,
                            TCsvFormat& format) {
    const auto column = static_cast<std::size_t>(format.TimeColumn);
    const auto timeOf = [&](std::string_view line, bool& missing) -> std::optional<double> {
        std::vector<std::string_view> cells;
        SplitCells(line, format.Separator, cells);
        missing = column >= cells.size() || IsMissingCell(cells[column]);
        if (missing) return std::nullopt;
        return clockColumns[column] ? ParseClockTime(cells[column]) : ParseDecimal(cells[column], format.Decimal);
    };
    const auto firstRagged = static_cast<std::uint64_t>(format.HeaderLines) + 1;
    const std::uint64_t firstFull = firstRagged + static_cast<std::uint64_t>(format.RaggedRows);
    std::vector<std::uint64_t> ragged;
    std::optional<double> last;
    bool inTime = true;
    for (const TSampleLine& line : lines) {
        if (line.Number < firstRagged || IsBlankLine(line.Text)) continue;
        if (line.Number > firstFull) break;
        bool missing = false;
        const std::optional<double> time = timeOf(line.Text, missing);
        if (!missing && (!time || (last && *time < *last))) inTime = false;
        if (time) last = time;
        if (line.Number < firstFull) ragged.push_back(line.Number);
    }
    if (!ragged.empty() && !inTime) {
        format.HeaderLines += format.RaggedRows;
        format.RaggedRows = 0;
    } else if (!ragged.empty()) {
        format.Warnings.push_back(LineRanges(ragged) + (ragged.size() == 1 ? " hat" : " haben") + " nicht die " +
                                  std::to_string(format.ColumnCount) + " Zellen der Daten; " +
                                  (ragged.size() == 1 ? "sie wird" : "sie werden") +
                                  " als Messwerte gelesen, fehlende Zellen als leer, überzählige übergangen.");
    }
    std::vector<std::uint64_t> skipped;
    for (const TSampleLine& line : lines) {
        if (line.Number > static_cast<std::uint64_t>(format.HeaderLines)) break;
        if (IsNumberRow(line.Text, format)) skipped.push_back(line.Number);
    }
    if (!skipped.empty())
        format.Warnings.push_back(
            LineRanges(skipped) + (skipped.size() == 1 ? " enthält" : " enthalten") + " Zahlen, " +
            (skipped.size() == 1 ? "gilt aber als Kopfzeile und wird" : "gelten aber als Kopfzeilen und werden") +
            " nicht gelesen.");
}

// A header line marked as a comment ("# Kommentar", "# t u y") without its mark: its words
// are names only when they are as many as the columns. A mark followed by the separator is
// the name of a first column ("#,t,u,y").
std::string_view WithoutCommentMark(std::string_view line, char separator) {
    const std::size_t mark = line.find_first_not_of(" \t");
    if (mark == std::string_view::npos || line[mark] != '#') return line;
    const std::size_t next = line.find_first_not_of(" \t", mark + 1);
    if (next != std::string_view::npos && line[next] == separator && separator != BlankSeparator) return line;
    return line.substr(mark + 1);
}

// Names and units from the header lines that have as many cells as the data: the names are
// the last such line that is no units row, the units a units row after it.
void ReadHeader(const std::vector<TSampleLine>& lines, TCsvFormat& format) {
    format.ColumnNames.assign(static_cast<std::size_t>(format.ColumnCount), std::string());
    std::vector<std::vector<std::string>> candidates;
    std::vector<std::string_view> cells;
    for (const TSampleLine& line : lines) {
        if (line.Number > static_cast<std::uint64_t>(format.HeaderLines)) break;
        SplitCells(WithoutCommentMark(line.Text, format.Separator), format.Separator, cells);
        if (static_cast<int>(cells.size()) != format.ColumnCount) continue;
        std::vector<std::string> texts;
        texts.reserve(cells.size());
        for (const std::string_view cell : cells) texts.push_back(CellText(cell));
        candidates.push_back(std::move(texts));
    }
    std::optional<std::size_t> names;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!IsUnitsRow(candidates[i])) names = i;
    if (!names) {
        if (candidates.empty()) return;
        names = 0;
    }
    format.ColumnNames = candidates[*names];
    for (std::size_t i = *names + 1; i < candidates.size(); ++i)
        if (IsUnitsRow(candidates[i])) {
            format.ColumnUnits = candidates[i];
            break;
        }
}

// Of a file longer than its start, the content is judged on at most this many rows of the
// start; further on, the lines spread over the file speak for it (a step between shows as a
// jump from the last of these rows to the first spread one).
constexpr std::size_t ContentStartRows = 1000;

// The numbers of the sample's data lines column by column, from the rows that hold a number
// (or a time stamp) in every column.
// The lines from further into the file follow those of its start, numbered 0: they are no
// header. startRows counts the rows from the start.
// The sample's own lines (the first numbers.First.size() of lines) are taken from the
// numbers the format's dialect read, where no column holds time stamps: a line of numbers
// only has its numbers there, and any other line has a cell that is no number, which makes
// the row incomplete.
std::vector<TColumnSample> SampleColumns(const std::vector<TSampleLine>& lines, const TCsvFormat& format,
                                         const std::vector<bool>& clockColumns, const TLineNumbers& numbers,
                                         std::size_t& startRows) {
    const bool anyClock = std::find(clockColumns.begin(), clockColumns.end(), true) != clockColumns.end();
    std::vector<TColumnSample> columns(static_cast<std::size_t>(format.ColumnCount));
    std::vector<std::string_view> cells;
    std::vector<double> row(columns.size());
    bool later = false;
    const bool spread = !lines.empty() && lines.back().Number == 0 && !columns.empty();
    startRows = 0;
    for (const TSampleLine& line : lines) {
        if (line.Number == 0 && !later) {
            later = true;
            startRows = columns.front().Values.size();
        }
        if (!later && spread && columns.front().Values.size() >= ContentStartRows) continue;
        if (line.Number > 0 && line.Number <= static_cast<std::uint64_t>(format.HeaderLines)) continue;
        if (IsBlankLine(line.Text)) continue;
        const std::size_t index = static_cast<std::size_t>(&line - lines.data());
        if (!anyClock && index < numbers.First.size()) {
            const std::size_t first = numbers.First[index];
            if (first == TLineNumbers::NotAllNumbers || numbers.Count[index] != columns.size()) continue;
            const double* const values = numbers.Values.data() + first;
            if (!std::all_of(values, values + columns.size(), [](double v) { return std::isfinite(v); })) continue;
            for (std::size_t i = 0; i < columns.size(); ++i) columns[i].Values.push_back(values[i]);
            continue;
        }
        SplitCells(line.Text, format.Separator, cells);
        if (cells.size() != columns.size()) continue;
        bool complete = true;
        for (std::size_t i = 0; i < cells.size() && complete; ++i) {
            const std::optional<double> value =
                clockColumns[i] ? ParseClockTime(cells[i]) : ParseDecimal(cells[i], format.Decimal);
            complete = value.has_value() && std::isfinite(*value);
            if (complete) row[i] = *value;
        }
        if (!complete) continue;
        for (std::size_t i = 0; i < cells.size(); ++i) columns[i].Values.push_back(row[i]);
    }
    if (!later && !columns.empty()) startRows = columns.front().Values.size();
    return columns;
}

// The columns that stay empty in every data line of the sample, as after a separator that
// ends each line.
std::vector<bool> EmptyColumns(const std::vector<TSampleLine>& lines, const TCsvFormat& format) {
    std::vector<bool> empty(static_cast<std::size_t>(format.ColumnCount), true);
    std::size_t stillEmpty = empty.size();
    std::vector<std::string_view> cells;
    // Once every column has held something, no later line changes the answer.
    for (std::size_t l = 0; l < lines.size() && stillEmpty > 0; ++l) {
        const TSampleLine& line = lines[l];
        if (line.Number <= static_cast<std::uint64_t>(format.HeaderLines) || IsBlankLine(line.Text)) continue;
        SplitCells(line.Text, format.Separator, cells);
        if (cells.size() != empty.size()) continue;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!cells[i].empty() && empty[i]) {
                empty[i] = false;
                --stillEmpty;
            }
    }
    return empty;
}

// How each signal's column was decided, for the line that tells the user.
enum class TDecidedBy { User, Content, Name, Position, None };

struct TColumnDecision {
    TDecidedBy Input = TDecidedBy::None;
    TDecidedBy Output = TDecidedBy::None;
    TContentChoice Content;
    // The sample's rows from the start of the file; the later ones follow.
    std::size_t StartRows = 0;
};

// A sample long enough that a column constant over it is taken for constant.
constexpr std::size_t TellingRows = 4;

// The columns of time, input and output that the options leave open. The time by its name,
// as a column of time stamps, or as the first increasing column; the input and the output by
// what they hold (ColumnContent.h); what the content leaves open by the names and, where no
// name tells, in the order time, input, output among the remaining columns.
TColumnDecision GuessColumns(const TCsvOptions& options, const std::vector<TSampleLine>& lines,
                             const std::vector<bool>& clockColumns, TCsvFormat& format, const TLineNumbers& numbers) {
    TColumnDecision decision;
    int* const columns[] = {&format.TimeColumn, &format.InputColumn, &format.OutputColumn};
    const std::string* const choices[] = {&options.TimeColumn, &options.InputColumn, &options.OutputColumn};
    const TRole roles[] = {TRole::Time, TRole::Input, TRole::Output};
    std::vector<bool> taken(static_cast<std::size_t>(format.ColumnCount), false);
    bool guessed[3] = {};
    for (int r = 0; r < 3; ++r) {
        if (choices[r]->empty()) {
            guessed[r] = true;
            continue;
        }
        std::string error;
        const std::optional<int> column = ChosenColumn(*choices[r], format, error);
        if (!column) {
            format.ErrorText = error;
            return decision;
        }
        if (r == 0 && *column < 0) {
            format.ErrorText = "Ohne Zeitspalte lassen sich keine Messdaten lesen.";
            return decision;
        }
        *columns[r] = *column;
        if (*column >= 0) taken[static_cast<std::size_t>(*column)] = true;
    }
    if (!guessed[1]) decision.Input = TDecidedBy::User;
    if (!guessed[2]) decision.Output = TDecidedBy::User;
    // Without any name there is no header, and no column is marked an index by its empty name.
    const bool anyName = std::any_of(format.ColumnNames.begin(), format.ColumnNames.end(),
                                     [](const std::string& name) { return !name.empty(); });
    std::vector<TRole> named;
    for (const std::string& name : format.ColumnNames) named.push_back(anyName ? RoleOfName(name) : TRole::None);
    // A column of time stamps is the time whatever its name, and never a signal; a column
    // without a name that stays empty holds no signal either.
    const std::vector<bool> empty = EmptyColumns(lines, format);
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (clockColumns[i]) named[i] = TRole::Time;
        if (empty[i] && format.ColumnNames[i].empty()) named[i] = TRole::Index;
    }
    const auto takeByName = [&](int r) {
        for (int i = 0; i < format.ColumnCount; ++i)
            if (!taken[static_cast<std::size_t>(i)] && named[static_cast<std::size_t>(i)] == roles[r]) {
                *columns[r] = i;
                taken[static_cast<std::size_t>(i)] = true;
                return true;
            }
        return false;
    };

    // The content is read only where a column is left to guess.
    std::vector<TColumnSample> samples = guessed[0] || guessed[1] || guessed[2]
                                             ? SampleColumns(lines, format, clockColumns, numbers, decision.StartRows)
                                             : std::vector<TColumnSample>(static_cast<std::size_t>(format.ColumnCount));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i].Named = named[i];
    if (guessed[0] && !takeByName(0)) {
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i].Excluded = taken[i];
        if (const int increasing = IncreasingColumn(samples); increasing >= 0) {
            format.TimeColumn = increasing;
            taken[static_cast<std::size_t>(increasing)] = true;
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i].Excluded = taken[i];
    decision.Content = ChooseSignalsByContent(samples, guessed[1], guessed[2], guessed[1] ? -1 : format.InputColumn,
                                              decision.StartRows);
    for (const auto& [r, column] : {std::pair{1, decision.Content.Input}, std::pair{2, decision.Content.Output}}) {
        if (!guessed[r] || column < 0) continue;
        *columns[r] = column;
        taken[static_cast<std::size_t>(column)] = true;
        (r == 1 ? decision.Input : decision.Output) = TDecidedBy::Content;
    }
    // Where the content does not decide, a column that holds one value throughout a telling
    // sample is still no output, nor an input when that value is 0.
    const auto constantOver = [&](int column, bool zeroOnly) {
        const std::vector<double>& values = samples[static_cast<std::size_t>(column)].Values;
        if (values.size() < TellingRows) return false;
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return *low == *high && (!zeroOnly || *low == 0.0);
    };
    for (int i = 0; i < format.ColumnCount; ++i)
        if (!taken[static_cast<std::size_t>(i)] && constantOver(i, false) &&
            named[static_cast<std::size_t>(i)] != TRole::Input)
            named[static_cast<std::size_t>(i)] = TRole::SetPoint;
    for (int r = 1; r < 3; ++r)
        if (guessed[r] && *columns[r] < 0 && takeByName(r))
            (r == 1 ? decision.Input : decision.Output) = TDecidedBy::Name;
    // By position: only columns whose name tells nothing; with one such column left for the
    // signals and neither signal found, it is the output.
    std::vector<int> free;
    for (int i = 0; i < format.ColumnCount; ++i)
        if (!taken[static_cast<std::size_t>(i)] && named[static_cast<std::size_t>(i)] == TRole::None &&
            !constantOver(i, true))
            free.push_back(i);
    std::size_t next = 0;
    const std::size_t timeFromFree = guessed[0] && format.TimeColumn < 0 ? 1 : 0;
    const bool outputAlone = guessed[1] && guessed[2] && format.InputColumn < 0 && format.OutputColumn < 0 &&
                             free.size() == timeFromFree + 1;
    for (int r = 0; r < 3; ++r) {
        if (!guessed[r] || *columns[r] >= 0) continue;
        if (r == 1 && outputAlone) continue;
        if (next < free.size()) {
            *columns[r] = free[next++];
            if (r != 0) (r == 1 ? decision.Input : decision.Output) = TDecidedBy::Position;
        }
    }
    if (format.TimeColumn >= 0 &&
        (format.TimeColumn == format.InputColumn || format.TimeColumn == format.OutputColumn ||
         (format.InputColumn >= 0 && format.InputColumn == format.OutputColumn))) {
        format.ErrorText = "Zeit, Eingangs- und Ausgangssignal brauchen verschiedene Spalten.";
    } else if (format.TimeColumn < 0) {
        format.ErrorText = "Keine Spalte für die Zeit erkannt; bitte die Zeitspalte wählen.";
    } else if (format.OutputColumn < 0) {
        format.ErrorText = "Keine Spalte für das Ausgangssignal erkannt; bitte die Spalte wählen.";
    } else if (format.InputColumn < 0 && guessed[1]) {
        format.Warnings.push_back("Keine Spalte für das Eingangssignal erkannt; es wird 0 gesetzt.");
    }
    if (decision.Content.Input < 0) decision.Content.Step.reset();
    if (format.TimeColumn >= 0)
        format.ColumnSampleTimes = std::move(samples[static_cast<std::size_t>(format.TimeColumn)].Values);
    return decision;
}

std::string ColumnLabel(const TCsvFormat& format, int column) {
    const std::string& name = format.ColumnNames[static_cast<std::size_t>(column)];
    return name.empty() ? "Spalte " + std::to_string(column + 1) : name;
}

// "Eingang: Q1 (Sprung 0 → 50 bei t = 0); Ausgang: T1".
std::string ColumnChoiceLine(const TCsvFormat& format, const TColumnDecision& decision) {
    const auto how = [](TDecidedBy by) -> std::string {
        switch (by) {
            case TDecidedBy::User: return " (gewählt)";
            case TDecidedBy::Name: return " (nach dem Namen)";
            case TDecidedBy::Position: return " (nach der Reihenfolge)";
            default: return {};
        }
    };
    const std::vector<double>& times = format.ColumnSampleTimes;
    const auto timeOf = [&](std::size_t row) {
        if (row >= times.size()) return 0.0;
        const double origin = format.TimeFromZero ? times.front() : 0.0;
        return (times[row] - origin) * format.TimeScale;
    };
    std::string line = "Eingang: ";
    if (format.InputColumn < 0) {
        line += "keiner";
    } else {
        line += ColumnLabel(format, format.InputColumn);
        const TContentChoice& content = decision.Content;
        if (decision.Input == TDecidedBy::Content && content.Step && content.Step->Index < decision.StartRows)
            line +=
                " (Sprung " + StepText(content.Step->Before, content.Step->After, timeOf(content.Step->Index)) + ")";
        else if (decision.Input == TDecidedBy::Content && content.Step) {
            // Between two of the blocks read further into the file: the step lies between
            // the last row before it and the first after it.
            std::string text = StepText(content.Step->Before, content.Step->After, timeOf(content.Step->Index - 1));
            text.replace(text.find(" bei t = "), std::string_view(" bei t = ").size(), " zwischen t = ");
            line += " (Sprung " + text + " und " +
                    zx::TrimBlanks(zx::FormatValue("%.4g", timeOf(content.Step->Index))) + ")";
        } else if (decision.Input == TDecidedBy::Content)
            line += " (Sprung " + StepText(0.0, content.HeldLevel, timeOf(0)) + ")";
        else
            line += how(decision.Input);
    }
    line += "; Ausgang: " + ColumnLabel(format, format.OutputColumn) + how(decision.Output);
    return line;
}

// A time column of dates alone followed by one of clock times alone ("Datum;Uhrzeit", or a
// time stamp split at its blank) makes the time of both, unless the user took the clock
// column for a signal.
void JoinDateAndClock(std::string_view firstDataLine, TCsvFormat& format) {
    std::vector<std::string_view> cells;
    SplitCells(firstDataLine, format.Separator, cells);
    const auto clock = static_cast<std::size_t>(format.TimeColumn + 1);
    if (clock >= cells.size() || !ParseDate(cells[clock - 1]) || !ParseClockOfDay(cells[clock])) return;
    const int column = format.TimeColumn + 1;
    if (column == format.InputColumn || column == format.OutputColumn) return;
    format.ClockColumn = column;
    format.Warnings.push_back("Datum (Spalte " + std::to_string(column) + ") und Uhrzeit (Spalte " +
                              std::to_string(column + 1) + ") bilden zusammen die Zeit.");
}

} // namespace

std::string ColumnLayout(std::string_view sample) {
    const TCsvFormat format = GuessCsvFormat(sample);
    if (format.ColumnCount == 0) return {};
    std::string layout = std::string(1, format.Separator) + std::to_string(format.ColumnCount);
    for (const std::string& name : format.ColumnNames) layout += "\x1F" + name;
    return layout;
}

TCsvFormat GuessCsvFormat(std::string_view sample, const TCsvOptions& options, std::string_view later) {
    TCsvFormat format;
    format.TimeFromZero = options.TimeFromZero;
    format.ErrorText = OptionsRefusal(options);
    if (!format.Ok()) return format;
    const std::vector<TSampleLine> lines = SampleLines(sample);

    std::vector<char> separators = {'\t', ';', ',', BlankSeparator};
    std::vector<char> decimals = {'.', ','};
    if (options.Separator) separators = {*options.Separator};
    if (options.Decimal) decimals = {*options.Decimal};
    // A separator that the sample does not hold splits no line into cells, so its dialects
    // find no data line and cannot be the best: only the separators there are scored.
    const auto sampleHolds = [sample](char separator) {
        if (separator == BlankSeparator)
            return sample.find(' ') != std::string_view::npos || sample.find('\t') != std::string_view::npos;
        return sample.find(separator) != std::string_view::npos;
    };
    std::optional<TDialectScore> best;
    TLineNumbers bestNumbers, numbers;
    for (const char separator : separators) {
        if (!sampleHolds(separator)) continue;
        for (const char decimal : decimals) {
            if (separator == decimal) continue;
            const TDialectScore score = ScoreDialect(lines, separator, decimal, options.HeaderLines, numbers);
            if (!best || score.DataLines > best->DataLines) {
                best = score;
                std::swap(bestNumbers, numbers);
            }
        }
    }

    if (!best || best->DataLines == 0) {
        format.ErrorText = "In den ersten Zeilen steht keine Zeile mit Zahlen in mindestens zwei Spalten; "
                           "Trennzeichen und Dezimalzeichen lassen sich nicht erkennen.";
        if (options.Separator) format.Separator = *options.Separator;
        if (options.Decimal) format.Decimal = *options.Decimal;
    } else {
        format.Separator = best->Separator;
        format.Decimal = best->Decimal;
        format.ColumnCount = best->Columns;
        format.HeaderLines =
            options.HeaderLines ? *options.HeaderLines : static_cast<int>(lines[best->FirstDataLine].Number - 1);
        TakeRowsBeforeTheData(lines, !options.HeaderLines, format);
    }

    // The preview ends with a few data lines however many header lines come before them.
    constexpr std::size_t PreviewDataLines = 5;
    const auto headerLines = static_cast<std::size_t>(format.HeaderLines);
    const std::size_t firstPreviewed =
        headerLines + PreviewDataLines > CsvPreviewRows ? headerLines + PreviewDataLines - CsvPreviewRows : 0;
    std::vector<std::string_view> cells;
    for (const TSampleLine& line : lines) {
        if (line.Number <= firstPreviewed) continue;
        if (format.Preview.size() == CsvPreviewRows) break;
        SplitCells(line.Text, format.Separator, cells);
        TCsvPreviewRow row{line.Number, {}};
        for (const std::string_view cell : cells) row.Cells.push_back(CellText(cell));
        format.Preview.push_back(std::move(row));
    }
    if (!format.Ok()) return format;
    ReadHeader(lines, format);
    std::vector<bool> clockColumns(static_cast<std::size_t>(format.ColumnCount), false);
    SplitCells(lines[best->FirstDataLine].Text, format.Separator, cells);
    for (std::size_t i = 0; i < cells.size() && i < clockColumns.size(); ++i)
        clockColumns[i] = !ParseDecimal(cells[i], format.Decimal) && ParseClockTime(cells[i]);
    std::vector<TSampleLine> contentLines = lines;
    for (TSampleLine line : SampleLines(later)) {
        line.Number = 0;
        contentLines.push_back(line);
    }
    const TColumnDecision decision = GuessColumns(options, contentLines, clockColumns, format, bestNumbers);
    if (format.Ok()) CheckRowsBeforeTheData(lines, clockColumns, format);
    if (format.Ok() && clockColumns[static_cast<std::size_t>(format.TimeColumn)]) {
        format.TimeIsClock = true;
        format.TimeFromZero = true;
        JoinDateAndClock(lines[best->FirstDataLine].Text, format);
        format.Warnings.push_back("Die Zeitstempel werden ab dem ersten in Sekunden gezählt.");
    }
    if (format.Ok()) {
        if (options.TimeScale) {
            format.TimeScale = *options.TimeScale;
        } else if (const std::optional<double> seconds =
                       format.TimeIsClock ? std::nullopt : TimeScaleOfColumn(format, format.TimeColumn);
                   seconds && *seconds != 1.0) {
            format.TimeScale = *seconds;
            format.Warnings.push_back("Die Zeit wird in Sekunden umgerechnet (1 Einheit = " + DecimalText(*seconds) +
                                      " s).");
        }
        if (!(format.TimeScale > 0.0) || !std::isfinite(format.TimeScale))
            format.ErrorText = "Der Zeitfaktor muss eine positive Zahl sein.";
    }
    if (format.Ok()) format.ColumnChoice = ColumnChoiceLine(format, decision);
    return format;
}

std::string FileSpreadLines(int descriptor, std::uint64_t size, std::uint64_t after) {
    std::string lines;
    if (descriptor < 0 || size <= after + SpreadBlocks * SpreadBlockBytes) return lines;
    std::string block(SpreadBlockBytes, '\0');
    for (std::size_t k = 1; k <= SpreadBlocks; ++k) {
        const std::uint64_t offset = after + (size - after - SpreadBlockBytes) * k / SpreadBlocks;
        const ssize_t count = ::pread(descriptor, block.data(), block.size(), static_cast<off_t>(offset));
        if (count <= 0) break;
        const std::string_view read(block.data(), static_cast<std::size_t>(count));
        // The complete lines of the block: after its first line end, up to its last.
        const std::size_t first = read.find('\n');
        const std::size_t last = read.rfind('\n');
        if (first == std::string_view::npos || last == first) continue;
        lines.append(read.substr(first + 1, last - first));
    }
    return lines;
}

} // namespace loopsmith
