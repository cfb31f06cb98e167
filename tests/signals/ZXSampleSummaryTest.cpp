// The block summary of a sample list against the plain scans it replaces: the list's
// Minimum and Maximum bit for bit, the extremes of index ranges, the order of the samples,
// for lists that end inside and on block boundaries, with NaN, signed zeros and infinities.
#include "signals/ZXList.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace zx {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The rules as the list's contract states them, one sample at a time.
float ScannedMinimum(const std::vector<float>& v) {
    float m = 1.0e30f;
    for (float x : v)
        if (!(x >= m)) m = x;
    return m;
}
float ScannedMaximum(const std::vector<float>& v) {
    float m = -1.0e30f;
    for (float x : v)
        if (x > m) m = x;
    return m;
}
bool ScannedAscending(const std::vector<float>& v) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] != v[i] || (i > 0 && v[i] < v[i - 1])) return false;
    return true;
}

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

class TNoise {
public:
    float Next() {
        FState = FState * 1664525u + 1013904223u;
        return static_cast<float>(FState >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    std::uint32_t Index(std::uint32_t below) {
        FState = FState * 1664525u + 1013904223u;
        return (FState >> 8) % below;
    }

private:
    std::uint32_t FState = 777u;
};

struct TContent {
    const char* What;
    std::function<float(int i, TNoise&)> Sample;
};

const TContent Contents[] = {
    {"noise", [](int, TNoise& n) { return n.Next(); }},
    {"ascending times", [](int i, TNoise&) { return static_cast<float>(i) * 0.001f; }},
    {"NaN here and there", [](int i, TNoise& n) { return i % 97 == 5 || i == 64 ? NaN : n.Next(); }},
    {"NaN last of a block", [](int i, TNoise& n) { return i % 64 == 63 ? NaN : n.Next(); }},
    {"signed zeros", [](int i, TNoise&) { return i % 3 == 0 ? -0.0f : (i % 3 == 1 ? 0.0f : 1.0f); }},
    {"negative and signed zeros", [](int i, TNoise&) { return i % 2 == 0 ? 0.0f : (i % 5 == 0 ? -0.0f : -1.0f); }},
    {"infinities", [](int i, TNoise& n) { return i % 50 == 7 ? Inf : (i % 70 == 3 ? -Inf : n.Next()); }},
    {"beyond the start values", [](int i, TNoise&) { return i % 2 == 0 ? 2e30f : -3e30f; }},
    {"constant", [](int, TNoise&) { return 0.25f; }},
    // Ascending, ending on zeros of both signs: the first zero is the maximum.
    {"ascending into signed zeros",
     [](int i, TNoise&) { return i < 40 ? static_cast<float>(i - 40) : (i % 2 == 0 ? -0.0f : 0.0f); }},
};

TEST(ZXSampleSummary, MinimumMaximumAndOrderEqualTheSampleScans) {
    for (const TContent& content : Contents)
        for (int count : {0, 1, 2, 63, 64, 65, 127, 128, 200, 1000, 4099}) {
            SCOPED_TRACE(std::string(content.What) + ", " + std::to_string(count) + " samples");
            TNoise noise;
            TSingleList list;
            std::vector<float> plain;
            for (int i = 0; i < count; ++i) {
                const float v = content.Sample(i, noise);
                list.Add(v);
                plain.push_back(v);
            }
            EXPECT_EQ(Bits(list.Minimum()), Bits(ScannedMinimum(plain)));
            EXPECT_EQ(Bits(list.Maximum()), Bits(ScannedMaximum(plain)));
            EXPECT_EQ(list.IsAscending(), ScannedAscending(plain));
        }
}

TEST(ZXSampleSummary, RangesEqualTheScanOfTheirSamples) {
    for (const TContent& content : Contents) {
        SCOPED_TRACE(content.What);
        TNoise noise;
        TSingleList list;
        std::vector<float> plain;
        for (int i = 0; i < 3000; ++i) {
            plain.push_back(content.Sample(i, noise));
            list.Add(plain.back());
        }
        for (int k = 0; k < 400; ++k) {
            // Short ranges inside one block as well as ranges over many blocks.
            const int first = static_cast<int>(noise.Index(3000));
            const int last =
                k % 2 == 0 ? first + static_cast<int>(noise.Index(70)) : static_cast<int>(noise.Index(3000));
            bool nan = false;
            float lo = Inf, hi = -Inf;
            for (int i = std::max(first, 0); i <= std::min(last, 2999); ++i) {
                if (std::isnan(plain[i]))
                    nan = true;
                else {
                    lo = std::min(lo, plain[i]);
                    hi = std::max(hi, plain[i]);
                }
            }
            const TSampleRange range = list.Range(first, last);
            SCOPED_TRACE(std::to_string(first) + " … " + std::to_string(last));
            EXPECT_EQ(range.HasNaN, nan);
            EXPECT_EQ(range.Min, lo);
            EXPECT_EQ(range.Max, hi);
        }
    }
}

TEST(ZXSampleSummary, CopiesKeepTheirOwnExtremesWhicheverSideGrows) {
    TSingleList source, copy;
    for (int i = 0; i < 640; ++i) source.Add(static_cast<float>(i));
    copy.CopyFrom(source);
    // Lower and higher samples and a descent, in whole blocks, on the source only.
    for (int i = 0; i < 128; ++i) source.Add(i % 2 == 0 ? -5.0f : 5000.0f);
    EXPECT_EQ(copy.Minimum(), 0.0f);
    EXPECT_EQ(copy.Maximum(), 639.0f);
    EXPECT_TRUE(copy.IsAscending());
    EXPECT_EQ(source.Minimum(), -5.0f);
    EXPECT_EQ(source.Maximum(), 5000.0f);
    EXPECT_FALSE(source.IsAscending());
    for (int i = 0; i < 64; ++i) copy.Add(-7.0f);
    EXPECT_EQ(copy.Minimum(), -7.0f);
    EXPECT_EQ(source.Minimum(), -5.0f);
    EXPECT_EQ(copy.Range(600, 700).Min, -7.0f);
    EXPECT_EQ(copy.Range(600, 700).Max, 639.0f);
}

TEST(ZXSampleSummary, TakesAtMostATenthOfTheListsMemory) {
    for (int count : {1000, 100000, 3000000}) {
        TSingleList list;
        for (int i = 0; i < count; ++i) list.Add(static_cast<float>(i % 1000));
        SCOPED_TRACE(count);
        const double samples = static_cast<double>(count) * sizeof(float);
        EXPECT_LE(static_cast<double>(list.SummaryBytes()), 0.1 * samples) << "while growing";
        list.ShrinkToFit();
        EXPECT_LE(static_cast<double>(list.SummaryBytes()), 0.1 * samples) << "after the recording";
        EXPECT_GT(list.SummaryBytes(), 0u);
    }
}

TEST(ZXSampleSummary, AClearedListStartsAFreshSummary) {
    TSingleList list;
    for (int i = 0; i < 256; ++i) list.Add(-100.0f);
    list.Clear();
    for (int i = 0; i < 256; ++i) list.Add(static_cast<float>(i));
    EXPECT_EQ(list.Minimum(), 0.0f);
    EXPECT_EQ(list.Range(0, 255).Min, 0.0f);
    EXPECT_TRUE(list.IsAscending());
    EXPECT_GT(list.SummaryBytes(), 0u);
}

// Reading a list brings its summary up to date, so threads that read one list at once find
// it summarised first; then, under the sanitizers, a write that a reading still made shows.
TEST(ZXSampleSummary, ASummarisedListIsReadByManyThreadsAtOnce) {
    for (const TContent& content : Contents) {
        SCOPED_TRACE(content.What);
        TNoise noise;
        TSingleList list, copy;
        std::vector<float> plain;
        for (int i = 0; i < 3000; ++i) {
            plain.push_back(content.Sample(i, noise));
            list.Add(plain.back());
            // A copy that shares the summary of the list's first blocks.
            if (i == 1999) copy.CopyFrom(list);
        }
        const std::vector<float> copied(plain.begin(), plain.begin() + 2000);
        list.Summarise();
        copy.Summarise();
        auto read = [](const TSingleList& l) {
            const TSampleRange range = l.Range(100, l.Count() - 7);
            return std::vector<float>{l.Minimum(), l.Maximum(), static_cast<float>(l.IsAscending()),
                                      range.Min,   range.Max,   static_cast<float>(range.HasNaN)};
        };
        auto scan = [](const std::vector<float>& v) {
            TSampleRange range;
            for (std::size_t i = 100; i + 6 < v.size(); ++i) range.Widen(v[i]);
            return std::vector<float>{ScannedMinimum(v), ScannedMaximum(v), static_cast<float>(ScannedAscending(v)),
                                      range.Min,         range.Max,         static_cast<float>(range.HasNaN)};
        };
        std::vector<std::vector<float>> readings(8);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < readings.size(); ++t)
            threads.emplace_back([&, t] { readings[t] = read(t % 2 == 0 ? list : copy); });
        for (std::thread& thread : threads) thread.join();
        for (std::size_t t = 0; t < readings.size(); ++t) {
            const std::vector<float> expected = scan(t % 2 == 0 ? plain : copied);
            ASSERT_EQ(readings[t].size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(Bits(readings[t][k]), Bits(expected[k])) << k;
        }
    }
}

} // namespace
} // namespace zx
