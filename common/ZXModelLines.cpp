#include "common/ZXModelLines.h"

#include "common/ZXFault.h"

#include <algorithm>

namespace zx {
namespace {

struct TScan {
    bool Negative = false;
    bool AnyDigit = false;
    bool Overflow = false;
    bool Complete = false; // nothing follows the digits
    std::int64_t Magnitude = 0;
};

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

TScan Scan(std::string_view text) {
    TScan scan;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) scan.Negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        scan.AnyDigit = true;
        scan.Magnitude = scan.Magnitude * base + digit;
        if (scan.Magnitude > (std::int64_t{1} << 32)) scan.Overflow = true, scan.Magnitude = std::int64_t{1} << 32;
    }
    scan.Complete = i == text.size();
    return scan;
}

// The message travels on as a C string, which a NUL byte would end.
std::string WithVisibleNul(std::string_view text) {
    std::string visible;
    for (char c : text) {
        if (c == '\0')
            visible += "<NUL>";
        else
            visible += c;
    }
    return visible;
}

} // namespace

std::string FormatModelLine(std::int32_t value) {
    return std::to_string(value) + "\r\n";
}

std::int32_t StrictToInt(std::string_view text) {
    const TScan scan = Scan(text);
    const std::int64_t value = scan.Negative ? -scan.Magnitude : scan.Magnitude;
    if (!scan.AnyDigit || !scan.Complete || scan.Overflow || value > INT32_MAX || value < INT32_MIN)
        throw EConvertError("'" + WithVisibleNul(text) + "' ist kein gültiger Integerwert");
    return static_cast<std::int32_t>(value);
}

std::int32_t LenientToInt(std::string_view text) {
    const TScan scan = Scan(text);
    if (!scan.AnyDigit) return 0;
    // Saturated at the ends of the 32-bit range, both of them: -2147483648 reads back as
    // itself, as the writer wrote it.
    if (!scan.Complete || !scan.Negative)
        return static_cast<std::int32_t>(std::min<std::int64_t>(scan.Magnitude, INT32_MAX));
    return static_cast<std::int32_t>(-std::min<std::int64_t>(scan.Magnitude, std::int64_t{INT32_MAX} + 1));
}

std::optional<std::string> ReadModelLine(const ByteSource& next) {
    std::string line;
    bool carriageReturn = false;
    while (auto byte = next()) {
        if (carriageReturn && *byte == '\n') return line;
        if (carriageReturn && line.size() < MaxModelLineLength) line.push_back('\r');
        carriageReturn = *byte == '\r';
        if (!carriageReturn && line.size() < MaxModelLineLength) line.push_back(*byte);
    }
    return std::nullopt;
}

std::optional<std::int32_t> BuildNumberOf(std::string_view fileVersion) {
    const std::size_t dot = fileVersion.rfind('.');
    const std::string_view build = dot == std::string_view::npos ? fileVersion : fileVersion.substr(dot + 1);
    try {
        return StrictToInt(build);
    } catch (const EConvertError&) { return std::nullopt; }
}

} // namespace zx
