#include "io/DecimalNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace loopsmith {
namespace {

struct TNumberCase {
    const char* Text;
    char Decimal;
    double Value;
};

TEST(DecimalNumber, ReadsTheFormsOfMeasuredValues) {
    const TNumberCase cases[] = {
        {"0", '.', 0.0},
        {"-0", '.', -0.0},
        {"12", '.', 12.0},
        {"+3.5", '.', 3.5},
        {"-2.25", '.', -2.25},
        {".5", '.', 0.5},
        {"5.", '.', 5.0},
        {"1,5", ',', 1.5},
        {"-0,125", ',', -0.125},
        {"1e3", '.', 1000.0},
        {"2.5E-3", '.', 0.0025},
        {"7,5e+2", ',', 750.0},
        {"0.1", '.', 0.1},
        {"1700000000.123", '.', 1700000000.123},
        {"0.000000000000000000001", '.', 1e-21},
        {"123456789012345678901234", '.', 123456789012345678901234.0},
    };
    for (const TNumberCase& c : cases) {
        const std::optional<double> value = ParseDecimal(c.Text, c.Decimal);
        ASSERT_TRUE(value.has_value()) << c.Text;
        EXPECT_EQ(*value, c.Value) << c.Text;
        EXPECT_EQ(std::signbit(*value), std::signbit(c.Value)) << c.Text;
    }
}

TEST(DecimalNumber, RefusesWhatIsNoNumberAsAWhole) {
    const std::pair<const char*, char> cases[] = {
        {"", '.'},    {"-", '.'},    {".", '.'},    {"1.5", ','}, {"1,5", '.'}, {"1.2.3", '.'},
        {"1e", '.'},  {"1e+", '.'},  {"e5", '.'},   {" 1", '.'},  {"1 ", '.'},  {"inf", '.'},
        {"nan", '.'}, {"0x10", '.'}, {"1,5,", ','}, {"--1", '.'}, {"12a", '.'}, {"1;5", '.'},
    };
    for (const auto& [text, decimal] : cases) EXPECT_FALSE(ParseDecimal(text, decimal)) << text;
    EXPECT_FALSE(ParseDecimal(std::string_view(), '.'));
}

// The fast conversion must give the nearest double, as the exact one of the C library does.
TEST(DecimalNumber, AgreesWithTheExactConversionOnRandomNumbers) {
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<long long> mantissa(-99999999999, 99999999999);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int k = 0; k < 20000; ++k) {
        const std::string text = std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random));
        const std::optional<double> value = ParseDecimal(text, '.');
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

// The bits of the C library's conversion of text with "." as decimal separator.
std::uint64_t LibraryBits(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr));
}

// Texts at the limits of the quick conversion (2^53, 19 digits, powers of ten beyond 10^22),
// halfway cases that need the exact one, and the ends of the double range.
TEST(DecimalNumber, TheQuickConversionGivesTheExactBitsAtItsLimits) {
    const std::pair<const char*, char> cases[] = {
        {"9007199254740991", '.'},
        {"9007199254740992", '.'},
        {"9007199254740993", '.'},
        {"9007199254740993.0", '.'},
        {"900719925474099.3", '.'},
        {"1234567890123456789", '.'},
        {"12345678901234567890", '.'},
        {"0.1234567890123456789", '.'},
        {"1e22", '.'},
        {"1e23", '.'},
        {"1e-22", '.'},
        {"1e-23", '.'},
        {"3.3e-22", '.'},
        {"9007199254740991e22", '.'},
        {"9007199254740991e-22", '.'},
        {"0.1", '.'},
        {"0.3", '.'},
        {"2.675", '.'},
        {"1.00000000000000011102230246251565404236316680908203125", '.'},
        {"1.00000000000000011102230246251565404236316680908203124", '.'},
        {"0000000000000000000000000012.5", '.'},
        {"12.50000000000000000000000000", '.'},
        {"4.9e-324", '.'},
        {"2.4703282292062328e-324", '.'},
        {"2.2250738585072011e-308", '.'},
        {"1.7976931348623157e308", '.'},
        {"-0.0", '.'},
        {"-123,456e-3", ','},
        {"0,1", ','},
        {"8,98846567431158e307", ','},
        {"5.", '.'},
        {".000001", '.'},
    };
    for (const auto& [text, decimal] : cases) {
        const std::optional<double> value = ParseDecimal(text, decimal);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), LibraryBits(text)) << text;
    }
}

