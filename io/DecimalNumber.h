// Decimal numbers of measured data: an optional sign, digits with an optional decimal
// separator ("." or ","), an optional exponent; nothing else, no blanks, no "inf".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loopsmith {

// The numbers whose digits do not fit the quick conversion below: digits is the text
// without its sign, decimalAt the place of its decimal separator (npos for none), exponent
// the power of ten of the last digit and digitCount the number of digits.
std::optional<double> ParseDecimalExactly(std::string_view digits, std::size_t decimalAt, long exponent,
                                          std::ptrdiff_t digitCount);

// Appends the run of digits at p to mantissa (modulo 2^64) and gives its end. Bounded
// false: the caller vouches that a character other than a digit comes before end, and the
// loop does not test for end.
template <bool Bounded>
[[gnu::always_inline]] inline const char* AppendDigits(const char* p, const char* const end, std::uint64_t& mantissa) {
    for (unsigned digit; (!Bounded || p != end) && (digit = static_cast<unsigned char>(*p) - 0x30u) <= 9; ++p)
        mantissa = mantissa * 10 + digit;
    return p;
}

// Reads the number that starts at p (its text ends at end at the latest) into value and
// gives the end of its text, or nullptr when no number starts there or its exponent has no
// digits. The reading stops at the first character that cannot continue the number, so that
// a reader can take a number straight out of a line and check what follows it. Bounded
// false: the caller vouches that a character which cannot continue a number (a line end,
// say) comes before end, and the reading tests for end nowhere. Always inline: it runs for
// every cell of a file, and a call would cost a good share of the time a short number takes.
// Signs and exponents are branches, not arithmetic on p: most numbers have neither, and the
// place of the digits then does not wait for the characters before them to be read.
template <bool Bounded = true>
[[gnu::always_inline]] inline const char* ScanDecimal(const char* p, const char* const end, char decimal,
                                                      double& value) {
    // Powers of ten that a double holds exactly.
    static constexpr std::array<double, 23> ExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t ExactMantissaLimit = std::uint64_t{1} << 53;
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    const auto more = [end](const char* q) { return !Bounded || q != end; };

    bool negative = false;
    if (more(p) && (*p == '+' || *p == '-')) [[unlikely]] {
        negative = *p == '-';
        ++p;
    }
    const char* const digitsStart = p;

    // Up to 19 digits fit the mantissa; longer numbers take the exact conversion.
    std::uint64_t mantissa = 0;
    p = AppendDigits<Bounded>(p, end, mantissa);
    std::ptrdiff_t digits = p - digitsStart;
    std::ptrdiff_t fractionDigits = 0;
    const char* decimalAt = nullptr;
    if (more(p) && *p == decimal) {
        decimalAt = p++;
        const char* const fractionStart = p;
        p = AppendDigits<Bounded>(p, end, mantissa);
        fractionDigits = p - fractionStart;
        digits += fractionDigits;
    }
    if (digits == 0) return nullptr;
    long exponent = 0;
    if (more(p) && (static_cast<unsigned char>(*p) | 0x20u) == 'e') [[unlikely]] {
        ++p;
        bool negativeExponent = false;
        if (more(p) && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
        if (!more(p) || !isDigit(*p)) return nullptr;
        for (; more(p) && isDigit(*p); ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (negativeExponent) exponent = -exponent;
    }
    exponent -= static_cast<long>(fractionDigits);

    if (digits <= 19 && mantissa < ExactMantissaLimit && exponent >= -22 && exponent <= 22) [[likely]] {
        // Both operands are exact, so the one rounding of the product or quotient gives the
        // nearest double.
        const double m = static_cast<double>(mantissa);
        value = exponent < 0 ? m / ExactPowersOfTen[static_cast<std::size_t>(-exponent)]
                             : m * ExactPowersOfTen[static_cast<std::size_t>(exponent)];
    } else {
        const std::optional<double> exact = ParseDecimalExactly(
            std::string_view(digitsStart, static_cast<std::size_t>(p - digitsStart)),
            decimalAt != nullptr ? static_cast<std::size_t>(decimalAt - digitsStart) : std::string_view::npos, exponent,
            digits);
        if (!exact) return nullptr;
        value = *exact;
    }
    if (negative) value = -value;
    return p;
}

// The nearest double to text, or nothing when text is not such a number as a whole.
inline std::optional<double> ParseDecimal(std::string_view text, char decimal) {
    const char* const end = text.data() + text.size();
    double value = 0.0;
    // An empty view may have no data, so that its end is nullptr too.
    const char* const stop = ScanDecimal(text.data(), end, decimal, value);
    if (stop == nullptr || stop != end) return std::nullopt;
    return value;
}

// Cells that stand for a missing value: empty, and the usual spellings of not-a-number.
bool IsMissingCell(std::string_view text);

// value in the shortest text that reads back as the same double, for messages.
std::string DecimalText(double value);

} // namespace loopsmith
