#include "common/ZXFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace zx {
namespace {

// Every conversion starts from the value's decimal text with this many significant digits
// (the digits an extended number holds reliably) and then rounds that text half away from
// zero. So 9.9995, typed by a user and stored as the nearest extended number, rounds to
// 10 with "%.4g" just as its text does, whichever side of it the binary value lies.
constexpr int ExtendedDigits = 18;
// Widths and precisions beyond this are taken as this; no field needs more.
constexpr int MaxFieldSize = 1000;

struct TConversion {
    std::size_t Begin = 0; // position of the '%'
    std::size_t End = 0;   // one past the conversion letter
    bool LeftAlign = false;
    int Width = 0;
    std::optional<int> Precision;
    char Letter = 0;
};

int ReadCount(std::string_view format, std::size_t& pos) {
    int count = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        count = std::min(MaxFieldSize, count * 10 + (format[pos] - '0'));
        ++pos;
    }
    return count;
}

// The conversion that starts at format[begin] == '%', or nothing when none starts there.
std::optional<TConversion> ReadConversion(std::string_view format, std::size_t begin) {
    TConversion conversion;
    conversion.Begin = begin;
    std::size_t pos = begin + 1;
    if (pos < format.size() && format[pos] == '-') {
        conversion.LeftAlign = true;
        ++pos;
    }
    conversion.Width = ReadCount(format, pos);
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        conversion.Precision = ReadCount(format, pos);
    }
    if (pos >= format.size()) return std::nullopt;
    const char letter = format[pos];
    if (letter != 'd' && letter != 'g' && letter != 'e' && letter != 'f') return std::nullopt;
    conversion.Letter = letter;
    conversion.End = pos + 1;
    return conversion;
}

// A non-negative value as significant digits d1 d2 d3 … and the decimal exponent of d1, so
// that the value is d1.d2d3… × 10^Exponent. Zero has only zero digits.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.find_first_not_of('0') == std::string::npos; }
};

TDecimal Decompose(long double magnitude) {
    if (magnitude == 0.0L) return {"0", 0};
    char text[64];
    // The digits of a value that a double holds exactly are the same from the double's
    // conversion, which is much quicker than the extended one (both give the exact value's
    // digits, rounded as printf rounds them).
    const auto narrow = static_cast<double>(magnitude);
    const auto result =
        static_cast<long double>(narrow) == magnitude
            ? std::to_chars(text, text + sizeof text, narrow, std::chars_format::scientific, ExtendedDigits - 1)
            : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, ExtendedDigits - 1);
    const std::string_view scientific(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t e = scientific.find('e');
    TDecimal decimal;
    for (char c : scientific.substr(0, e))
        if (c != '.') decimal.Digits += c;
    std::string_view exponent = scientific.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.Exponent);
    return decimal;
}

// Rounds half away from zero to count significant digits. A count of zero or less rounds
// at a place left of the first digit, which gives zero or a single 1 one place higher.
TDecimal Round(const TDecimal& decimal, int count) {
    if (count <= 0) {
        if (count == 0 && decimal.Digits[0] >= '5') return {"1", decimal.Exponent + 1};
        return {"0", 0};
    }
    const auto size = static_cast<std::size_t>(count);
    TDecimal rounded{decimal.Digits, decimal.Exponent};
    const bool up = size < rounded.Digits.size() && rounded.Digits[size] >= '5';
    rounded.Digits.resize(size, '0');
    if (up) {
        std::size_t i = size;
        while (i > 0 && rounded.Digits[i - 1] == '9') rounded.Digits[--i] = '0';
        if (i == 0) {
            // 9.99… became 10.0…: one digit more in front, the same count in all.
            rounded.Digits.insert(rounded.Digits.begin(), '1');
            rounded.Digits.pop_back();
            ++rounded.Exponent;
        } else {
            ++rounded.Digits[i - 1];
        }
    }
    return rounded;
}

char DigitAt(const TDecimal& decimal, int place) {
    // place is the power of ten; the first digit sits at place Exponent.
    const int index = decimal.Exponent - place;
    if (index < 0 || index >= static_cast<int>(decimal.Digits.size())) return '0';
    return decimal.Digits[static_cast<std::size_t>(index)];
}

std::string FixedText(const TDecimal& decimal, int decimals) {
    std::string text;
    for (int place = std::max(decimal.Exponent, 0); place >= 0; --place) text += DigitAt(decimal, place);
    if (decimals > 0) {
        text += '.';
        for (int place = -1; place >= -decimals; --place) text += DigitAt(decimal, place);
    }
    return text;
}

void RemoveTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
}

std::string Mantissa(const TDecimal& decimal) {
    std::string text(1, decimal.Digits[0]);
    if (decimal.Digits.size() > 1) text += "." + decimal.Digits.substr(1);
    return text;
}

// The general form: p significant digits without trailing zeros, fixed while that needs
// no more than p digits before the point and the value is at least 0.0001, else the short
// exponent form 1.235E4 / 9E-5.
std::string GeneralText(const TDecimal& decimal, int precision) {
    const int count = std::max(precision, 1);
    const TDecimal rounded = Round(decimal, count);
    if (rounded.IsZero()) return "0";
    const int exponent = rounded.Exponent;
    std::string text;
    if (exponent >= -4 && exponent < count) {
        text = FixedText(rounded, count - 1 - exponent);
        RemoveTrailingZeros(text);
    } else {
        text = Mantissa(rounded);
        RemoveTrailingZeros(text);
        text += "E" + std::to_string(exponent);
    }
    return text;
}