// Numbers of every shape a log holds (up to 21 digits, the separator anywhere, with and
// without exponent, point or comma), against the C library bit for bit.
TEST(DecimalNumber, AgreesBitForBitWithTheLibraryOnMillionsOfRandomNumbers) {
    std::mt19937_64 random(9);
    std::uniform_int_distribution<int> digitCount(1, 21);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int> form(0, 7);
    std::string text;
    for (int k = 0; k < 2000000; ++k) {
        const int shape = form(random);
        const char decimal = shape & 1 ? ',' : '.';
        const int digits = digitCount(random);
        text.clear();
        if (shape & 2) text += '-';
        const int separatorAt = shape & 4 ? std::uniform_int_distribution<int>(0, digits)(random) : -1;
        for (int i = 0; i < digits; ++i) {
            if (i == separatorAt) text += decimal;
            text += static_cast<char>('0' + digit(random));
        }
        if (separatorAt == digits) text += decimal;
        if (k % 3 == 0) text += "e" + std::to_string(exponent(random));
        const std::optional<double> value = ParseDecimal(text, decimal);
        ASSERT_TRUE(value.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), LibraryBits(text)) << text;
    }
}

// A number read out of a line ends where the characters stop continuing it.
TEST(DecimalNumber, ScanningStopsAtTheEndOfTheNumber) {
    const struct {
        const char* Text;
        std::ptrdiff_t Length; // of the number, -1 for none
        double Value;
    } cases[] = {
        {"12.5,3", 4, 12.5}, {"-1e3;x", 4, -1000.0}, {"7\r\n", 1, 7.0}, {"0.25", 4, 0.25}, {"1.2.3", 3, 1.2},
        {"5e", -1, 0.0},     {"5e+,", -1, 0.0},      {",5", -1, 0.0},   {"-,1", -1, 0.0},  {"1e5e3", 3, 1e5},
    };
    for (const auto& c : cases) {
        const std::string_view text = c.Text;
        double value = 0.0;
        const char* end = ScanDecimal(text.data(), text.data() + text.size(), '.', value);
        if (c.Length < 0) {
            EXPECT_EQ(end, nullptr) << c.Text;
            continue;
        }
        ASSERT_NE(end, nullptr) << c.Text;
        EXPECT_EQ(end - text.data(), c.Length) << c.Text;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
}

TEST(DecimalNumber, NumbersBeyondTheDoubleRangeAreInfiniteOrZero) {
    // Leading zeros say nothing of the size: a long run of them before the first digit that
    // is not 0 is a small number, however many digits the text has.
    const std::string zeros(16 * 1024 * 1024, '0');
    const struct {
        std::string Text;
        char Decimal;
        double Value;
    } cases[] = {
        {"1e400", '.', HUGE_VAL},
        {"-1e400", '.', -HUGE_VAL},
        {"1e-400", '.', 0.0},
        {"0." + zeros + "1", '.', 0.0},
        {"-0," + zeros + "1", ',', -0.0},
        {zeros + "1", '.', 1.0},
        {zeros + "." + zeros + "25e3", '.', 0.0},
        {"1" + zeros, '.', HUGE_VAL},
        {"0.0000" + zeros.substr(0, 300) + "1e400", '.', 1e95},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = ParseDecimal(c.Text, c.Decimal);
        ASSERT_TRUE(value) << c.Text.substr(0, 20);
        EXPECT_EQ(*value, c.Value) << c.Text.substr(0, 20) << " (" << c.Text.size() << " characters)";
        EXPECT_EQ(std::signbit(*value), std::signbit(c.Value)) << c.Text.substr(0, 20);
    }
}

TEST(DecimalNumber, MissingCells) {
    for (const char* text : {"", "NaN", "nan", "NAN", "-nan", "NA", "n/a"}) EXPECT_TRUE(IsMissingCell(text)) << text;
    for (const char* text : {"0", "nanx", "none", "-", "inf"}) EXPECT_FALSE(IsMissingCell(text)) << text;
}

} // namespace
} // namespace loopsmith
