#include "plot/ZXDashWalker.h"

namespace zx {

TDashPattern DashPatternPixels(std::uint8_t lineStyle) {
    switch (lineStyle) {
        case 0: return {};
        case 1: return {10, 10, 10};
        case 2: return {25, 10, 1};
        case 3: return {10, 10, 25};
        case 4: return {10, 10, 1};
        case 5: return {1, 10, 1};
        case 6: return {25, 10, 25};
        default: return {10, 5, 10};
    }
}

void TDashWalker::SwitchPen() {
    if (FPenDown) {
        FPenDown = false;
        FRemaining = FPattern.Gap;
    } else {
        FPenDown = true;
        FRemaining = FPhase % 2 == 1 ? FPattern.SecondDash : FPattern.FirstDash;
        ++FPhase;
    }
}

} // namespace zx
