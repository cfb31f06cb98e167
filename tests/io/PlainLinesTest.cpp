// The plain lines are read straight from the buffer without splitting them into cells; a
// line it takes must give the values the cell by cell reading gives, and a line it cannot
// take is left to that reading. The texts lie in buffers of their exact size, so that a
// read past the last line end shows under the address sanitizer.
#include "io/CsvFormatGuess.h"
#include "io/DecimalNumber.h"
#include "io/PlainLines.h"
#include "io/SampleCollector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace loopsmith {
namespace {

// The layouts the reading takes different ways: every column a signal (three or two of
// them), and a column that holds none.
struct TLayout {
    const char* Name;
    int ColumnCount;
    int TimeColumn, InputColumn, OutputColumn;
    // The line of a row whose cells are given, with the separator and as many cells as
    // the layout has.
    std::string Row(const std::string& time, const std::string& input, const std::string& output,
                    char separator) const {
        std::string cells[4];
        cells[TimeColumn] = time;
        if (InputColumn >= 0) cells[InputColumn] = input;
        cells[OutputColumn] = output;
        if (ColumnCount == 4) cells[0] = "x";
        std::string line;
        for (int k = 0; k < ColumnCount; ++k) line += (k == 0 ? "" : std::string(1, separator)) + cells[k];
        return line + "\n";
    }
    TCsvFormat Format(char separator, char decimal) const {
        TCsvFormat format;
        format.Separator = separator;
        format.Decimal = decimal;
        format.ColumnCount = ColumnCount;
        format.TimeColumn = TimeColumn;
        format.InputColumn = InputColumn;
        format.OutputColumn = OutputColumn;
        return format;
    }
};
constexpr TLayout Layouts[] = {
    {"t,u,y", 3, 0, 1, 2},
    {"y,t", 2, 1, -1, 0},
    {"index,t,u,y", 4, 1, 2, 3},
};

struct TPlainReading {
    bool Ok = false;
    std::size_t Bytes = 0;
    std::uint64_t Lines = 0;
    TMeasuredData Data;
};

TPlainReading ReadPlain(const std::string& text, const TCsvFormat& format) {
    const auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    TSampleCollector collector(1, 2, 3, false);
    TPlainReading reading;
    reading.Ok =
        TPlainLines(format, std::nullopt)
            .Read(std::string_view(buffer.get(), text.size()), text.size(), 1, collector, reading.Bytes, reading.Lines);
    if (reading.Ok && reading.Lines >= 2) reading.Data = collector.Finish().Data;
    return reading;
}

// Each cell stands as the output of a row between two plain rows, and once more as the
// output of the last line, with no byte after it, in every layout (the output is the last
// cell of a line in some of them and the first in another).
TEST(PlainLines, TakeExactlyTheNumbersTheCellReadingTakes) {
    const char* const cells[] = {
        "0",
        "40",
        "-3.25",
        "+7",
        ".5",
        "5.",
        "1e3",
        "1E-3",
        "-2.5e+2",
        "00012.50",
        "123456789012345678901234",
        "0.1234567890123456789",
        "1e",
        "1e+",
        "e5",
        "-",
        "+",
        "--1",
        "1.2.3",
        ".",
        "",
        "1x",
        " 1",
        "1 ",
        "\"1\"",
        "inf",
        "nan",
        "0x10",
        "1e400",
        "4e-320",
        "9007199254740993",
        "12345678901234567890",
        "1\r",
    };
    for (const TLayout& layout : Layouts) {
        for (const char decimal : {'.', ','}) {
            const char separator = decimal == '.' ? ',' : ';';
            const TCsvFormat format = layout.Format(separator, decimal);
            for (std::string cell : cells) {
                if (decimal == ',')
                    for (char& c : cell)
                        if (c == '.') c = ',';
                // A CR before the line end belongs to the line end, not to the cell.
                const bool endsLine = layout.OutputColumn == layout.ColumnCount - 1;
                const std::string number =
                    endsLine && !cell.empty() && cell.back() == '\r' ? cell.substr(0, cell.size() - 1) : cell;
                const std::optional<double> expected = ParseDecimal(number, decimal);
                const bool fits = expected && std::fabs(*expected) <= 3.4e38;
                for (const bool last : {false, true}) {
                    const std::string text = layout.Row("1", "0", "0", separator) +
                                             layout.Row("2", "0", cell, separator) +
                                             (last ? "" : layout.Row("3", "0", "0", separator));
                    const TPlainReading reading = ReadPlain(text, format);
                    SCOPED_TRACE(std::string(layout.Name) + " \"" + cell + "\" " + (last ? "last" : "middle") +
                                 " decimal " + decimal);
                    ASSERT_TRUE(reading.Ok || !fits);
                    if (!expected) {
                        // Left to the cell by cell reading, which words the error.
                        EXPECT_EQ(reading.Lines, 1u);
                        EXPECT_EQ(reading.Bytes, text.find('\n') + 1);
                        continue;
                    }
                    if (!fits) continue;
                    ASSERT_EQ(reading.Lines, last ? 2u : 3u);
                    EXPECT_EQ(reading.Bytes, text.size());
                    EXPECT_EQ(reading.Data.Output[1], static_cast<float>(*expected));
                }
            }
        }
    }
}

// Lines of other shapes: a line end of CR LF, a last line without a line end, a blank or
// comment line, a quoted cell, too few or too many cells, and a column the reading skips.
TEST(PlainLines, LeaveLinesOfOtherShapesToTheCellReading) {
    const TCsvFormat format = Layouts[0].Format(',', '.');
    const struct {
        const char* Text;
        std::uint64_t Lines; // taken before the first line that is not plain
    } cases[] = {
        {"1,2,3\r\n4,5,6\r\n", 2},
        {"1,2,3\n4,5,6", 1},
        {"1,2,3\n\n4,5,6\n", 1},
        {"1,2,3\n 4,5,6\n", 1},
        {"1,2,3\n4,\"5\",6\n", 1},
        {"1,2,3\n4,5\n", 1},
        {"1,2,3\n4,5,6,7\n", 1},
        {"1,2,3\r4,5,6\n", 0},
        {"1,2,3\n4,5,6\r\r\n", 1},
        {"", 0},
        {"\n", 0},
    };
    for (const auto& c : cases) {
        const TPlainReading reading = ReadPlain(c.Text, format);
        EXPECT_TRUE(reading.Ok) << c.Text;
        EXPECT_EQ(reading.Lines, c.Lines) << c.Text;
    }
    // Two columns: a third cell, or a missing one, is no plain line.
    const TCsvFormat two = Layouts[1].Format(',', '.');
    EXPECT_EQ(ReadPlain("1,2\n3,4,5\n", two).Lines, 1u);
    EXPECT_EQ(ReadPlain("1,2\n3\n", two).Lines, 1u);
    EXPECT_EQ(ReadPlain("1,2\r\n3,4\r\n", two).Lines, 2u);

    const TCsvFormat skipping = Layouts[2].Format(',', '.');
    const TPlainReading reading = ReadPlain("a,1,2,3\nb b,4,5,6\n\"c,d\",7,8,9\n", skipping);
    EXPECT_EQ(reading.Lines, 2u);
    ASSERT_EQ(reading.Data.Time.size(), 2u);
    EXPECT_EQ(reading.Data.Time[1], 4.0f);
    EXPECT_EQ(reading.Data.Output[1], 6.0f);
}

} // namespace
} // namespace loopsmith
