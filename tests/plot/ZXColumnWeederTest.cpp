#include "plot/ZXColumnWeeder.h"

#include "plot/ZXLineClip.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zx {
namespace {

// Records what arrives, as the stage after the weeder sees it.
class TRecordingSink final : public TPixelPathSink {
public:
    std::vector<std::string> Calls;
    void MoveTo(TPixelPoint p) override { Calls.push_back("M " + std::to_string(p.X) + " " + std::to_string(p.Y)); }
    void LineTo(TPixelPoint p) override { Calls.push_back("L " + std::to_string(p.X) + " " + std::to_string(p.Y)); }
};

// How a device sets the pixels of a vertical line from y1 to y2.
enum class TLineEnds {
    LeaveOutEnd,   // every pixel from y1 toward y2 but y2 itself
    LeaveOutLower, // from the smaller y up to but not the larger (Qt's one-pixel line)
    Closed,        // both ends (a wide line with rounded ends)
};

// The pixels a path sets on a device, worked out independently of the weeder: each segment
// clipped, vertical ones as pixel sets by the device's rule, others as their clipped ends.
class TPixelModel final : public TPixelPathSink {
public:
    TPixelModel(const TPixelRect& clip, TLineEnds ends) : FClip(clip), FEnds(ends) {}

    std::set<std::pair<int, int>> Pixels;
    std::set<std::tuple<int, int, int, int>> OtherSegments;
    std::map<int, int> VerticalSegmentsPerColumn;
    TPixelPoint Current;

