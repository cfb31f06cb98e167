#include "block/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

namespace loopsmith {
namespace {

using Wide = std::int64_t;

// A range that would be empty on a screen smaller than the strip keeps its lower end.
Wide ClampInto(Wide value, Wide low, Wide high) {
    return std::clamp(value, low, std::max(low, high));
}

// Distance from a point to a rectangle, squared; 0 inside. In floating point, since the
// square of a distance between 32-bit coordinates does not fit into 64 bits.
double DistanceSquared(const QRect& rect, Wide x, Wide y) {
    const Wide dx = x < rect.left() ? rect.left() - x : (x > rect.right() ? x - rect.right() : 0);
    const Wide dy = y < rect.top() ? rect.top() - y : (y > rect.bottom() ? y - rect.bottom() : 0);
    return static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy);
}

// Whether a strip of the window's top edge, ReachableWidth wide and ReachableHeight high,
// lies on the screen. A window counts as at least ReachableWidth wide: its minimum size is
// larger than the lines may say.
bool TopEdgeOn(const QRect& screen, Wide left, Wide top, Wide reachWidth) {
    const Wide visibleWidth =
        std::min<Wide>(left + reachWidth, Wide{screen.right()} + 1) - std::max<Wide>(left, screen.left());
    return visibleWidth >= ReachableWidth && top >= screen.top() && top + ReachableHeight <= Wide{screen.bottom()} + 1;
}

} // namespace

TScreenArea CurrentScreenArea() {
    TScreenArea area;
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens()) {
        area.Screens.push_back(screen->availableGeometry());
        all = all.united(screen->availableGeometry());
    }
    area.Largest = all.size();
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal"))
        area.Largest = area.Largest.expandedTo(QSize(LargestVirtualWindowSide, LargestVirtualWindowSide));
    return area;
}

QRect ReachableGeometry(const TGeometryLines& lines, const TScreenArea& area) {
    const QSize largest =
        area.Largest.isValid() ? area.Largest : QSize(LargestVirtualWindowSide, LargestVirtualWindowSide);
    const std::vector<QRect> screens =
        area.Screens.empty() ? std::vector<QRect>{QRect(QPoint(0, 0), largest)} : area.Screens;
    const Wide width = std::clamp<Wide>(lines.Width, 0, largest.width());
    const Wide height = std::clamp<Wide>(lines.Height, 0, largest.height());

    const Wide reachWidth = std::max<Wide>(width, ReachableWidth);

    // A window that spans screens stays where it is as long as its top edge can be grabbed.
    for (const QRect& screen : screens)
        if (TopEdgeOn(screen, lines.Left, lines.Top, reachWidth))
            return {lines.Left, lines.Top, static_cast<int>(width), static_cast<int>(height)};

    const QRect& screen = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        return DistanceSquared(a, lines.Left, lines.Top) < DistanceSquared(b, lines.Left, lines.Top);
    });
    const Wide left = ClampInto(lines.Left, Wide{screen.left()} - (reachWidth - ReachableWidth),
                                Wide{screen.right()} + 1 - ReachableWidth);
    const Wide top = ClampInto(lines.Top, screen.top(), Wide{screen.bottom()} + 1 - ReachableHeight);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

} // namespace loopsmith
