#include "plot/ZXTickList.h"

#include "plot/ZXRounding.h"

#include <cmath>
#include <ostream>

namespace zx {

std::ostream& operator<<(std::ostream& out, const TTick& tick) {
    out << "{" << tick.Position << ", kind " << tick.Kind;
    if (tick.Labelled) out << ", label " << tick.Label;
    return out << "}";
}

namespace {

// Far more intervals or decades than any scaling gives; an axis beyond it (a step of 0, an
// infinite end) has no ticks rather than a walk that exhausts the memory.
constexpr double MostTickIntervals = 1000.0;

bool IsWalkable(double intervals) {
    return intervals >= 0.0 && intervals <= MostTickIntervals;
}

} // namespace

TTickList LinearTicks(const TAxisScale& axis, bool exactRange, float origin, float length) {
    const double intervals = (static_cast<double>(axis.LastTick) - axis.FirstTick) / axis.Step;
    if (!IsWalkable(intervals)) return {};
    const int majors = RoundHalfEven(intervals);
    const int sub = (axis.Subdivision >> 8) & 0xFF;
    const int medium = axis.Subdivision & 0xFF;
    const double step = axis.Step;
    const double scale = axis.Scale;
    // Without the exact range the axis begins and ends at majors, except where an end near
    // the single-precision maximum stops at the data.
    const bool beyondMajors = exactRange || axis.Start < axis.FirstTick || axis.Stop > axis.LastTick;
    const double offset = static_cast<double>(axis.FirstTick) - axis.Start;
    TTickList ticks;
    for (int i = beyondMajors ? -1 : 0; i <= majors; ++i) {
        if (i >= 0)
            ticks.push_back({static_cast<float>(origin + (i * step + offset) * scale), TickMajor, true,
                             static_cast<float>(i * step + axis.FirstTick)});
        if (i == majors && !beyondMajors) break;
        for (int j = 1; j < sub; ++j) {
            const double o = (i * step + offset + j * step / sub) * scale;
            if (o < 0.0 || o > length) continue;
            const int kind = medium != 0 && j % medium == 0 ? TickMedium : TickMinor;
            ticks.push_back({static_cast<float>(origin + o), kind});
        }
    }
    return ticks;
}

TTickList LogTicks(const TAxisScale& axis, float origin, float length, float unitsPerPixel) {
    const double decadeSpan = static_cast<double>(axis.LastTick) - axis.FirstTick;
    if (!IsWalkable(decadeSpan)) return {};
    const int decades = RoundHalfEven(decadeSpan);
    const double offset = static_cast<double>(axis.FirstTick) - axis.Start;
    const double scale = axis.Scale;
    const int labelMode = (axis.Subdivision >> 8) & 0xFF;
    const int tickMode = axis.Subdivision & 0xFF;
    TTickList ticks;
    // A tick at mantissa m of decade d, when it lies on the axis.
    const auto add = [&](int d, double m, int kind, bool labelled, float label) {
        const double t = (d + offset + std::log10(m)) * scale;
        if (t < -0.001 || t > length + 0.001) return;
        ticks.push_back({static_cast<float>(origin + t), kind, labelled, label});
    };
    for (int d = 0; d <= decades; ++d) {
        add(d, 1.0, TickDecade, true, static_cast<float>(d) + static_cast<float>(axis.FirstTick));
        for (int k = 2; k <= 9; ++k) {
            const bool twoOrFive = k == 2 || k == 5;
            if (tickMode == 3 && twoOrFive) {
                if (labelMode == 3)
                    add(d, k, TickLabelledMantissa, true, static_cast<float>(k));
                else
                    add(d, k, TickMedium, false, 0.0f);
            } else if (tickMode == 10) {
                const bool labelled = labelMode == 10 || (labelMode == 3 && twoOrFive);
                if (!labelled) {
                    add(d, k, TickMinor, false, 0.0f);
                    continue;
                }
                // Tenths of the mantissa below a labelled tick, where they stay 4 pixels apart.
                if ((std::log10(k) - std::log10(k - 0.1)) * scale >= 4.0 * unitsPerPixel)
                    for (int l = 2; l <= 9; ++l) add(d, k - 1 + 0.1 * l, l == 5 ? TickMedium : TickMinor, false, 0.0f);
                add(d, k, TickLabelledMantissa, true, static_cast<float>(k));
            }
        }
    }
    return ticks;
}

} // namespace zx
