// The rounding words of the plot arithmetic, safe on every input: a value outside the 32-bit
// range or NaN never reaches an integer conversion.
#pragma once

#include <cmath>
#include <cstdint>

namespace zx {

// Round: to the nearest integer, halves to even; beyond the 32-bit range the nearest end of
// it, NaN the lower end.
inline std::int32_t RoundHalfEven(double x) {
    constexpr double Lowest = -2147483647.0;
    constexpr double Highest = 2147483647.0;
    if (!(x >= Lowest)) return -2147483647;
    if (x > Highest) return 2147483647;
    // Adding and taking away 1.5 × 2^52 leaves no bits below the units, rounded to nearest
    // with ties to even as every IEEE addition is: nearbyint without the library call that
    // a curve of a million points would pay twice per point.
    constexpr double Shifter = 6755399441055744.0;
    return static_cast<std::int32_t>((x + Shifter) - Shifter);
}

// floor written as Int(x + 1000) − 1000: the mathematical floor for x above −1000.
inline double ShiftedFloor(double x) {
    return std::trunc(x + 1000.0) - 1000.0;
}

} // namespace zx
