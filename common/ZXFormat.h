// The family's number text: printf-like formatting with the family's own conventions
// ("%12.4g" gives 1.235E4, "%e" gives 1.2346E+003) and strict parsing, both always with
// "." as the decimal separator whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

// Formats value with one conversion of the form "%[-][w][.p](d|g|e|f)", text around the
// conversion kept as it stands. A pattern without a conversion is returned as it is.
std::string FormatValue(std::string_view format, long double value);

// Parses a whole decimal floating-point text: leading blanks, optional sign, digits, an
// optional point with digits, an optional E/e exponent with optional sign, nothing after.
std::optional<long double> ParseReal(std::string_view text);

// Parses a whole decimal integer text (leading blanks, optional sign, digits) in 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Removes leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

} // namespace zx
