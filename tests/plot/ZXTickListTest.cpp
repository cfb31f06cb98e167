#include "plot/ZXTickList.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace zx {
namespace {

struct TExpectedTick {
    float Position;
    int Kind;
    bool Labelled = false;
    float Label = 0.0f;
};

void ExpectTicks(const TTickList& ticks, const std::vector<TExpectedTick>& expected) {
    ASSERT_EQ(ticks.size(), expected.size()) << ::testing::PrintToString(ticks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i));
        EXPECT_NEAR(ticks[i].Position, expected[i].Position, 1e-5f);
        EXPECT_EQ(ticks[i].Kind, expected[i].Kind);
        EXPECT_EQ(ticks[i].Labelled, expected[i].Labelled);
        if (expected[i].Labelled) { EXPECT_FLOAT_EQ(ticks[i].Label, expected[i].Label); }
    }
}

TAxisScale Linear(float start, float stop, float first, float last, float step, float scale, int sub, int medium) {
    TAxisScale axis;
    axis.Start = start;
    axis.Stop = stop;
    axis.FirstTick = first;
    axis.LastTick = last;
    axis.Step = step;
    axis.Scale = scale;
    axis.Subdivision = sub * 256 + medium;
    return axis;
}

// 0 … 2 in steps of 1 over 0.8 from 0.1, four subdivisions with a medium tick at the middle.
TEST(ZXTickListLinear, MajorsAndSubdivisionsBetweenThem) {
    const TAxisScale axis = Linear(0, 2, 0, 2, 1, 0.4f, 4, 2);
    ExpectTicks(LinearTicks(axis, false, 0.1f, 0.8f), {{0.1f, TickMajor, true, 0},
                                                       {0.2f, TickMinor},
                                                       {0.3f, TickMedium},
                                                       {0.4f, TickMinor},
                                                       {0.5f, TickMajor, true, 1},
                                                       {0.6f, TickMinor},
                                                       {0.7f, TickMedium},
                                                       {0.8f, TickMinor},
                                                       {0.9f, TickMajor, true, 2}});
}

// Exact range 0.3 … 2.7 with majors at 1 and 2: scale 1/3 per unit, the majors 0.7 and 1.7
// units from the axis start; subdivisions also run to the axis ends but not beyond.
TEST(ZXTickListLinear, ExactRangeAlsoSubdividesTowardTheEnds) {
    const TAxisScale axis = Linear(0.3f, 2.7f, 1, 2, 1, 1.0f / 3.0f, 4, 2);
    const float third = 1.0f / 3.0f;
    ExpectTicks(LinearTicks(axis, true, 0.1f, 0.8f),
                {{0.1f + 0.2f * third, TickMedium}, // −1 + 0.7 + 0.5; −1 + 0.7 + 0.25 lies before the start
                 {0.1f + 0.45f * third, TickMinor},
                 {0.1f + 0.7f * third, TickMajor, true, 1},
                 {0.1f + 0.95f * third, TickMinor},
                 {0.1f + 1.2f * third, TickMedium},
                 {0.1f + 1.45f * third, TickMinor},
                 {0.1f + 1.7f * third, TickMajor, true, 2},
                 {0.1f + 1.95f * third, TickMinor},
                 {0.1f + 2.2f * third, TickMedium}}); // 2.45 / 3 lies beyond 0.8
}

TEST(ZXTickListLinear, LabelsAreMultiplesOfTheStepFromTheFirstTick) {
    const TAxisScale axis = Linear(-0.5f, 1.5f, -0.5f, 1.5f, 0.5f, 0.375f, 1, 0);
    ExpectTicks(LinearTicks(axis, false, 0.2f, 0.75f), {{0.2f, TickMajor, true, -0.5f},
                                                        {0.3875f, TickMajor, true, 0.0f},
                                                        {0.575f, TickMajor, true, 0.5f},
                                                        {0.7625f, TickMajor, true, 1.0f},
                                                        {0.95f, TickMajor, true, 1.5f}});
}

TAxisScale Decades(float start, float stop, float first, float last, float scale, int labelMode, int tickMode) {
    TAxisScale axis = Linear(start, stop, first, last, last - first, scale, 0, 0);
    axis.Subdivision = labelMode * 256 + tickMode;
    return axis;
}

// 1 … 1000 over 0.8: a decade is 0.26667 long; 2 lies 0.30103 and 5 0.69897 decades in.
TEST(ZXTickListLog, DecadesOnly) {
    const TAxisScale axis = Decades(0, 3, 0, 3, 0.8f / 3.0f, 1, 1);
    ExpectTicks(LogTicks(axis, 0.0f, 0.8f, 0.001f), {{0.0f, TickDecade, true, 0},
                                                     {0.266667f, TickDecade, true, 1},
                                                     {0.533333f, TickDecade, true, 2},
                                                     {0.8f, TickDecade, true, 3}});
}

