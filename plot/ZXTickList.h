// The ticks an axis drawing walks: positions along the axis in page units, their kinds and
// the values of the labelled ones, in order of position.
#pragma once

#include "plot/ZXAxisScale.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace zx {

// Linear kinds.
inline constexpr int TickMinor = 0;
inline constexpr int TickMedium = 1;
inline constexpr int TickMajor = 2;
// Logarithmic kinds: minor and medium as above, then a labelled mantissa and a decade.
inline constexpr int TickLabelledMantissa = 2;
inline constexpr int TickDecade = 3;

struct TTick {
    float Position = 0.0f; // page coordinate along the axis
    int Kind = TickMinor;
    bool Labelled = false;
    // Linear: the axis value. Logarithmic: the exponent of a decade, the mantissa otherwise.
    float Label = 0.0f;

    bool operator==(const TTick&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TTick& tick);

using TTickList = std::vector<TTick>;

// Major ticks at every step from FirstTick to LastTick and the subdivision ticks between
// them that lie on the axis; with exactRange also those between the axis ends and the
// outermost majors. origin is PlotLeft or PlotBottom, length the plot width or height.
TTickList LinearTicks(const TAxisScale& axis, bool exactRange, float origin, float length);

// Decade ticks and, by the tick and label modes in the axis's Subdivision, mantissa ticks
// (2 and 5, or every one) with finer ticks between them where 4 pixels (unitsPerPixel page
// units each) leave room; only ticks on the axis.
TTickList LogTicks(const TAxisScale& axis, float origin, float length, float unitsPerPixel);

} // namespace zx
