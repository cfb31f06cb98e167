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

TTickList LinearTicks(const TAxisScale& axis, bool exactRange, float origin, float length) {
    const int majors = RoundHalfEven((static_cast<double>(axis.LastTick) - axis.FirstTick) / axis.Step);
    const int sub = (axis.Subdivision >> 8) & 0xFF;
    const int medium = axis.Subdivision & 0xFF;
    const double step = axis.Step;
    const double scale = axis.Scale;
    // Without the exact range the axis begins at the first major.
    const double offset = exactRange ? static_cast<double>(axis.FirstTick) - axis.Start : 0.0;
    TTickList ticks;
    for (int i = exactRange ? -1 : 0; i <= majors; ++i) {
        if (i >= 0)
            ticks.push_back({static_cast<float>(origin + (i * step + offset) * scale), TickMajor, true,
                             static_cast<float>(i * step + axis.FirstTick)});
        if (i == majors && !exactRange) break;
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
    const int decades = RoundHalfEven(static_cast<double>(axis.LastTick) - axis.FirstTick);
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
        add(d, 1.0, TickDecade, true, static_cast<float>(d + axis.FirstTick));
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
                    for (int l = 2; l <= 9; ++l)
                        add(d, k - 1 + 0.1 * l, l == 5 ? TickMedium : TickMinor, false, 0.0f);
                add(d, k, TickLabelledMantissa, true, static_cast<float>(k));
            }
        }
    }
    return ticks;
}

} // namespace zx