// The scientific form: p significant digits, the exponent signed and at least three digits.
std::string ScientificText(const TDecimal& decimal, int precision) {
    const TDecimal rounded = Round(decimal, std::max(precision, 1));
    const int exponent = rounded.IsZero() ? 0 : rounded.Exponent;
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return Mantissa(rounded) + "E" + (exponent < 0 ? "-" : "+") + digits;
}

std::string IntegerText(const TDecimal& decimal, int minimumDigits) {
    std::string text = FixedText(Round(decimal, decimal.Exponent + 1), 0);
    if (static_cast<int>(text.size()) < minimumDigits)
        text.insert(0, static_cast<std::size_t>(minimumDigits) - text.size(), '0');
    return text;
}

std::string ConvertedText(const TConversion& conversion, long double value) {
    // Non-numbers get a short readable word instead of digits, so that a field never shows
    // garbage and its text never parses back as a number.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    const TDecimal decimal = Decompose(std::fabs(value));
    std::string text;
    switch (conversion.Letter) {
        case 'd': text = IntegerText(decimal, conversion.Precision.value_or(0)); break;
        case 'g': text = GeneralText(decimal, conversion.Precision.value_or(15)); break;
        case 'e': text = ScientificText(decimal, conversion.Precision.value_or(15)); break;
        case 'f':
            text = FixedText(Round(decimal, decimal.Exponent + 1 + conversion.Precision.value_or(2)),
                             conversion.Precision.value_or(2));
            break;
    }
    // A value that shows as zero shows no sign: "-0.00" would read as a different number.
    const bool shownAsZero = text.find_first_of("123456789") == std::string::npos;
    if (std::signbit(value) && !shownAsZero) text.insert(text.begin(), '-');
    return text;
}

std::string Aligned(std::string text, const TConversion& conversion) {
    if (static_cast<int>(text.size()) >= conversion.Width) return text;
    const std::string padding(static_cast<std::size_t>(conversion.Width) - text.size(), ' ');
    return conversion.LeftAlign ? text + padding : padding + text;
}

locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

std::size_t SkipSign(std::string_view text, std::size_t pos) {
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// Whether text is exactly [sign] digits [. digits] [E|e [sign] digits].
bool IsRealSyntax(std::string_view text) {
    std::size_t pos = SkipSign(text, 0);
    std::size_t end = SkipDigits(text, pos);
    if (end == pos) return false;
    pos = end;
    if (pos < text.size() && text[pos] == '.') {
        end = SkipDigits(text, pos + 1);
        if (end == pos + 1) return false;
        pos = end;
    }
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        pos = SkipSign(text, pos + 1);
        end = SkipDigits(text, pos);
        if (end == pos) return false;
        pos = end;
    }
    return pos == text.size();
}

// The text of IsRealSyntax read without the library where that gives the same number: with
// at most 19 digits the digits make an integer that an extended number holds exactly, and
// so does a power of ten up to 10^27 (5^27 < 2^64); the one rounding of their product or
// quotient is then the nearest extended number, as the library's reading is. Other texts
// (more digits, larger exponents) give nothing.
std::optional<long double> QuickReal(std::string_view text) {
    // Where long double is no extended number, the library reads every text.
    if constexpr (std::numeric_limits<long double>::digits < 64) return std::nullopt;
    constexpr int DigitLimit = 19;
    constexpr int PowerLimit = 27;
    static constexpr long double PowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                                  1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    pos = SkipSign(text, pos);
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; pos < text.size() && (IsDigit(text[pos]) || (text[pos] == '.' && !inFraction)); ++pos) {
        if (text[pos] == '.') {
            inFraction = true;
            continue;
        }
        // Leading zeros add no digit to the integer.
        if (mantissa != 0 || text[pos] != '0') ++digits;
        if (digits > DigitLimit) return std::nullopt;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (inFraction) ++fractionDigits;
    }
    int exponent = 0;
    if (pos < text.size()) {
        // An exponent: E or e, a sign and digits, as IsRealSyntax has checked.
        ++pos;
        const bool negativeExponent = text[pos] == '-';
        pos = SkipSign(text, pos);
        for (; pos < text.size(); ++pos) {
            exponent = exponent * 10 + (text[pos] - '0');
            if (exponent > 1000) return std::nullopt;
        }
        if (negativeExponent) exponent = -exponent;
    }
    exponent -= fractionDigits;
    if (exponent < -PowerLimit || exponent > PowerLimit) return std::nullopt;
    const auto integer = static_cast<long double>(mantissa);
    const long double value = exponent < 0 ? integer / PowersOfTen[-exponent] : integer * PowersOfTen[exponent];
    return negative ? -value : value;
}

} // namespace

std::string FormatValue(std::string_view format, long double value) {
    std::string result;
    bool converted = false;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t percent = format.find('%', pos);
        result += format.substr(pos, percent - pos);
        if (percent == std::string_view::npos) break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            result += '%';
            pos = percent + 2;
            continue;
        }
        const auto conversion = converted ? std::nullopt : ReadConversion(format, percent);
        if (!conversion) {
            result += '%';
            pos = percent + 1;
            continue;
        }
        result += Aligned(ConvertedText(*conversion, value), *conversion);
        converted = true;
        pos = conversion->End;
    }
    return result;
}

std::optional<long double> ParseReal(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    if (!IsRealSyntax(text)) return std::nullopt;
    if (const std::optional<long double> quick = QuickReal(text)) return quick;
    const std::string number(text);
    const long double value = strtold_l(number.c_str(), nullptr, ClassicLocale());
    // Beyond the extended range there is no number to hold; below it the text reads as the
    // nearest extended number, which may be 0.
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty() || SkipDigits(text, 0) != text.size()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : text) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace zx
