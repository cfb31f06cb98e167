#include "common/ZXFormat.h"

#include "common/ZXConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zx {
namespace {

struct FormatCase {
    const char* format;
    long double value;
    const char* expected;
};

void ExpectFormats(std::initializer_list<FormatCase> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.format, c.value), c.expected)
            << "format " << c.format << ", value " << static_cast<double>(c.value);
}

TEST(ZXFormatGeneral, FieldExamples) {
    ExpectFormats({
        {"%12.4g", 12345.6L, "     1.235E4"},
        {"%12.4g", 0.00009L, "        9E-5"},
        {"%12.4g", 4.75L, "        4.75"},
        {"%12.4g", 0.0L, "           0"},
        {"%8.3g", 12.345L, "    12.3"},
        {"%8.3g", 1234.5L, "  1.23E3"},
        {"%8.3g", 19.97L, "      20"},
        {"%8.3g", 0.0012345L, " 0.00123"},
        {"%16.10g", 0.0L, "               0"},
        {"%16.10g", 1.0L / 3.0L, "    0.3333333333"},
    });
}

TEST(ZXFormatGeneral, RoundingCarriesIntoTheNextDigit) {
    ExpectFormats({
        {"%.4g", 9.9995L, "10"},
        {"%.4g", 9.9994L, "9.999"},
        {"%.4g", 999.95L, "1000"},
        {"%.4g", 9999.4L, "9999"},
        // The carry makes five digits before the point: the exponent form takes over.
        {"%.4g", 9999.5L, "1E4"},
        {"%.3g", 0.0009995L, "0.001"},
        {"%.2g", 0.95L, "0.95"},
        {"%.1g", 0.95L, "1"},
        {"%.1g", 2.5L, "3"},
        {"%.1g", -2.5L, "-3"},
    });
}

TEST(ZXFormatGeneral, SmallMagnitudeBoundary) {
    ExpectFormats({
        {"%.4g", 0.0001L, "0.0001"},
        {"%.4g", 0.00012345L, "0.0001235"},
        {"%.4g", 0.00009999L, "9.999E-5"},
        // Rounding lifts it to 0.0001, which is fixed again.
        {"%.4g", 0.000099995L, "0.0001"},
        {"%.4g", 0.00001L, "1E-5"},
        {"%.3g", 1.5e-30L, "1.5E-30"},
        {"%.3g", -1.5e-30L, "-1.5E-30"},
    });
}

// For every precision p from 1 to 18, 10^(p-1) has p digits before the point and stays
// fixed, 10^p has one more and takes the exponent form.
TEST(ZXFormatGeneral, PowersOfTenSweep) {
    long double power = 1.0L;
    for (int p = 1; p <= 18; ++p) {
        const std::string format = "%." + std::to_string(p) + "g";
        const std::string zeros(static_cast<std::size_t>(p - 1), '0');
        EXPECT_EQ(FormatValue(format, power), "1" + zeros) << format;
        EXPECT_EQ(FormatValue(format, -power), "-1" + zeros) << format;
        EXPECT_EQ(FormatValue(format, power * 10.0L), "1E" + std::to_string(p)) << format;
        EXPECT_EQ(FormatValue(format, -power * 10.0L), "-1E" + std::to_string(p)) << format;
        power *= 10.0L;
    }
    long double small = 1.0L;
    for (int k = 1; k <= 4; ++k) {
        small /= 10.0L;
        EXPECT_EQ(FormatValue("%.6g", small), "0." + std::string(static_cast<std::size_t>(k - 1), '0') + "1");
    }
    EXPECT_EQ(FormatValue("%.6g", small / 10.0L), "1E-5");
}

TEST(ZXFormatGeneral, NegativesZeroesAndExtremes) {
    ExpectFormats({
        {"%12.4g", -12345.6L, "    -1.235E4"},
        {"%.4g", -0.5L, "-0.5"},
        {"%.4g", -0.0L, "0"},
        {"%.4g", 1e30L, "1E30"},
        {"%.4g", 1e4000L, "1E4000"},
        {"%g", 1.0L / 3.0L, "0.333333333333333"},
        // Precision 0 is taken as one digit.
        {"%.0g", 123.0L, "1E2"},
    });
}

