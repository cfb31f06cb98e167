// Where a block's window is shown for the geometry lines of the model file: never larger
// than the screens, and never where its title bar is out of reach. A model file may hold any
// 32-bit values; a window of 80000 x 80000 pixels ended in a crash inside the painting.
#pragma once

#include "ui/LoopsmithFm.h"

#include <QRect>
#include <QSize>
#include <vector>

namespace loopsmith {

// The work areas of the screens a window may appear on, and the largest size it may take.
struct TScreenArea {
    std::vector<QRect> Screens;
    QSize Largest;
};

// On a platform that only pretends to have a screen (offscreen, minimal) a window may be
// larger than that screen, for pictures of it, but not unboundedly so.
inline constexpr int LargestVirtualWindowSide = 4096;
// The part of the window's top edge that stays on a screen, so that the user can grab it.
inline constexpr int ReachableWidth = 100;
inline constexpr int ReachableHeight = 40;

// The screens of the running application.
TScreenArea CurrentScreenArea();

// The frame position and client size to show for the lines: the size cut to the largest,
// the position moved the least that puts a strip of the top edge on the nearest screen.
// Computed in 64 bits, so that no line value can overflow.
QRect ReachableGeometry(const TGeometryLines& lines, const TScreenArea& area);

} // namespace loopsmith
