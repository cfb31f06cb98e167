#include "plot/ZXAxisScale.h"
#include "plot/ZXTickList.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

namespace zx {
namespace {

static_assert(std::is_aggregate_v<TAxisScale>);
static_assert(std::is_trivially_copyable_v<TAxisScale>);

// A plot 0.8 wide and 0.75 high on 2000 pixels each way; ten digits of the label font span
// 0.1 across, its cell is 0.05 high. So an X axis gets Round(0.8 / (0.01 × 5)) = 16 > 10
// intervals, capped at 10, and a Y axis Round(0.75 / 0.15) = 5.
TAxisLayout XLayout() {
    return {true, 0.8f, 0.0005f, 0.01f, 0.05f, false, 10, 0};
}
TAxisLayout YLayout() {
    return {false, 0.75f, 0.0005f, 0.01f, 0.05f, false, 10, 0};
}

TAxisScale Scaled(float dataMin, float dataMax, const TAxisLayout& layout) {
    TAxisScale axis;
    SetDataRange(axis, dataMin, dataMax);
    ScaleLinearAxis(axis, layout);
    return axis;
}

struct TExpectedScale {
    float Step, FirstTick, LastTick, Start, Stop;
    int Subdivisions, MediumPeriod;
};

void ExpectScale(const TAxisScale& axis, const TExpectedScale& e, float length) {
    EXPECT_FLOAT_EQ(axis.Step, e.Step) << axis;
    EXPECT_FLOAT_EQ(axis.FirstTick, e.FirstTick) << axis;
    EXPECT_FLOAT_EQ(axis.LastTick, e.LastTick) << axis;
    EXPECT_FLOAT_EQ(axis.Start, e.Start) << axis;
    EXPECT_FLOAT_EQ(axis.Stop, e.Stop) << axis;
    EXPECT_FLOAT_EQ(axis.Scale, length / (e.Stop - e.Start)) << axis;
    EXPECT_EQ(axis.Subdivision >> 8, e.Subdivisions) << axis;
    EXPECT_EQ(axis.Subdivision & 0xFF, e.MediumPeriod) << axis;
}

// Hand-worked scalings: raw step r = span / N, decade D, mantissa m = r / D − 10 t, the
// first table mantissa ≥ m, then the ends as whole steps.
TEST(ZXAxisScaleLinear, HandWorkedReferenceTable) {
    struct Case {
        const char* what;
        float dataMin, dataMax;
        TAxisLayout layout;
        TExpectedScale expected;
    };
    TAxisLayout narrowX = XLayout();
    narrowX.DigitWidth = 0.016f; // N = Round(0.8 / (0.016 × (j + 2))): 10 for j 3, 7 for j 5
    TAxisLayout timeX = XLayout();
    timeX.StepTable = 1;
    TAxisLayout angleX = XLayout();
    angleX.StepTable = 2;
    TAxisLayout exactX = XLayout();
    exactX.ExactRange = true;
    TAxisLayout exactY = YLayout();
    exactY.ExactRange = true;
    const Case cases[] = {
        // r 0.73, D 0.1, m 7.29 → 10: step 1.
        {"0 … 7.3", 0.0f, 7.3f, XLayout(), {1, 0, 8, 0, 8, 10, 5}},
        // r 1.0, m 0.99 → 1, not 2.
        {"0 … 10", 0.0f, 10.0f, XLayout(), {1, 0, 10, 0, 10, 10, 5}},
        // N 5, r 0.32, m 3.19 → 5: step 0.5, −0.5 … 1.5.
        {"-0.5 … 1.1", -0.5f, 1.1f, YLayout(), {0.5f, -0.5f, 1.5f, -0.5f, 1.5f, 10, 2}},
        // r 2000, m 1.99 → 2.
        {"0 … 20000", 0.0f, 20000.0f, XLayout(), {2000, 0, 20000, 0, 20000, 10, 5}},
        // Narrow against its magnitude: j 5, t 1e-5, N 7, r 0.143, m 1.428 → 2.
        {"1000 … 1001", 1000.0f, 1001.0f, narrowX, {0.2f, 1000, 1001, 1000, 1001, 10, 5}},
        // The same span at zero keeps j 3 and N 10: r 0.1 → step 0.1.
        {"0 … 1", 0.0f, 1.0f, narrowX, {0.1f, 0, 1, 0, 1, 10, 5}},
        // Wholly negative: sign class −1 reaches one step below.
        {"-7.3 … 0", -7.3f, 0.0f, XLayout(), {1, -8, 0, -8, 0, 10, 5}},
        // Time table for a span ≥ 60: r 10, m 0.99 → 1.2 × 10; last Int(8.33 + 0.9999) = 9.
        {"time 0 … 100", 0.0f, 100.0f, timeX, {12, 0, 108, 0, 108, 8, 2}},
        // Below 60 the time table is not used.
        {"time 0 … 50", 0.0f, 50.0f, timeX, {5, 0, 50, 0, 50, 10, 2}},
        // Angle table for a span ≥ 90: r 36, m 3.59 → 9 × 10.
        {"angle 0 … 360", 0.0f, 360.0f, angleX, {90, 0, 360, 0, 360, 9, 3}},
        {"angle 0 … 80", 0.0f, 80.0f, angleX, {10, 0, 80, 0, 80, 10, 5}},
        // Exact range: ticks inside the data, the axis spans the data.
        {"exact 0.3 … 7.3", 0.3f, 7.3f, exactX, {1, 1, 7, 0.3f, 7.3f, 10, 5}},
        // N 5 (≥ 4), r 1.18, m 1.17 → 2.
        {"exact -2.2 … 3.7", -2.2f, 3.7f, exactY, {2, -2, 2, -2.2f, 3.7f, 10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectScale(Scaled(c.dataMin, c.dataMax, c.layout), c.expected, c.layout.Length);
    }
}

// 0 … 10^k, just below and just above it, for every power from 10^-6 to 10^6: below gets
// mantissa 10 of the lower decade, above the mantissa 2 and a last tick at 1.2 × 10^k.
TEST(ZXAxisScaleLinear, SweepOfThePowersOfTen) {
    for (int k = -6; k <= 6; ++k) {
        SCOPED_TRACE("10^" + std::to_string(k));
        const double p = std::pow(10.0, k);
        const auto f = [](double v) { return static_cast<float>(v); };
        ExpectScale(Scaled(0.0f, f(p), XLayout()), {f(0.1 * p), 0, f(p), 0, f(p), 10, 5}, 0.8f);
        ExpectScale(Scaled(0.0f, f(0.95 * p), XLayout()), {f(0.1 * p), 0, f(p), 0, f(p), 10, 5}, 0.8f);
        ExpectScale(Scaled(0.0f, f(1.05 * p), XLayout()), {f(0.2 * p), 0, f(1.2 * p), 0, f(1.2 * p), 10, 5}, 0.8f);
        // Shifted away from zero by whole steps: the same steps.
        ExpectScale(Scaled(f(-p), f(p), XLayout()), {f(0.2 * p), f(-p), f(p), f(-p), f(p), 10, 5}, 0.8f);
    }
}

// Data near the single-precision maximum: an axis that reached out to whole steps would end
// beyond it, an infinity whose tick loop never ends. Every scale stays finite and spans the
// data, and the tick list stays as short as for any other range.
TEST(ZXAxisScaleLinear, RangesNearTheSinglePrecisionLimitStayFinite) {
    const struct {
        float Min, Max;
    } ranges[] = {{0.0f, 2.9e38f},  {0.0f, FLT_MAX},    {-FLT_MAX, FLT_MAX}, {-3.3e38f, 0.0f},
                  {1e38f, FLT_MAX}, {-FLT_MAX, -1e38f}, {3.3e38f, FLT_MAX},  {-2.9e38f, 3.19e38f}};
    // A cramped axis takes the fewest intervals and so the largest step.
    TAxisLayout cramped = YLayout();
    cramped.TextHeight = 1.0f;
    for (const auto& range : ranges)
        for (bool exact : {false, true})
            for (TAxisLayout layout : {XLayout(), YLayout(), cramped}) {
                layout.ExactRange = exact;
                const TAxisScale axis = Scaled(range.Min, range.Max, layout);
                SCOPED_TRACE(::testing::Message() << range.Min << " … " << range.Max << (exact ? " exact" : "")
                                                  << (layout.IsX ? " X" : " Y") << " " << axis);
                for (float v : {axis.Start, axis.Stop, axis.Step, axis.FirstTick, axis.LastTick, axis.Scale})
                    EXPECT_TRUE(std::isfinite(v));
                EXPECT_LT(axis.Start, axis.Stop);
                EXPECT_LE(axis.Start, range.Min);
                EXPECT_GE(axis.Stop, range.Max);
                EXPECT_GT(axis.Step, 0.0f);
                const TTickList ticks = LinearTicks(axis, exact, 0.1f, layout.Length);
                EXPECT_GE(ticks.size(), 2u);
                EXPECT_LE(ticks.size(), static_cast<std::size_t>((layout.MaxTicks + 2) * 10));
                for (const TTick& tick : ticks) {
                    EXPECT_TRUE(std::isfinite(tick.Label));
                    EXPECT_GE(tick.Position, 0.1f - 1e-3f);
                    EXPECT_LE(tick.Position, 0.1f + layout.Length + 1e-3f);
                }
            }
}

// Too little room raises the interval count to its minimum: 2 across zero and 1 otherwise,
// 4 and 3 with the exact range.
TEST(ZXAxisScaleLinear, FewestIntervals) {
    TAxisLayout cramped = XLayout();
    cramped.DigitWidth = 1.0f; // N = Round(0.8 / 5) = 0
    TAxisLayout crampedExact = cramped;
    crampedExact.ExactRange = true;
    // N 2: r 1 → step 1.
    ExpectScale(Scaled(-1.0f, 1.0f, cramped), {1, -1, 1, -1, 1, 10, 5}, 0.8f);
    // N 1: r 10 → step 10.
    ExpectScale(Scaled(0.0f, 10.0f, cramped), {10, 0, 10, 0, 10, 10, 5}, 0.8f);
    // N 4: r 0.5 → 5 × 0.1.
    ExpectScale(Scaled(-1.0f, 1.0f, crampedExact), {0.5f, -1, 1, -1, 1, 10, 2}, 0.8f);
    // N 3: r 3.33 → 5.
    ExpectScale(Scaled(0.0f, 10.0f, crampedExact), {5, 0, 10, 0, 10, 10, 2}, 0.8f);
}

// Minor intervals keep 8 pixels on X: for 0 … 7.3 one step is 0.1 page wide, which takes
// 10 subdivisions at 0.0005 per pixel, 2 at 0.004 and none at 0.01.
TEST(ZXAxisScaleLinear, SubdivisionFollowsThePixelSize) {
    struct Case {
        float unitsPerPixel;
        int subdivisions, medium;
    };
    const Case cases[] = {{0.0005f, 10, 5}, {0.001f, 10, 5}, {0.002f, 5, 0}, {0.004f, 2, 1}, {0.01f, 1, 0}};
    for (const auto& c : cases) {
        TAxisLayout layout = XLayout();
        layout.UnitsPerPixel = c.unitsPerPixel;
        const TAxisScale axis = Scaled(0.0f, 7.3f, layout);
        EXPECT_EQ(axis.Subdivision, c.subdivisions * 256 + c.medium) << c.unitsPerPixel;
    }
}

TEST(ZXAxisScaleLinear, ReversedDataAreSwappedAndTinySpansWidened) {
    TAxisScale reversed = Scaled(7.3f, 0.0f, XLayout());
    EXPECT_EQ(reversed.DataMin, 0.0f);
    EXPECT_EQ(reversed.DataMax, 7.3f);
    EXPECT_FLOAT_EQ(reversed.Stop, 8.0f);
    // A span below 1e-30 around zero becomes ±1e-29.
    TAxisScale tiny = Scaled(0.0f, 1e-35f, XLayout());
    EXPECT_FLOAT_EQ(tiny.DataMin, -1e-29f);
    EXPECT_FLOAT_EQ(tiny.DataMax, 1e-29f);
    EXPECT_LT(tiny.Start, tiny.Stop);
}

TEST(ZXAxisScaleRange, DegenerateRangesAreWidened) {
    struct Case {
        float value, low, high;
    };
    const Case cases[] = {{5.0f, 4.75f, 5.25f}, {0.0f, -1.0f, 1.0f}, {-2.0f, -2.1f, -1.9f}};
    for (const auto& c : cases) {
        TAxisScale axis;
        SetDataRange(axis, c.value, c.value);
        WidenDegenerateRange(axis);
        EXPECT_FLOAT_EQ(axis.DataMin, c.low) << c.value;
        EXPECT_FLOAT_EQ(axis.DataMax, c.high) << c.value;
        ScaleLinearAxis(axis, YLayout());
        EXPECT_LT(axis.Start, axis.Stop) << c.value;
    }
}

TEST(ZXAxisScaleRange, ARangeThatIsNotFiniteBecomesMinusOneToOne) {
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [lo, hi] :
         {std::pair{0.0f, inf}, std::pair{-inf, 1.0f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        TAxisScale axis;
        SetDataRange(axis, lo, hi);
        EXPECT_EQ(axis.DataMin, -1.0f);
        EXPECT_EQ(axis.DataMax, 1.0f);
    }
}

TEST(ZXAxisScaleLog, LinearOnlyWithoutADecadeAboveZero) {
    struct Case {
        float dataMin, dataMax;
        bool linearOnly;
    };
    const Case cases[] = {{1.0f, 9.99f, true},  {1.0f, 10.0f, false},  {2.0f, 19.99f, true},   {2.0f, 20.0f, false},
                          {0.0f, 100.0f, true}, {-1.0f, 100.0f, true}, {0.01f, 1000.0f, false}};
    for (const auto& c : cases) {
        TAxisScale axis;
        SetDataRange(axis, c.dataMin, c.dataMax);
        EXPECT_EQ(IsLinearOnly(axis), c.linearOnly) << c.dataMin << " … " << c.dataMax;
    }
}

TEST(ZXAxisScaleLog, DecadesAndModes) {
    struct Case {
        const char* what;
        float dataMin, dataMax;
        TAxisLayout layout;
        float firstTick, lastTick, start, stop;
        int labelMode, tickMode;
    };
    TAxisLayout exactX = XLayout();
    exactX.ExactRange = true;
    TAxisLayout wideX = XLayout();
    wideX.DigitWidth = 0.001f;
    const Case cases[] = {
        // Scale 0.8 / 3: 9 … 10 spans 0.0122 (< 2 × 0.01), 1 … 2 spans 0.0803 (> 3 × 0.01).
        {"1 … 1000", 1.0f, 1000.0f, XLayout(), 0, 3, 0, 3, 3, 10},
        // Small digits leave room to label every mantissa.
        {"1 … 1000 small digits", 1.0f, 1000.0f, wideX, 0, 3, 0, 3, 10, 10},
        // Exact range: the axis spans log 2 … log 500.
        {"exact 2 … 500", 2.0f, 500.0f, exactX, 0, 3, std::log10(2.0f), std::log10(500.0f), 3, 10},
        // Y over four decades: scale 0.1875, 1 … 2 spans 0.056 (> 0.025, < 0.15).
        {"0.01 … 100", 0.01f, 100.0f, YLayout(), -2, 2, -2, 2, 1, 3},
        // Each end a little inside its decade.
        {"1.5 … 95", 1.5f, 95.0f, XLayout(), 0, 2, 0, 2, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAxisScale axis;
        SetDataRange(axis, c.dataMin, c.dataMax);
        ScaleLogAxis(axis, c.layout);
        EXPECT_FLOAT_EQ(axis.FirstTick, c.firstTick) << axis;
        EXPECT_FLOAT_EQ(axis.LastTick, c.lastTick) << axis;
        EXPECT_FLOAT_EQ(axis.Start, c.start) << axis;
        EXPECT_FLOAT_EQ(axis.Stop, c.stop) << axis;
        EXPECT_FLOAT_EQ(axis.Step, c.lastTick - c.firstTick) << axis;
        EXPECT_FLOAT_EQ(axis.Scale, c.layout.Length / (c.stop - c.start)) << axis;
        EXPECT_EQ(axis.Subdivision, c.labelMode * 256 + c.tickMode) << axis;
    }
}

TEST(ZXAxisScaleLog, ALinearOnlyRangeIsScaledLinearly) {
    TAxisScale logAxis;
    SetDataRange(logAxis, 1.0f, 9.99f);
    ScaleLogAxis(logAxis, XLayout());
    TAxisScale linearAxis;
    SetDataRange(linearAxis, 1.0f, 9.99f);
    ScaleLinearAxis(linearAxis, XLayout());
    EXPECT_EQ(logAxis, linearAxis);
    // 1 … 9.99 by hand: r 0.899, m 8.98 → 10 × 0.1, ticks 1 … 10.
    EXPECT_FLOAT_EQ(logAxis.Step, 1.0f);
    EXPECT_FLOAT_EQ(logAxis.Stop, 10.0f);
}

} // namespace
} // namespace zx
