#include "io/ClockTime.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Seconds since 1970 by Python's calendar.timegm, e.g. timegm((2026, 12, 1, 8, 0, 0)).
TEST(ClockTime, ReadsTheTimeStampsOfHistoriansAndLoggers) {
    const std::pair<const char*, double> cases[] = {
        {"2026-12-01 08:00:00", 1796112000.0},
        {"2026-12-01T08:00:00Z", 1796112000.0},
        {"2026-12-01 08:00:00.250", 1796112000.25},
        {"01.12.2026 08:00:00,5", 1796112000.5},
        {"01.12.2026 08:00", 1796112000.0},
        {"2024-02-29 23:59:59", 1709251199.0},
        {"2000-03-01", 951868800.0},
        {"1970-01-01 00:00:00", 0.0},
        {"08:00:00", 28800.0},
        {"8:30:15.125", 30615.125},
    };
    for (const auto& [text, seconds] : cases) {
        const std::optional<double> value = ParseClockTime(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, seconds) << text;
    }
}

TEST(ClockTime, RefusesWhatIsNoTimeStamp) {
    for (const char* text : {"", "12", "1.5", "2026-13-01 08:00:00", "2025-02-29", "2026-12-01 25:00:00",
                             "2026-12-01 08:61:00", "2026-12-01 08:00:00.", "2026-12-01x08:00", "31.04.2026",
                             "08:00:00 Uhr", "-08:00:00", "2026-12-01 08:00:00+01:00"})
        EXPECT_FALSE(ParseClockTime(text)) << text;
}

// The two cells of a time stamp split at the blank read alone only as the part they are.
TEST(ClockTime, DateAndClockOfTwoCellsReadAsTheirPartsOnly) {
    EXPECT_EQ(ParseDate("2026-12-01"), 1796083200.0);
    EXPECT_EQ(ParseDate("01.12.2026"), 1796083200.0);
    EXPECT_EQ(ParseClockOfDay("08:00:00.250"), 28800.25);
    EXPECT_EQ(ParseClockOfDay("23:59"), 86340.0);
    for (const char* text : {"2026-12-01 08:00:00", "08:00:00", "2026-12-01T", "2026-02-30", "20261201"})
        EXPECT_FALSE(ParseDate(text)) << text;
    for (const char* text : {"2026-12-01", "2026-12-01 08:00:00", "08:00:00x", "", "1.5"})
        EXPECT_FALSE(ParseClockOfDay(text)) << text;
}

} // namespace
} // namespace loopsmith