TEST(ZXFormatScientific, SignificantDigitsAndThreeDigitExponent) {
    ExpectFormats({
        {"%.5e", 1234.56L, "1.2346E+003"},
        {"%16.12e", 1234.5L, "1.23450000000E+003"},
        {"%.3e", 0.0L, "0.00E+000"},
        {"%.3e", -0.00123456L, "-1.23E-003"},
        {"%.2e", 9.96L, "1.0E+001"},
        {"%.1e", 1234.56L, "1E+003"},
        {"%12.3e", 1.5L, "   1.50E+000"},
        {"%.4e", 1e4000L, "1.000E+4000"},
        {"%.4e", 1e-12L, "1.000E-012"},
    });
}

TEST(ZXFormatFixed, ExactlyPDecimals) {
    ExpectFormats({
        {"%.2f", 3.14159L, "3.14"},
        {"%8.3f", -2.5L, "  -2.500"},
        {"%.0f", 2.5L, "3"},
        {"%.2f", 0.005L, "0.01"},
        {"%.2f", 0.004L, "0.00"},
        // Rounded to zero it carries no sign.
        {"%.2f", -0.004L, "0.00"},
        {"%.3f", 999.9995L, "1000.000"},
        {"%.2f", 1e20L, "100000000000000000000.00"},
        {"%f", 1.5L, "1.50"},
        {"%.12f", 1234.5L, "1234.500000000000"},
    });
}

TEST(ZXFormatInteger, RoundsAndAligns) {
    ExpectFormats({
        {"%3d", 5.0L, "  5"},
        {"%3d", -42.0L, "-42"},
        {"%3d", 12345.0L, "12345"},
        {"%d", 2147483647.0L, "2147483647"},
        {"%d", -2147483648.0L, "-2147483648"},
        {"%-5d", 7.0L, "7    "},
        {"%.3d", 7.0L, "007"},
        {"%d", 2.5L, "3"},
        {"%d", -2.5L, "-3"},
        {"%d", 0.4L, "0"},
    });
}

TEST(ZXFormatPattern, TextAroundAndPatternsWithoutConversion) {
    ExpectFormats({
        {"x = %5.2f m", 1.234L, "x =  1.23 m"},
        {"%d%%", 50.0L, "50%"},
        {"%-8.3g|", 1.5L, "1.5     |"},
        {"DEFAULT", 1.0L, "DEFAULT"},
        {"%q", 1.0L, "%q"},
        {"%5", 1.0L, "%5"},
        {"", 1.0L, ""},
        {"%G", 1.0L, "%G"},
        // Only the first conversion is replaced.
        {"%d %d", 1.0L, "1 %d"},
    });
}

TEST(ZXFormatPattern, NonNumbersGiveAWordThatDoesNotParse) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    ExpectFormats({
        {"%12.4g", nan, "         NAN"},
        {"%.2f", inf, "INF"},
        {"%d", -inf, "-INF"},
        {"%.5e", inf, "INF"},
    });
    EXPECT_FALSE(ParseReal(FormatValue("%g", nan)).has_value());
    EXPECT_FALSE(ParseReal(FormatValue("%g", -inf)).has_value());
}

TEST(ZXFormatPattern, HugeWidthIsBounded) {
    EXPECT_EQ(FormatValue("%99999999999999999999d", 1.0L).size(), 1000u);
}

