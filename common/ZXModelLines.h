// The line codec of the block's settings in the host's model file: signed decimal lines
// ending in CR LF, read byte by byte, with the family's strict and lenient integer rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

// Longest line the reader keeps; the rest of a longer line is read and dropped.
inline constexpr std::size_t MaxModelLineLength = 1000;

// "-20" + CR LF.
std::string FormatModelLine(std::int32_t value);

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after. Raises EConvertError "'<text>' ist kein gültiger Integerwert" otherwise,
// also when the value does not fit into 32 bits.
std::int32_t StrictToInt(std::string_view text);

// Reads like StrictToInt but never fails: with other characters after the digits the
// digits read so far count, without their sign; no digits at all give 0.
std::int32_t LenientToInt(std::string_view text);

// Gives one byte per call, or nothing at the end of the file.
using ByteSource = std::function<std::optional<char>()>;

// One line up to CR LF (a lone CR or LF does not end it). Nothing when the file ends
// before the line does.
std::optional<std::string> ReadModelLine(const ByteSource& next);

// The build number of a file version such as "6.1.1.14": what follows its last dot.
std::optional<std::int32_t> BuildNumberOf(std::string_view fileVersion);

} // namespace zx
