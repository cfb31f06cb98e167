// The cursor readout's reading of the recorded signals: interpolation between samples, the
// sample itself on its time, the ends of the record and records of equal times.
#include "signals/ZXSignalReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace zx {
namespace {

struct TRecord {
    TSingleList Time, In, Out;
    TRecord(std::initializer_list<float> times, std::initializer_list<float> in, std::initializer_list<float> out) {
        for (float t : times) Time.Add(t);
        for (float u : in) In.Add(u);
        for (float y : out) Out.Add(y);
    }
};

TEST(ZXSignalReading, ReadsBetweenOnAndBeyondTheSamples) {
    // Samples at 0, 1, 2 with the step of a run; the output is 10 times the input plus 1.
    const TRecord r({0.0f, 1.0f, 2.0f}, {0.0f, 4.0f, 6.0f}, {1.0f, 41.0f, 61.0f});
    const struct {
        long double Time;
        float In, Out;
    } cases[] = {
        {0.0L, 0.0f, 1.0f},     {0.25L, 1.0f, 11.0f},     {1.0L, 4.0f, 41.0f}, {1.5L, 5.0f, 51.0f},
        {2.0L, 6.0f, 61.0f},    {2.000002L, 6.0f, 61.0f}, // the right edge of the axis just past the last sample
        {1000.0L, 6.0f, 61.0f},                           // the cursor's start position
        {-1.0L, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const TSignalReading reading = ReadSignalsAt(r.Time, r.In, r.Out, c.Time);
        EXPECT_FLOAT_EQ(reading.In, c.In) << static_cast<double>(c.Time);
        EXPECT_FLOAT_EQ(reading.Out, c.Out) << static_cast<double>(c.Time);
    }
}

TEST(ZXSignalReading, EqualTimesReadTheSampleItself) {
    // A run with step size 0: every sample at time 0. The last one is read, never 0/0.
    const TRecord still({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f});
    for (long double t : {0.0L, 5.0L}) {
        const TSignalReading reading = ReadSignalsAt(still.Time, still.In, still.Out, t);
        EXPECT_EQ(reading.In, 3.0f) << static_cast<double>(t);
        EXPECT_EQ(reading.Out, 6.0f) << static_cast<double>(t);
    }
    EXPECT_EQ(ReadSignalsAt(still.Time, still.In, still.Out, -5.0L).In, 1.0f) << "before all samples: the first";
    // A repeated time inside a record: the later sample of the pair, as on any sample time.
    const TRecord repeated({0.0f, 1.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 3.0f, 5.0f}, {0.0f, 2.0f, 6.0f, 10.0f});
    const TSignalReading onRepeat = ReadSignalsAt(repeated.Time, repeated.In, repeated.Out, 1.0L);
    EXPECT_EQ(onRepeat.In, 3.0f);
    EXPECT_EQ(onRepeat.Out, 6.0f);
    const TSignalReading after = ReadSignalsAt(repeated.Time, repeated.In, repeated.Out, 1.5L);
    EXPECT_EQ(after.In, 4.0f);
    EXPECT_TRUE(std::isfinite(after.Out));
}

TEST(ZXSignalReading, OneOrNoSample) {
    const TRecord single({3.0f}, {7.0f}, {8.0f});
    EXPECT_EQ(ReadSignalsAt(single.Time, single.In, single.Out, 0.0L).In, 7.0f);
    EXPECT_EQ(ReadSignalsAt(single.Time, single.In, single.Out, 9.0L).Out, 8.0f);
    const TRecord none({}, {}, {});
    const TSignalReading empty = ReadSignalsAt(none.Time, none.In, none.Out, 1.0L);
    EXPECT_EQ(empty.In, 0.0f);
    EXPECT_EQ(empty.Out, 0.0f);
}

} // namespace
} // namespace zx

namespace zx {
namespace {

// The reading as its contract words it: every interval in turn, a later one overwriting.
TSignalReading ScannedReading(const std::vector<float>& t, const std::vector<float>& u, const std::vector<float>& y,
                              long double c) {
    TSignalReading r;
    bool found = false;
    for (std::size_t k = 1; k < t.size(); ++k) {
        const long double t0 = t[k - 1], t1 = t[k];
        if (!(t0 <= c && c <= t1)) continue;
        found = true;
        const long double share = t0 == t1 ? 1.0L : (c - t0) / (t1 - t0);
        r.In = static_cast<float>(u[k - 1] + share * (static_cast<long double>(u[k]) - u[k - 1]));
        r.Out = static_cast<float>(y[k - 1] + share * (static_cast<long double>(y[k]) - y[k - 1]));
    }
    if (found) return r;
    const std::size_t k = c >= t.back() ? t.size() - 1 : 0;
    return {u[k], y[k]};
}

TEST(ZXSignalReading, BisectionOfAnAscendingRecordFindsWhatTheScanFinds) {
    const struct {
        const char* What;
        std::vector<float> Times;
    } cases[] = {
        {"even steps", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
        {"repeated times", {0.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f, 3.0f}},
        {"not ascending", {0.0f, 2.0f, 1.0f, 3.0f, 2.5f, 4.0f}},
        {"two samples", {1.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TSingleList time, in, out;
        std::vector<float> u, y;
        for (std::size_t k = 0; k < c.Times.size(); ++k) {
            time.Add(c.Times[k]);
            u.push_back(static_cast<float>(k * k));
            y.push_back(-2.0f * static_cast<float>(k) + 0.5f);
            in.Add(u.back());
            out.Add(y.back());
        }
        std::vector<long double> cursors = {-1.0L, 0.05L, 0.1L, 0.25L,
                                            1.0L,  1.5L,  2.0L, 2.75L,
                                            3.0L,  4.0L,  9.0L, std::numeric_limits<long double>::quiet_NaN()};
        for (float sample : c.Times) cursors.push_back(sample);
        for (long double cursor : cursors) {
            SCOPED_TRACE(static_cast<double>(cursor));
            const TSignalReading expected = ScannedReading(c.Times, u, y, cursor);
            const TSignalReading reading = ReadSignalsAt(time, in, out, cursor);
            EXPECT_EQ(reading.In, expected.In);
            EXPECT_EQ(reading.Out, expected.Out);
        }
    }
}

} // namespace
} // namespace zx
