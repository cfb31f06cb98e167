#include "common/ZXModelLines.h"

#include "common/ZXFault.h"

#include <gtest/gtest.h>
#include <string>

namespace zx {
namespace {

ByteSource From(const std::string& bytes) {
    auto position = std::make_shared<std::size_t>(0);
    return [bytes, position]() -> std::optional<char> {
        if (*position >= bytes.size()) return std::nullopt;
        return bytes[(*position)++];
    };
}

TEST(ZXModelLines, LinesAreDecimalWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(FormatModelLine(14), "14\r\n");
    EXPECT_EQ(FormatModelLine(-20), "-20\r\n");
    EXPECT_EQ(FormatModelLine(0), "0\r\n");
}

TEST(ZXModelLines, StrictConversion) {
    const struct {
        const char* text;
        std::int32_t value;
    } good[] = {
        {"14", 14}, {"-20", -20}, {"+3", 3}, {"  7", 7}, {"$1F", 31}, {"-$10", -16}, {"2147483647", 2147483647}};
    for (const auto& c : good) EXPECT_EQ(StrictToInt(c.text), c.value) << c.text;
    for (const char* bad : {"", " ", "1 ", "12x", "-", "$", "1.5", "2147483648"}) {
        try {
            StrictToInt(bad);
            ADD_FAILURE() << "'" << bad << "' was accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(ZXModelLines, ANulInTheTextIsNamedInTheMessage) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {std::string("1\0abc", 5), "'1<NUL>abc' ist kein gültiger Integerwert"},
        {std::string("\0", 1), "'<NUL>' ist kein gültiger Integerwert"},
        {std::string("12\0\0", 4), "'12<NUL><NUL>' ist kein gültiger Integerwert"},
    };
    for (const auto& c : cases) {
        try {
            StrictToInt(c.text);
            ADD_FAILURE() << c.message << " was accepted";
        } catch (const EConvertError& e) { EXPECT_STREQ(e.what(), c.message); }
    }
}

TEST(ZXModelLines, LenientConversionTakesTheDigitsWithoutTheirSign) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"12x", 12},
                 {"-12x", 12},
                 {"", 0},
                 {"abc", 0},
                 {"-12", -12},
                 {"307", 307},
                 {" 5 ", 5},
                 // beyond 32 bits the value saturates at the nearer end of the range
                 {"-2147483648", INT32_MIN},
                 {"-99999999999", INT32_MIN},
                 {"2147483647", INT32_MAX},
                 {"99999999999", INT32_MAX},
                 {"-99999999999x", INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(LenientToInt(c.text), c.value) << c.text;
}

TEST(ZXModelLines, OnlyCarriageReturnFollowedByLineFeedEndsALine) {
    auto next = From("1\n2\r3\r\n\r\nlast");
    EXPECT_EQ(ReadModelLine(next), "1\n2\r3");
    EXPECT_EQ(ReadModelLine(next), "");
    EXPECT_EQ(ReadModelLine(next), std::nullopt) << "the file ends before the line";
    EXPECT_EQ(ReadModelLine(next), std::nullopt);
}

TEST(ZXModelLines, LongLinesAreCutWithoutLosingTheNextLine) {
    auto next = From(std::string(5000, '7') + "\r\n42\r\n");
    EXPECT_EQ(ReadModelLine(next)->size(), MaxModelLineLength);
    EXPECT_EQ(ReadModelLine(next), "42");
}

TEST(ZXModelLines, BuildNumberIsTheLastPartOfTheVersion) {
    EXPECT_EQ(BuildNumberOf("6.1.1.14"), 14);
    EXPECT_EQ(BuildNumberOf("7"), 7);
    EXPECT_EQ(BuildNumberOf("6.1.x"), std::nullopt);
}

} // namespace
} // namespace zx