TEST(ZXTickListLog, TwoAndFiveAsMediumOrLabelledTicks) {
    for (int labelMode : {1, 3}) {
        SCOPED_TRACE("label mode " + std::to_string(labelMode));
        const bool labelled = labelMode == 3;
        const int kind = labelled ? TickLabelledMantissa : TickMedium;
        const TAxisScale axis = Decades(0, 3, 0, 3, 0.8f / 3.0f, labelMode, 3);
        ExpectTicks(LogTicks(axis, 0.0f, 0.8f, 0.001f),
                    {{0.0f, TickDecade, true, 0},
                     {0.080275f, kind, labelled, 2},
                     {0.186392f, kind, labelled, 5},
                     {0.266667f, TickDecade, true, 1},
                     {0.346942f, kind, labelled, 2},
                     {0.453059f, kind, labelled, 5},
                     {0.533333f, TickDecade, true, 2},
                     {0.613608f, kind, labelled, 2},
                     {0.719725f, kind, labelled, 5},
                     {0.8f, TickDecade, true, 3}}); // the 2 of the last decade lies beyond the axis
    }
}

// One decade over 0.8 at 0.001 per pixel: from 1.9 to 2 there are 0.0178 (more than 4
// pixels), from 8.9 to 9 only 0.0039, so every mantissa but 9 gets tenths below it.
TEST(ZXTickListLog, EveryMantissaWithTenthsWhereTheyFit) {
    const TAxisScale axis = Decades(0, 1, 0, 1, 0.8f, 10, 10);
    const TTickList ticks = LogTicks(axis, 0.0f, 0.8f, 0.001f);
    ASSERT_EQ(ticks.size(), 1u + 7u * 9u + 1u + 1u);
    EXPECT_EQ(ticks[0], (TTick{0.0f, TickDecade, true, 0.0f}));
    // 1.2 … 1.9 below the 2, 1.5 as a medium tick.
    EXPECT_NEAR(ticks[1].Position, 0.8f * std::log10(1.2f), 1e-6f);
    EXPECT_EQ(ticks[1].Kind, TickMinor);
    EXPECT_NEAR(ticks[4].Position, 0.8f * std::log10(1.5f), 1e-6f);
    EXPECT_EQ(ticks[4].Kind, TickMedium);
    EXPECT_EQ(ticks[9].Kind, TickLabelledMantissa);
    EXPECT_EQ(ticks[9].Label, 2.0f);
    // The 9 stands alone, then the next decade.
    EXPECT_EQ(ticks[64].Label, 9.0f);
    EXPECT_NEAR(ticks[64].Position, 0.8f * std::log10(9.0f), 1e-6f);
    EXPECT_EQ(ticks[65].Kind, TickDecade);
    EXPECT_EQ(ticks[65].Label, 1.0f);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i].Position, ticks[i - 1].Position) << i;
}

TEST(ZXTickListLog, UnlabelledMantissasAreMinorTicks) {
    // Label mode 3 on tick mode 10: 2 and 5 labelled, the others minor; a decade of 0.2
    // leaves no room for tenths at 0.01 per pixel.
    const TAxisScale axis = Decades(0, 1, 0, 1, 0.2f, 3, 10);
    const TTickList ticks = LogTicks(axis, 0.0f, 0.2f, 0.01f);
    ASSERT_EQ(ticks.size(), 10u);
    for (int k = 2; k <= 9; ++k) {
        const TTick& tick = ticks[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(tick.Kind, k == 2 || k == 5 ? TickLabelledMantissa : TickMinor) << k;
        EXPECT_EQ(tick.Labelled, k == 2 || k == 5) << k;
    }
}

// Exact range 2 … 500: the axis starts at log 2, so the decade tick at 1 is left out and
// the first label is the 2; exponents count from the first decade −2 of 0.02 … 5.
TEST(ZXTickListLog, TicksBeforeTheAxisStartAreLeftOut) {
    const float start = std::log10(0.02f);
    const float stop = std::log10(5.0f);
    const float scale = 0.8f / (stop - start);
    const TAxisScale axis = Decades(start, stop, -2, 1, scale, 3, 3);
    const TTickList ticks = LogTicks(axis, 0.0f, 0.8f, 0.001f);
    ExpectTicks(ticks, {{0.0f, TickLabelledMantissa, true, 2},
                        {0.39794f * scale, TickLabelledMantissa, true, 5}, // 0.05
                        {0.69897f * scale, TickDecade, true, -1},
                        {1.0f * scale, TickLabelledMantissa, true, 2},
                        {1.39794f * scale, TickLabelledMantissa, true, 5},
                        {1.69897f * scale, TickDecade, true, 0},
                        {2.0f * scale, TickLabelledMantissa, true, 2},
                        {2.39794f * scale, TickLabelledMantissa, true, 5}}); // 5 at the axis end
}

// An axis no scaling gives (a step of 0 or NaN, an infinite end, a step far finer than its
// span) has no ticks instead of a walk of billions of steps.
TEST(ZXTickListLinear, AnAxisThatCannotBeWalkedHasNoTicks) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* What;
        TAxisScale Axis;
    } cases[] = {
        {"step 0", Linear(0, 2, 0, 2, 0, 0.4f, 4, 2)},
        {"step NaN", Linear(0, 2, 0, 2, nan, 0.4f, 4, 2)},
        {"infinite last tick", Linear(0, inf, 0, inf, 1e37f, 0.0f, 4, 2)},
        {"step far below the span", Linear(0, 1e30f, 0, 1e30f, 1, 8e-31f, 4, 2)},
    };
    for (const auto& c : cases)
        for (bool exact : {false, true}) EXPECT_TRUE(LinearTicks(c.Axis, exact, 0.1f, 0.8f).empty()) << c.What;
    EXPECT_TRUE(LogTicks(Decades(0, inf, 0, inf, 0.0f, 10, 10), 0.0f, 0.8f, 0.001f).empty());
}

} // namespace
} // namespace zx
