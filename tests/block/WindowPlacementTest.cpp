// Where the window is shown for the model file's geometry lines, for a made-up pair of
// screens side by side: expected rectangles worked out by hand from the two rules (size at
// most the screens' extent, a 100 x 40 strip of the top edge on the nearest screen).
#include "block/WindowPlacement.h"

#include <gtest/gtest.h>
#include <limits>

namespace loopsmith {
namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Work areas: 1920 x 1040 at the origin (a task bar below it), 1280 x 1024 to its right.
const TScreenArea TwoScreens{{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)}, QSize(3200, 1040)};

TEST(WindowPlacement, ShownWithinReachOfTheScreens) {
    const struct {
        TGeometryLines Lines;
        QRect Shown;
    } cases[] = {
        {{100, 100, 800, 600}, QRect(100, 100, 800, 600)},
        {{-20, 30, 600, 520}, QRect(-20, 30, 600, 520)},     // partly off the left edge: still reachable
        {{2000, 50, 800, 600}, QRect(2000, 50, 800, 600)},   // on the second screen
        {{1900, 500, 800, 600}, QRect(1900, 500, 800, 600)}, // across both screens
        {{-750, 0, 800, 600}, QRect(-700, 0, 800, 600)},     // 50 of 800 on the screen: 100 are
        {{0, 1001, 800, 600}, QRect(0, 1000, 800, 600)},     // top edge 40 above the bottom
        {{100, -5, 800, 600}, QRect(100, 0, 800, 600)},      // title bar above the screen
        {{0, 0, 40000, 40000}, QRect(0, 0, 3200, 1040)},
        {{100000, 100000, 800, 600}, QRect(3100, 984, 800, 600)},
        {{-100000, -100000, 800, 600}, QRect(-700, 0, 800, 600)},
        {{300, 200, -5, -7}, QRect(300, 200, 0, 0)},
        {{Min, Max, Max, Min}, QRect(-3100, 1000, 3200, 0)},
        {{Max, Min, Max, Max}, QRect(3100, 0, 3200, 1040)},
    };
    for (const auto& c : cases) {
        const TGeometryLines& l = c.Lines;
        EXPECT_EQ(ReachableGeometry(l, TwoScreens), c.Shown)
            << l.Left << ", " << l.Top << ", " << l.Width << " x " << l.Height;
    }
}

TEST(WindowPlacement, WithoutAnyScreenTheLargestVirtualWindowIsTheScreen) {
    EXPECT_EQ(ReachableGeometry({5000, 5000, 5000, 5000}, TScreenArea{}), QRect(3996, 4056, 4096, 4096));
    EXPECT_EQ(ReachableGeometry({10, 20, 600, 500}, TScreenArea{}), QRect(10, 20, 600, 500));
}

} // namespace
} // namespace loopsmith
