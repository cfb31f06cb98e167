#include "analysis/SampleSpacing.h"

#include "analysis/AnalysisCommon.h"
#include "common/ZXFault.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace loopsmith {

namespace {

constexpr long double GridUnits = 4.0L;
constexpr long double GridStepShare = 1.0e-3L;

// Whether sample k of t lies on the grid from first with step, as the extended reckoning
// judges it.
bool OnGrid(std::span<const float> t, std::size_t k, long double first, long double step, long double tolerance) {
    return std::fabs(static_cast<long double>(t[k]) - (first + static_cast<long double>(k) * step)) <= tolerance;
}

// The grid test first runs in double over blocks of samples, a loop the compiler vectorises;
// a block passes when each of its samples lies inside the tolerance by more than any
// rounding of double could move it (2^-48 of the magnitudes involved, far beyond the few
// units of 2^-53 the reckoning makes). Only the samples of a block that does not pass are
// judged in extended precision, so the answer is the extended one.
constexpr std::size_t GridBlock = 256;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool BlockClearlyOnGrid(const float* t, int firstIndex, double first, double step, double inner) {
    constexpr double RoundingShare = 0x1p-48;
    unsigned off = 0;
    for (int j = 0; j < static_cast<int>(GridBlock); ++j) {
        const double k = static_cast<double>(firstIndex + j);
        const double sample = t[j];
        const double deviation = std::fabs(sample - (first + k * step));
        const double rounding = RoundingShare * (std::fabs(sample) + std::fabs(first) + k * std::fabs(step));
        off |= static_cast<unsigned>(!(deviation + rounding <= inner));
    }
    return off == 0;
}

} // namespace

long double StepBefore(const zx::TSingleList& time, int i) {
    return SampleAt(time, i) - SampleAt(time, i - 1);
}

long double MeanStep(const zx::TSingleList& time) {
    const int n = time.Count();
    return zx::Div(SampleAt(time, n - 1) - SampleAt(time, 0), n - 1);
}

bool IsEvenlySampled(const zx::TSingleList& time) {
    const auto t = time.Samples();
    const std::size_t n = t.size();
    if (n < 3) return true;
    const long double first = t.front();
    const long double step = (static_cast<long double>(t.back()) - first) / static_cast<long double>(n - 1);
    const float largest = std::max(std::fabs(t.front()), std::fabs(t.back()));
    const long double unit =
        std::nextafter(largest, std::numeric_limits<float>::infinity()) - static_cast<long double>(largest);
    const long double tolerance = std::max(GridUnits * unit, GridStepShare * std::fabs(step));
    // The double tolerance, rounded down so that it never exceeds the extended one.
    const double inner = static_cast<double>(tolerance) * (1.0 - 0x1p-50);
    for (std::size_t start = 1; start + 1 < n; start += GridBlock) {
        const std::size_t end = std::min(n - 1, start + GridBlock);
        if (end - start == GridBlock && std::isfinite(step) &&
            BlockClearlyOnGrid(t.data() + start, static_cast<int>(start), static_cast<double>(first),
                               static_cast<double>(step), inner))
            continue;
        for (std::size_t k = start; k < end; ++k)
            if (!OnGrid(t, k, first, step, tolerance)) return false;
    }
    return true;
}

long double FivePointSlope(const zx::TSingleList& time, const zx::TSingleList& y, int w) {
    // The derivative at x[2] of the Lagrange polynomial through the five points: for j ≠ 2
    // the weight is Π_{m≠j,2}(x2 − xm) / Π_{m≠j}(xj − xm), for j = 2 it is Σ_{m≠2} 1/(x2 − xm).
    long double x[5];
    for (int j = 0; j < 5; ++j) x[j] = SampleAt(time, w - 2 + j);
    long double slope = 0.0L;
    long double centre = 0.0L;
    for (int j = 0; j < 5; ++j) {
        if (j == 2) continue;
        centre += zx::Div(1.0L, x[2] - x[j]);
        long double numerator = 1.0L;
        long double denominator = 1.0L;
        for (int m = 0; m < 5; ++m) {
            if (m == j) continue;
            denominator *= x[j] - x[m];
            if (m != 2) numerator *= x[2] - x[m];
        }
        slope += zx::Div(numerator, denominator) * SampleAt(y, w - 2 + j);
    }
    return zx::Checked(slope + centre * SampleAt(y, w));
}

} // namespace loopsmith
