#include "io/ClockTime.h"

#include <chrono>

namespace loopsmith {
namespace {

// Reads exactly count digits at pos into value.
bool Digits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = text[pos++];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff" (or with a decimal comma) at pos up to the end.
std::optional<double> ClockSeconds(std::string_view text, std::size_t pos) {
    int hours = 0, minutes = 0, seconds = 0;
    const std::size_t hourDigits = pos + 1 < text.size() && text[pos + 1] == ':' ? 1 : 2;
    if (!Digits(text, pos, static_cast<int>(hourDigits), hours) || !Expect(text, pos, ':') ||
        !Digits(text, pos, 2, minutes))
        return std::nullopt;
    double fraction = 0.0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!Digits(text, pos, 2, seconds)) return std::nullopt;
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            double scale = 0.1;
            const std::size_t first = pos;
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10.0)
                fraction += (text[pos] - '0') * scale;
            if (pos == first) return std::nullopt;
        }
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    if (pos != text.size() || hours > 24 || minutes > 59 || seconds > 60) return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds + fraction;
}

std::optional<double> DaySeconds(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return 86400.0 * static_cast<double>(std::chrono::sys_days{date}.time_since_epoch().count());
}

// The date at the start of text ("2026-12-01" or "01.12.2026") as the seconds of its
// midnight; pos moves behind it. Nothing when text does not start with a valid date.
std::optional<double> LeadingDate(std::string_view text, std::size_t& pos) {
    int year = 0, month = 0, day = 0;
    if (text.size() >= 10 && text[4] == '-') {
        if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
            !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
            return std::nullopt;
    } else if (text.size() >= 10 && text[2] == '.' && text[5] == '.') {
        if (!Digits(text, pos, 2, day) || !Expect(text, pos, '.') || !Digits(text, pos, 2, month) ||
            !Expect(text, pos, '.') || !Digits(text, pos, 4, year))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return DaySeconds(year, month, day);
}

} // namespace

std::optional<double> ParseClockTime(std::string_view text) {
    std::size_t pos = 0;
    const bool dated = text.size() >= 10 && (text[4] == '-' || (text[2] == '.' && text[5] == '.'));
    if (!dated) return ClockSeconds(text, 0);
    const std::optional<double> date = LeadingDate(text, pos);
    if (!date) return std::nullopt;
    if (pos == text.size()) return date;
    if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && text[pos] == 'T') ++pos;
    const std::optional<double> clock = ClockSeconds(text, pos);
    if (!clock) return std::nullopt;
    return *date + *clock;
}

std::optional<double> ParseDate(std::string_view text) {
    std::size_t pos = 0;
    const std::optional<double> date = LeadingDate(text, pos);
    if (!date || pos != text.size()) return std::nullopt;
    return date;
}

std::optional<double> ParseClockOfDay(std::string_view text) {
    return ClockSeconds(text, 0);
}

} // namespace loopsmith
