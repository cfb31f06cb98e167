#include "io/CsvCells.h"

#include "io/CsvFormatGuess.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

std::vector<std::string> Cells(std::string_view line, char separator) {
    std::vector<std::string_view> cells;
    SplitCells(line, separator, cells);
    return {cells.begin(), cells.end()};
}

using Row = std::vector<std::string>;

TEST(CsvCells, SplitsAtTheSeparatorAndDropsBlanksAroundCells) {
    struct {
        const char* Line;
        char Separator;
        Row Expected;
    } cases[] = {
        {"1,2,3", ',', {"1", "2", "3"}},
        {" 1 ; 2 ;3 ", ';', {"1", "2", "3"}},
        {"1;;3;", ';', {"1", "", "3", ""}},
        {"", ',', {""}},
        {"a\tb c\t", '\t', {"a", "b c", ""}},
        {"  1.5   2.5\t 3 ", BlankSeparator, {"1.5", "2.5", "3"}},
        {"", BlankSeparator, {}},
        {"\"Time\",\"Temp, oven\",\"y\"", ',', {"Time", "Temp, oven", "y"}},
        {"\"a \"\"b\"\"\";2", ';', {"a \"\"b\"\"", "2"}},
        {"\"1.5\"x,2", ',', {"\"1.5\"x", "2"}},
        {"\"open,2", ',', {"\"open", "2"}},
        {"\"t s\" \"y m\"", BlankSeparator, {"t s", "y m"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Cells(c.Line, c.Separator), c.Expected) << c.Line;
}

TEST(CsvCells, CellTextUndoublesQuotesAndDecodesTheCodePage) {
    EXPECT_EQ(CellText("a \"\"b\"\""), "a \"b\"");
    EXPECT_EQ(CellText("Stellgr\xC3\xB6\xC3\x9F"
                       "e"),
              "Stellgr\xC3\xB6\xC3\x9F"
              "e");
    EXPECT_EQ(CellText("Stellgr\xF6\xDF"
                       "e"),
              "Stellgr\xC3\xB6\xC3\x9F"
              "e");
    EXPECT_EQ(CellText("\xB0"
                       "C"),
              "\xC2\xB0"
              "C");
}

} // namespace
} // namespace loopsmith
