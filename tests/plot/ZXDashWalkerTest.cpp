#include "plot/ZXDashWalker.h"

#include <gtest/gtest.h>
#include <vector>

namespace zx {
namespace {

struct TInterval {
    double From, To;
};

// Walks a straight path along x through the given points and returns the stretches drawn,
// joined where one ends where the next begins.
std::vector<TInterval> DrawnAlongX(const TDashPattern& pattern, const std::vector<double>& xs) {
    std::vector<TInterval> drawn;
    double at = xs.front();
    const auto emit = [&](bool penDown, double x, double) {
        if (penDown && x > at) {
            if (!drawn.empty() && std::abs(drawn.back().To - at) < 1e-9)
                drawn.back().To = x;
            else
                drawn.push_back({at, x});
        }
        at = x;
    };
    TDashWalker walker(pattern, xs.front(), 0.0);
    for (std::size_t i = 1; i < xs.size(); ++i) walker.WalkTo(xs[i], 0.0, emit);
    return drawn;
}

void ExpectIntervals(const std::vector<TInterval>& actual, const std::vector<TInterval>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].From, expected[i].From, 1e-9) << i;
        EXPECT_NEAR(actual[i].To, expected[i].To, 1e-9) << i;
    }
}

std::vector<double> Steps(double to, double step) {
    std::vector<double> xs;
    for (double x = 0.0; x <= to + 1e-9; x += step) xs.push_back(x);
    return xs;
}

TEST(ZXDashWalker, PatternsOfTheLineStyles) {
    struct Case {
        std::uint8_t style;
        double first, gap, second;
    };
    const Case cases[] = {{1, 10, 10, 10}, {2, 25, 10, 1}, {3, 10, 10, 25}, {4, 10, 10, 1},  {5, 1, 10, 1},
                          {6, 25, 10, 25}, {7, 10, 5, 10}, {9, 10, 5, 10},  {255, 10, 5, 10}};
    for (const auto& c : cases) {
        const TDashPattern p = DashPatternPixels(c.style);
        EXPECT_EQ(p.FirstDash, c.first) << int(c.style);
        EXPECT_EQ(p.Gap, c.gap) << int(c.style);
        EXPECT_EQ(p.SecondDash, c.second) << int(c.style);
    }
}

// Many short segments: the dashes run on across the points instead of restarting.
TEST(ZXDashWalker, TheDashesRunOnAcrossThePoints) {
    ExpectIntervals(DrawnAlongX(DashPatternPixels(1), Steps(70, 0.7)), {{0, 10}, {20, 30}, {40, 50}, {60, 70}});
    // Long dash and dot: 25, gap 10, 1, gap 10, 25, …
    ExpectIntervals(DrawnAlongX(DashPatternPixels(2), Steps(100, 3)),
                    {{0, 25}, {35, 36}, {46, 71}, {81, 82}, {92, 99}});
    // Dense dashes of style 9.
    ExpectIntervals(DrawnAlongX(DashPatternPixels(9), Steps(40, 1)), {{0, 10}, {15, 25}, {30, 40}});
}

TEST(ZXDashWalker, ASegmentLongerThanThePatternIsCutIntoIt) {
    ExpectIntervals(DrawnAlongX({3, 2, 1}, {0, 14}), {{0, 3}, {5, 6}, {8, 11}, {13, 14}});
}

TEST(ZXDashWalker, WalksAlongTheSegmentDirection) {
    std::vector<std::tuple<bool, double, double>> calls;
    TDashWalker walker({5, 5, 5}, 0.0, 0.0);
    walker.WalkTo(6.0, 8.0, [&](bool down, double x, double y) { calls.emplace_back(down, x, y); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<0>(calls[0]), true);
    EXPECT_NEAR(std::get<1>(calls[0]), 3.0, 1e-12);
    EXPECT_NEAR(std::get<2>(calls[0]), 4.0, 1e-12);
    EXPECT_EQ(std::get<0>(calls[1]), false); // the gap reaches the point
    EXPECT_NEAR(std::get<1>(calls[1]), 6.0, 1e-12);
}

} // namespace
} // namespace zx
