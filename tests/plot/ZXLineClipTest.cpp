#include "plot/ZXLineClip.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

TEST(ZXLineClip, CohenSutherlandOnIntegerPixels) {
    const TPixelRect clip{10, 100, 20, 80};
    struct Case {
        const char* what;
        TPixelPoint a, b;
        bool accepted;
        TPixelPoint clippedA, clippedB;
    };
    const Case cases[] = {
        {"inside", {20, 30}, {50, 60}, true, {20, 30}, {50, 60}},
        {"on the border", {10, 20}, {100, 80}, true, {10, 20}, {100, 80}},
        {"wholly left", {0, 30}, {5, 60}, false, {}, {}},
        {"wholly above", {20, 0}, {90, 19}, false, {}, {}},
        {"across", {0, 50}, {200, 50}, true, {10, 50}, {100, 50}},
        {"down through", {50, 0}, {50, 200}, true, {50, 20}, {50, 80}},
        {"up through", {50, 200}, {50, 0}, true, {50, 80}, {50, 20}},
        // Left edge first (bit 1 before bit 4): y = 60 / 30 × 10.
        {"from the upper left", {0, 0}, {30, 60}, true, {10, 20}, {30, 60}},
        // y = 61 / 30 × 10 = 20.33, truncated.
        {"truncated", {0, 0}, {30, 61}, true, {10, 20}, {30, 61}},
        // Moved to the left edge it still lies above: then rejected.
        {"past the corner", {0, 25}, {20, 0}, false, {}, {}},
        // Right edge first: (100, 100), then the lower edge: x = 50 / 50 × 30 + 50.
        {"out at the lower right", {50, 50}, {150, 150}, true, {50, 50}, {80, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPixelPoint a = c.a;
        TPixelPoint b = c.b;
        ASSERT_EQ(ClipLine(a, b, clip), c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(a, c.clippedA);
        EXPECT_EQ(b, c.clippedB);
    }
}

// Border points are truncated toward zero: 20/−6 × −2 = 6.67 becomes 6.
TEST(ZXLineClip, BorderPointsTruncateTowardZero) {
    const TPixelRect clip{0, 100, 0, 100};
    TPixelPoint a{-10, 5};
    TPixelPoint b{20, -4};
    ASSERT_TRUE(ClipLine(a, b, clip));
    EXPECT_EQ(a, (TPixelPoint{0, 2}));
    EXPECT_EQ(b, (TPixelPoint{6, 0}));
}

TEST(ZXLineClip, AnEmptyRectangleHoldsNothing) {
    TPixelPoint a{5, 5};
    TPixelPoint b{6, 6};
    EXPECT_FALSE(ClipLine(a, b, TPixelRect{10, 0, 0, 10}));
    EXPECT_FALSE(ClipLine(a, b, TPixelRect{0, 10, 10, 0}));
}

TEST(ZXLineClip, OutsideMeansBeyondAnyEdge) {
    const TPixelRect clip{10, 100, 20, 80};
    EXPECT_FALSE(IsOutside({10, 20}, clip));
    EXPECT_FALSE(IsOutside({100, 80}, clip));
    for (TPixelPoint p : {TPixelPoint{9, 50}, TPixelPoint{101, 50}, TPixelPoint{50, 19}, TPixelPoint{50, 81}})
        EXPECT_TRUE(IsOutside(p, clip)) << p.X << ", " << p.Y;
}

} // namespace
} // namespace zx
