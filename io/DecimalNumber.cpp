#include "io/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace loopsmith {

std::optional<double> ParseDecimalExactly(std::string_view digits, std::size_t decimalAt, long exponent,
                                          std::ptrdiff_t digitCount) {
    // The exact conversion of the library wants "." as decimal separator; only a decimal
    // comma makes a copy necessary.
    std::string copy;
    if (decimalAt != std::string_view::npos && digits[decimalAt] != '.') {
        copy.assign(digits);
        copy[decimalAt] = '.';
        digits = copy;
    }
    double value;
    const char* const end = digits.data() + digits.size();
    const auto converted = std::from_chars(digits.data(), end, value);
    if (converted.ec == std::errc::result_out_of_range) {
        // Beyond the double range: an infinity that the callers refuse as out of range, or an
        // underflow to zero; the place of the first digit other than 0 tells which, since
        // leading zeros ("0.000…1") add digits but no size.
        const std::size_t firstSignificant = std::min(digits.find_first_not_of("0."), digits.size());
        const bool decimalBefore = decimalAt != std::string_view::npos && decimalAt < firstSignificant;
        const auto leadingZeros = static_cast<std::ptrdiff_t>(firstSignificant) - (decimalBefore ? 1 : 0);
        return exponent + (digitCount - leadingZeros) > 0 ? HUGE_VAL : 0.0;
    }
    if (converted.ec != std::errc() || converted.ptr != end) return std::nullopt;
    return value;
}

bool IsMissingCell(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() > 4) return false;
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "nan" || lower == "-nan" || lower == "+nan" || lower == "na" || lower == "n/a";
}

std::string DecimalText(double value) {
    char text[32];
    const auto converted = std::to_chars(text, text + sizeof text, value);
    return std::string(text, converted.ptr);
}

} // namespace loopsmith
