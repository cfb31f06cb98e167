// Time stamps of historians and loggers written as date and clock time ("2026-12-01
// 08:00:00.250", "01.12.2026 08:00:00,250", "08:00:00"), read as seconds.
#pragma once

#include <optional>
#include <string_view>

namespace loopsmith {

// Seconds since 1970-01-01 00:00 (a clock time without date: since midnight), or nothing
// when text is no such time stamp. A time zone is not read: the times of one file share it.
std::optional<double> ParseClockTime(std::string_view text);

// The parts of a time stamp that a logger writes into two cells ("2026-12-01" and
// "20:00:00"): a date alone as the seconds of its midnight, a clock time alone as the
// seconds since midnight; nothing for any other text.
std::optional<double> ParseDate(std::string_view text);
std::optional<double> ParseClockOfDay(std::string_view text);

} // namespace loopsmith