    void MoveTo(TPixelPoint p) override { Current = p; }
    void LineTo(TPixelPoint p) override {
        TPixelPoint a = Current;
        TPixelPoint b = p;
        Current = p;
        if (!ClipLine(a, b, FClip) || a == b) return;
        if (a.X != b.X) {
            OtherSegments.insert({a.X, a.Y, b.X, b.Y});
            return;
        }
        ++VerticalSegmentsPerColumn[a.X];
        const int step = b.Y > a.Y ? 1 : -1;
        int from = a.Y, to = b.Y;
        switch (FEnds) {
            case TLineEnds::LeaveOutEnd: to -= step; break;
            case TLineEnds::LeaveOutLower:
                from = std::min(a.Y, b.Y);
                to = std::max(a.Y, b.Y) - 1;
                break;
            case TLineEnds::Closed: break;
        }
        for (int y = std::min(from, to); y <= std::max(from, to); ++y) Pixels.insert({a.X, y});
    }

private:
    TPixelRect FClip;
    TLineEnds FEnds;
};

TEST(ZXColumnWeeder, ARunBecomesItsExtremesAndItsEnd) {
    TRecordingSink sink;
    TColumnWeeder weeder(sink, TPixelRect{0, 100, 0, 100}, {0, 0});
    weeder.MoveTo({4, 50});
    for (TPixelPoint p :
         {TPixelPoint{5, 40}, TPixelPoint{5, 60}, TPixelPoint{5, 30}, TPixelPoint{5, 45}, TPixelPoint{6, 50}})
        weeder.LineTo(p);
    weeder.Finish();
    // The run 40 → 60 → 30 → 45 covers 30 … 60 and its end: down to 30, up to 60, back to
    // 45; then the unclipped end is the current point again.
    EXPECT_EQ(sink.Calls,
              (std::vector<std::string>{"M 4 50", "L 5 40", "L 5 30", "L 5 60", "L 5 45", "M 5 45", "L 6 50"}));
}

TEST(ZXColumnWeeder, ARunIsClampedToTheClipRectangle) {
    TRecordingSink sink;
    TColumnWeeder weeder(sink, TPixelRect{0, 100, 20, 80}, {0, 0});
    weeder.MoveTo({5, 50});
    weeder.LineTo({5, 300});
    weeder.LineTo({5, -300});
    weeder.LineTo({5, 60});
    weeder.Finish();
    EXPECT_EQ(sink.Calls, (std::vector<std::string>{"M 5 50", "L 5 20", "L 5 80", "L 5 60", "M 5 60"}));
}

TEST(ZXColumnWeeder, ARunThatOnlyReachesItsEndLeavesItOut) {
    TRecordingSink sink;
    TColumnWeeder weeder(sink, TPixelRect{0, 100, 0, 100}, {0, 0});
    weeder.MoveTo({5, 50});
    weeder.LineTo({5, 55});
    weeder.LineTo({5, 52});
    weeder.LineTo({5, 70}); // the new top, reached last
    weeder.Finish();
    EXPECT_EQ(sink.Calls, (std::vector<std::string>{"M 5 50", "L 5 70", "M 5 70"}));
}

// A small deterministic generator, so that a failure can be repeated.
class TNumbers {
public:
    explicit TNumbers(std::uint32_t seed) : FState(seed) {}
    int Next(int lo, int hi) {
        FState = FState * 1664525u + 1013904223u;
        return lo + static_cast<int>((FState >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::uint32_t FState;
};

// Random paths that dwell in few columns, run out of the clip rectangle, repeat points and
// break with moves: the weeded path sets the same pixels as the plain one on devices of
// every line rule, and leaves the same current point.
TEST(ZXColumnWeeder, SetsThePixelsOfThePlainPathForEveryLineRule) {
    for (TLineEnds ends : {TLineEnds::LeaveOutEnd, TLineEnds::LeaveOutLower, TLineEnds::Closed}) {
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE("rule " + std::to_string(static_cast<int>(ends)) + ", seed " + std::to_string(seed));
            TNumbers numbers(seed);
            const TPixelRect clip{numbers.Next(0, 5), numbers.Next(8, 14), numbers.Next(0, 10), numbers.Next(12, 30)};
            TPixelModel plain(clip, ends);
            TPixelModel weeded(clip, ends);
            TColumnWeeder weeder(weeded, clip, {0, 0});
            int x = numbers.Next(-2, 16);
            for (int i = 0; i < 60; ++i) {
                const int choice = numbers.Next(0, 9);
                if (choice == 0)
                    x = numbers.Next(-2, 16);
                else if (choice == 1)
                    x += 1;
                const TPixelPoint p{x, numbers.Next(-10, 40)};
                if (numbers.Next(0, 19) == 0) {
                    plain.MoveTo(p);
                    weeder.MoveTo(p);
                } else {
                    plain.LineTo(p);
                    weeder.LineTo(p);
                }
            }
            weeder.Finish();
            EXPECT_EQ(weeded.Pixels, plain.Pixels);
            EXPECT_EQ(weeded.OtherSegments, plain.OtherSegments);
            EXPECT_EQ(weeded.Current, plain.Current);
        }
    }
}

// Thousands of samples in one column come out as at most three segments.
TEST(ZXColumnWeeder, ManySamplesPerColumnBecomeFewSegments) {
    const TPixelRect clip{0, 100, 0, 100};
    TPixelModel plain(clip, TLineEnds::LeaveOutEnd);
    TPixelModel weeded(clip, TLineEnds::LeaveOutEnd);
    TColumnWeeder weeder(weeded, clip, {0, 50});
    TNumbers numbers(7);
    for (int column = 0; column < 10; ++column)
        for (int i = 0; i < 1000; ++i) {
            const TPixelPoint p{column, numbers.Next(20, 80)};
            plain.LineTo(p);
            weeder.LineTo(p);
        }
    weeder.Finish();
    EXPECT_EQ(weeded.Pixels, plain.Pixels);
    for (const auto& [column, segments] : weeded.VerticalSegmentsPerColumn) {
        EXPECT_LE(segments, 3) << "column " << column;
        EXPECT_GT(plain.VerticalSegmentsPerColumn[column], 900) << "column " << column;
    }
}

} // namespace
} // namespace zx