TEST(ZXParseReal, AcceptsTheDecimalSyntaxOnly) {
    struct Case {
        const char* text;
        long double value;
    };
    const Case valid[] = {
        {"1.5", 1.5L},
        {"  -2.5E3", -2500.0L},
        {"+3", 3.0L},
        {"1e-3", 1e-3L},
        {"1E+2", 100.0L},
        {"0.1", 0.1L},
        {"007", 7.0L},
        {"-0", 0.0L},
        // Beyond double but within the extended range.
        {"1e999", 1e999L},
        // Below the extended range: the nearest extended number.
        {"1e-5000", 0.0L},
    };
    for (const auto& c : valid) {
        const auto value = ParseReal(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    const char* invalid[] = {"",    " ",   "-",      ".",       "+",   "1.",  ".5",   "1.5 ",  "1,5", "abc", "1e",
                             "1e+", "--1", "1e5000", "-1e5000", "inf", "nan", "0x10", "1.5.2", "1 5", "E5"};
    for (const char* text : invalid) EXPECT_FALSE(ParseReal(text).has_value()) << '"' << text << '"';
}

// The reading of short texts without the library must give the library's number to the last
// bit: texts of 1 to 21 digits, the point anywhere, exponents either side of the quick
// reading's limits, compared with strtold_l in the C locale.
TEST(ZXParseReal, ReadsAsTheLibraryDoes) {
    const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(classic, static_cast<locale_t>(0));
    std::mt19937_64 generator(7);
    int compared = 0;
    for (int digits = 1; digits <= 21; ++digits)
        for (int trial = 0; trial < 400; ++trial) {
            std::string text = trial % 3 == 0 ? "-" : "";
            std::string number;
            for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + generator() % 10);
            // Halfway cases are where a second rounding would show: ...5 at the end.
            if (trial % 4 == 1) number.back() = '5';
            const auto point = static_cast<std::size_t>(generator() % static_cast<std::uint64_t>(digits + 1));
            if (point > 0 && point < number.size()) number.insert(point, ".");
            text += number;
            if (trial % 2 == 0) text += "e" + std::to_string(static_cast<int>(generator() % 81) - 40);
            const std::optional<long double> value = ParseReal(text);
            const long double expected = strtold_l(text.c_str(), nullptr, classic);
            ASSERT_TRUE(value.has_value()) << text;
            // Equal numbers of one sign are the same bits.
            EXPECT_TRUE(*value == expected && std::signbit(*value) == std::signbit(expected)) << text;
            ++compared;
        }
    freelocale(classic);
    EXPECT_EQ(compared, 21 * 400);
}

// Values that a double holds exactly take the double's conversion to digits: their 18
// digits must be those of printf's extended conversion, over random bit patterns, values of
// few bits (where ties of the rounding lie) and integers.
TEST(ZXFormatScientific, DoublesShowTheDigitsOfTheExtendedConversion) {
    std::mt19937_64 generator(11);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = generator();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value) && value != 0.0) values.push_back(std::fabs(value));
        values.push_back(
            std::ldexp(static_cast<double>(generator() % 4096 + 1), static_cast<int>(generator() % 160) - 80));
        values.push_back(static_cast<double>(generator() >> (generator() % 64)));
    }
    for (const double value : values) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", static_cast<long double>(value));
        // "d.ddde+XX" in the form of the scientific conversion: "d.dddE+0XX".
        std::string expected(printed);
        const std::size_t e = expected.find('e');
        const int exponent = std::stoi(expected.substr(e + 1));
        std::string digits = std::to_string(std::abs(exponent));
        digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
        expected = expected.substr(0, e);
        if (value == 0.0) continue;
        expected += std::string("E") + (exponent < 0 ? "-" : "+") + digits;
        EXPECT_EQ(FormatValue("%.18e", value), expected) << printed;
    }
}

TEST(ZXParseInteger, AcceptsThirtyTwoBitDecimalsOnly) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case valid[] = {{"42", 42}, {" -7", -7}, {"+3", 3}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
                          {"-0", 0}};
    for (const auto& c : valid) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
    const char* invalid[] = {"2147483648", "-2147483649", "99999999999999999999", "1.0", "", "-", "12a", "1e3", "4 "};
    for (const char* text : invalid) EXPECT_FALSE(ParseInteger(text).has_value()) << text;
}

TEST(ZXTrimBlanks, RemovesOuterBlanksOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks("x"), "x");
}

class FormatFloatDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { ZXOptions = TZXOptions{}; }
    void TearDown() override { ZXOptions = FSaved; }

private:
    TZXOptions FSaved = ZXOptions;
};

TEST_F(FormatFloatDefaultTest, GeneralWithTheDefaults) {
    EXPECT_EQ(FormatFloatDefault(0.1L), "0.1");
    EXPECT_EQ(FormatFloatDefault(1234567.891L), "1234567.891");
    EXPECT_EQ(FormatFloatDefault(1e-5L), "1E-5");
    EXPECT_EQ(FormatFloatDefault(1e30L), "1E30");
}

TEST_F(FormatFloatDefaultTest, NotationSelectsTheConversion) {
    ZXOptions.DefaultFloatNotation = 1;
    EXPECT_EQ(FormatFloatDefault(1234.5L), "1.23450000000E+003");
    ZXOptions.DefaultFloatNotation = 2;
    EXPECT_EQ(FormatFloatDefault(1234.5L), "1234.500000000000");
    ZXOptions.DefaultFloatPrecision = 3;
    EXPECT_EQ(FormatFloatDefault(-0.5L), "-0.500");
}

} // namespace
} // namespace zx
