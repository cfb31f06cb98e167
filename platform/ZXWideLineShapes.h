// The pixels that the raster engine sets for a wide, round-capped, aliased line between two
// integer points depend only on the line's extent and width. They are learned once per
// extent from the engine itself and kept as rectangles, so that a canvas can fill a line's
// pixels in place of stroking it again: the same pixels at a fraction of the cost.
#pragma once

#include <QColor>
#include <QPen>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zx::platform {

// The pen of a line Width pixels wide (Width ≥ 2): ends and joins rounded.
QPen WideLinePen(const QColor& color, int width);

// The pixels of one line as rectangles relative to its start point.
using TLineShape = std::vector<QRect>;

class TWideLineShapes {
public:
    // The lines the shapes are learned for; beyond them the engine strokes.
    static constexpr int MaxWidth = 16;
    static constexpr int MaxLearnedArea = 1 << 16; // pixels of the learning image
    // A view needs about 1600 shapes per pen width, those of its columns and connectors.
    static constexpr std::size_t MaxShapes = 1 << 13;
    static constexpr std::size_t MaxRectangles = 1 << 17; // kept in all, 2 MiB

    // The shape of a line from (0, 0) to (dx, dy) in a pen of width 2 … MaxWidth, learned on
    // first use; nullptr for a line too long or too wide to be kept, or one whose pixels reach
    // beyond its learning image. A full store starts afresh.
    const TLineShape* Shape(int dx, int dy, int width);

    // The store of the calling thread, which paints with it.
    static TWideLineShapes& OfThisThread();

private:
    static std::optional<TLineShape> Learn(int dx, int dy, int width);

    // A shape that could not be learned exactly is kept empty-handed, so that it is tried once.
    std::unordered_map<std::uint64_t, std::optional<TLineShape>> FShapes;
    std::size_t FRectangles = 0;
};

} // namespace zx::platform
