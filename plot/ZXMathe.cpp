#include "plot/ZXMathe.h"

#include <algorithm>
#include <cmath>

namespace zx {

float RoundToDecimals(int n, float x) {
    if (n < 0 || n > 5) n = 5;
    const float f = static_cast<float>(std::pow(10.0, n));
    const double h = x >= 0.0f ? 0.5 : -0.5;
    return static_cast<float>(std::trunc(static_cast<double>(x) * f + h) / f);
}

int DecimalsNeeded(float x) {
    if (!std::isfinite(x)) return 0;
    double a = std::fabs(static_cast<double>(x));
    int i = 6;
    while (a > 1.0) {
        a *= 0.1;
        --i;
    }
    const double e = std::pow(10.0, -i);
    for (int j = 0; j < i - 1; ++j)
        if (std::fabs(static_cast<double>(x) - RoundToDecimals(j, x)) < e) return j;
    return std::max(i - 1, 0);
}

namespace {

// The places before the decimal point, the minus sign included.
int IntegerDigits(float v) {
    const double a = std::fabs(static_cast<double>(v));
    int k = 1;
    // Beyond 10^39 no single value lies; the bound keeps an infinity from looping.
    while (k < 40 && std::pow(10.0, k) <= a) ++k;
    return k + (v < 0.0f ? 1 : 0);
}

} // namespace

std::uint16_t LabelFormat(int count, float first, float last) {
    const float step = count > 1 ? (last - first) / static_cast<float>(count - 1) : 0.0f;
    int width = 0;
    int decimals = 0;
    // The values are counted off rather than summed up, so a step below the resolution of
    // first cannot stall the walk; there are never more than count of them.
    for (int i = 0; i < std::max(count, 1); ++i) {
        const float v = first + static_cast<float>(i) * step;
        if (i > 0 && !(v < last + step / 2.0f)) break;
        width = std::max(width, IntegerDigits(v));
        decimals = std::max(decimals, DecimalsNeeded(std::fabs(v)));
    }
    const int total = decimals > 0 ? width + decimals + 1 : width;
    return static_cast<std::uint16_t>(total * 256 + decimals);
}

int EngExponent(float a, float b) {
    double x = std::fabs(static_cast<double>(a));
    double y = std::fabs(static_cast<double>(b));
    if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0 && y == 0.0)) return 0;
    const auto inside = [](double v) { return v >= 0.000999 && v <= 10000.0; };
    if (inside(x) && inside(y)) return 0;
    int e = 0;
    while (x < 0.001 && y < 0.001) {
        x *= 1000.0;
        y *= 1000.0;
        e -= 3;
    }
    while (x >= 10000.0 || y >= 10000.0) {
        x *= 0.001;
        y *= 0.001;
        e += 3;
    }
    return e;
}

} // namespace zx
