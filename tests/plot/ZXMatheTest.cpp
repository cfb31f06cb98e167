#include "plot/ZXMathe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zx {
namespace {

TEST(ZXMatheRoundToDecimals, RoundsHalvesAwayFromZeroWithAtMostFiveDecimals) {
    struct Case {
        int decimals;
        float value;
        float expected;
    };
    const Case cases[] = {
        {7, 1.234567f, 1.23457f}, // beyond 5 counts as 5
        {-1, 1.234567f, 1.23457f}, {0, -2.5f, -3.0f},    {0, 2.5f, 3.0f},       {0, 2.4f, 2.0f},
        {2, 0.125f, 0.13f},        {2, -0.125f, -0.13f}, {3, 1000.0f, 1000.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RoundToDecimals(c.decimals, c.value), c.expected) << c.decimals << " decimals of " << c.value;
}

TEST(ZXMatheDecimalsNeeded, CountsTheDecimalsWithoutTrailingZeros) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.25f, 2}, {123.456f, 2}, {0.0f, 0}, {1234567.0f, 0}, {-0.25f, 2}, {0.5f, 1}, {2.0f, 0}, {1.0f, 0}, {10.0f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalsNeeded(c.value), c.expected) << c.value;
}

// Every decade above 1 allows one decimal fewer, every one below needs one more, up to 5.
TEST(ZXMatheDecimalsNeeded, DecadesLimitTheDecimals) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.123456f, 5}, {1.23456f, 4}, {12.3456f, 3}, {123.456f, 2}, {1234.56f, 1}, {12345.6f, 0}, {0.000015f, 5},
        {0.00015f, 5},  {0.0015f, 4},  {0.015f, 3},   {0.15f, 2},    {1.5f, 1},     {15.0f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalsNeeded(c.value), c.expected) << c.value;
}

TEST(ZXMatheDecimalsNeeded, ValuesThatAreNotFiniteNeedNone) {
    EXPECT_EQ(DecimalsNeeded(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(DecimalsNeeded(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(ZXMatheLabelFormat, WidthAndDecimalsFitEveryLabel) {
    struct Case {
        int count;
        float first, last;
        int width, decimals;
    };
    const Case cases[] = {
        {5, 0.0f, 0.8f, 3, 1},
        {3, -10.0f, 10.0f, 3, 0},
        {6, -0.5f, 2.0f, 4, 1},
        {11, 0.0f, 0.5f, 4, 2},       // 0.00 … 0.50
        {11, 0.0f, 20.0f, 2, 0},      // 0, 2, …, 20
        {5, -2000.0f, 2000.0f, 5, 0}, // -2000
        {4, 0.0f, 9.0f, 1, 0},
        {3, 0.0f, 9.0f, 3, 1}, // 4.5 in the middle
        {3, 0.0f, 10.0f, 2, 0},
        {3, -9.0f, 9.0f, 2, 0},
        // A single label (one major tick) is measured alone.
        {1, -1.5f, -1.5f, 4, 1},
    };
    for (const auto& c : cases) {
        const std::uint16_t format = LabelFormat(c.count, c.first, c.last);
        EXPECT_EQ(format >> 8, c.width) << c.count << " labels " << c.first << " … " << c.last;
        EXPECT_EQ(format & 0xFF, c.decimals) << c.count << " labels " << c.first << " … " << c.last;
    }
}

// A step below the resolution of the first value must not stall the walk.
TEST(ZXMatheLabelFormat, AStepBelowTheFloatResolutionEnds) {
    const std::uint16_t format = LabelFormat(5, 1.0e8f, 1.0e8f + 8.0f);
    EXPECT_EQ(format >> 8, 9);
}

TEST(ZXMatheEngExponent, ListedExamples) {
    struct Case {
        float a, b;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 0.0005f, -3},
        {0.0f, 20000.0f, 3},
        {0.0f, 5000.0f, 0},
        {1e-7f, 2e-7f, -6},
        {0.002f, 0.004f, 0},
        {-0.0005f, 0.0005f, -3},
        // Both inside 0.000999 … 10000: no exponent, even at the very bounds.
        {1.0f, 10000.0f, 0},
        {0.000999f, 1.0f, 0},
        {1.0f, 10001.0f, 3},
        // Zero lies below the band, so only the loops decide.
        {0.0f, 10000.0f, 3},
        // A larger value keeps the small one from being scaled up.
        {0.000998f, 1.0f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EngExponent(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

// Just below and just above every power of ten from 10^-9 to 10^10, against the axis start 0:
// the exponent is the multiple of 3 that brings the value into 0.001 … 10000.
TEST(ZXMatheEngExponent, SweepOfThePowersOfTen) {
    struct Case {
        int power;
        int below; // for 0.999 × 10^power
        int above; // for 1.001 × 10^power
    };
    const Case cases[] = {
        {-9, -9, -6}, {-8, -6, -6}, {-7, -6, -6}, {-6, -6, -3}, {-5, -3, -3}, {-4, -3, -3}, {-3, -3, 0},
        {-2, 0, 0},   {-1, 0, 0},   {0, 0, 0},    {1, 0, 0},    {2, 0, 0},    {3, 0, 0},    {4, 0, 3},
        {5, 3, 3},    {6, 3, 3},    {7, 3, 6},    {8, 6, 6},    {9, 6, 6},    {10, 6, 9},
    };
    for (const auto& c : cases) {
        const double power = std::pow(10.0, c.power);
        EXPECT_EQ(EngExponent(0.0f, static_cast<float>(0.999 * power)), c.below) << "0.999e" << c.power;
        EXPECT_EQ(EngExponent(0.0f, static_cast<float>(1.001 * power)), c.above) << "1.001e" << c.power;
        // The sign plays no part.
        EXPECT_EQ(EngExponent(static_cast<float>(-1.001 * power), 0.0f), c.above) << "-1.001e" << c.power;
    }
}

TEST(ZXMatheEngExponent, NoExponentWhereNoneIsDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(EngExponent(0.0f, 0.0f), 0);
    EXPECT_EQ(EngExponent(0.0f, inf), 0);
    EXPECT_EQ(EngExponent(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
}

} // namespace
} // namespace zx
