// The family number formatter with any value and any format: a well-formed conversion
// gives text that parses back to the value within what its precision promises, keeps the
// text around it and fills its width; any other format only never fails.
#include "common/ZXConfig.h"
#include "common/ZXFormat.h"
#include "fuzz/FuzzCheck.h"

#include <cfloat>
#include <cmath>
#include <optional>

using loopsmith::fuzz::TFuzzInput;

namespace {

// The formatter rounds the value's 18-digit decimal text; reading that back adds at most
// the rounding of strtold, and a denormal loses absolute precision only.
constexpr long double DecimalTextError = 1e-17L;
constexpr long double AbsoluteFloor = 4 * LDBL_TRUE_MIN;
constexpr int ExtendedDigits = 18;

long double AllowedError(char letter, std::optional<int> precision, long double value) {
    const long double magnitude = std::fabs(value);
    long double rounding = 0.0L;
    switch (letter) {
        case 'd': rounding = 0.5L; break;
        case 'f': rounding = 0.5L * std::pow(10.0L, -static_cast<long double>(precision.value_or(2))); break;
        default: {
            const int count = std::max(precision.value_or(15), 1);
            if (count < ExtendedDigits)
                rounding = magnitude * 0.5L * std::pow(10.0L, static_cast<long double>(1 - count));
        }
    }
    return rounding + magnitude * DecimalTextError + AbsoluteFloor;
}

std::string Describe(std::string_view format, long double value, std::string_view text) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return "format \"" + std::string(format) + "\" value " + buffer + " gave \"" + std::string(text) + "\"";
}

// The text of one conversion, blanks taken off, against the value it shows.
void CheckNumberText(std::string_view text, char letter, std::optional<int> precision, long double value,
                     const std::string& detail) {
    if (std::isnan(value)) {
        FUZZ_CHECK(text == "NAN", detail);
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? "-INF" : "INF"), detail);
        return;
    }
    FUZZ_CHECK(text.find_first_of(" ,e") == std::string_view::npos, detail);
    if (letter == 'e') {
        const std::size_t e = text.find('E');
        // "E", the exponent's sign and at least three digits.
        FUZZ_CHECK(e != std::string_view::npos && e + 5 <= text.size() && (text[e + 1] == '+' || text[e + 1] == '-'),
                   detail);
    }
    const std::optional<long double> parsed = zx::ParseReal(text);
    if (!parsed) {
        // Rounding up next to the largest extended number may leave the range.
        FUZZ_CHECK(std::fabs(value) >= LDBL_MAX / 10, detail);
        return;
    }
    FUZZ_CHECK(std::fabs(*parsed - value) <= AllowedError(letter, precision, value), detail);
}

void CheckConversion(TFuzzInput& input, long double value) {
    static constexpr char Letters[] = {'d', 'g', 'e', 'f'};
    const std::uint8_t shape = input.Byte();
    const char letter = Letters[shape & 3];
    const bool leftAlign = (shape & 4) != 0;
    const bool hasWidth = (shape & 8) != 0;
    const bool hasPrecision = (shape & 16) != 0;
    const int width = hasWidth ? input.Byte() : 0;
    const std::optional<int> precision = hasPrecision ? std::optional<int>(input.Byte() % 40) : std::nullopt;
    auto plain = [&input] {
        std::string text = input.ShortText(8);
        for (char& c : text)
            if (c == '%') c = '#';
        return text;
    };
    const std::string prefix = plain();
    const std::string suffix = plain();

    std::string format = prefix + "%" + (leftAlign ? "-" : "");
    if (hasWidth) format += std::to_string(width);
    if (precision) format += "." + std::to_string(*precision);
    format += letter;
    format += suffix;

    const std::string result = zx::FormatValue(format, value);
    const std::string detail = Describe(format, value, result);
    FUZZ_CHECK(result.size() >= prefix.size() + suffix.size(), detail);
    FUZZ_CHECK(result.compare(0, prefix.size(), prefix) == 0, detail);
    FUZZ_CHECK(result.compare(result.size() - suffix.size(), suffix.size(), suffix) == 0, detail);
    const std::string_view field =
        std::string_view(result).substr(prefix.size(), result.size() - prefix.size() - suffix.size());
    FUZZ_CHECK(field.size() >= static_cast<std::size_t>(width), detail);
    const std::string number = zx::TrimBlanks(field);
    FUZZ_CHECK(!number.empty(), detail);
    // Padding goes on one side only.
    FUZZ_CHECK(leftAlign ? field.front() != ' ' : field.back() != ' ', detail);
    CheckNumberText(number, letter, precision, value, detail);
}

void CheckAnyFormat(TFuzzInput& input, long double value) {
    const std::string format = input.Rest();
    const std::string result = zx::FormatValue(format, value);
    const std::string detail = Describe(format, value, result);
    if (format.find('%') == std::string::npos) FUZZ_CHECK(result == format, detail);
    // Width and precision are bounded, and the longest number is a fixed form of the
    // largest extended value.
    FUZZ_CHECK(result.size() <= format.size() + 2 * 1000 + 5000, detail);
}

void CheckDefaultFormat(TFuzzInput& input, long double value) {
    zx::ZXOptions.DefaultFloatWidth = input.Byte();
    zx::ZXOptions.DefaultFloatPrecision = input.Byte() % 40;
    zx::ZXOptions.DefaultFloatNotation = input.Byte() % 4;
    static constexpr char Letters[] = {'g', 'e', 'f', 'g'};
    const char letter = Letters[zx::ZXOptions.DefaultFloatNotation];
    const std::string result = zx::FormatFloatDefault(value);
    const std::string detail = Describe(std::string("default ") + letter, value, result);
    FUZZ_CHECK(!result.empty() && result.front() != ' ' && result.back() != ' ', detail);
    CheckNumberText(result, letter, static_cast<int>(zx::ZXOptions.DefaultFloatPrecision), value, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const long double value = input.Extended();
    switch (input.Byte() % 3) {
        case 0: CheckConversion(input, value); break;
        case 1: CheckAnyFormat(input, value); break;
        default: CheckDefaultFormat(input, value); break;
    }
    return 0;
}
