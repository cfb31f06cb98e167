// Two numbers at a time for the passes of the model fits (ModelFit.cpp): a pair of doubles in
// one register, which every x86-64 processor has. A pass over a record is one chain of
// dependent steps per exponential (ModelFit.cpp's TLaneDecay), so the two lanes walk two
// halves of the record side by side.
#pragma once

#include <cstdint>

namespace loopsmith::fitlanes {

using TLane = double __attribute__((vector_size(16)));
using TLaneBits = std::int64_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline TLane Splat(double v) {
    return TLane{v, v};
}

[[gnu::always_inline]] inline double Sum(TLane v) {
    return v[0] + v[1];
}

// whenTrue in the lanes where the condition holds, whenFalse in the others.
[[gnu::always_inline]] inline TLane Select(TLaneBits condition, TLane whenTrue, TLane whenFalse) {
    return reinterpret_cast<TLane>((reinterpret_cast<TLaneBits>(whenTrue) & condition) |
                                   (reinterpret_cast<TLaneBits>(whenFalse) & ~condition));
}

[[gnu::always_inline]] inline bool Any(TLaneBits condition) {
    return (condition[0] | condition[1]) != 0;
}

[[gnu::always_inline]] inline TLane Abs(TLane v) {
    return Select(v < Splat(0.0), -v, v);
}

// e^(−u) − 1 for 0 ≤ u ≤ 0.1 without the cancellation of the difference: its Taylor series to
// u^12, whose remainder is below 1e−18 of the value.
[[gnu::always_inline]] inline TLane DecayMinusOneSmall(TLane u) {
    const TLane x = -u;
    TLane p = Splat(1.0 / 479001600.0);
    p = p * x + Splat(1.0 / 39916800.0);
    p = p * x + Splat(1.0 / 3628800.0);
    p = p * x + Splat(1.0 / 362880.0);
    p = p * x + Splat(1.0 / 40320.0);
    p = p * x + Splat(1.0 / 5040.0);
    p = p * x + Splat(1.0 / 720.0);
    p = p * x + Splat(1.0 / 120.0);
    p = p * x + Splat(1.0 / 24.0);
    p = p * x + Splat(1.0 / 6.0);
    p = p * x + Splat(0.5);
    p = p * x + Splat(1.0);
    return p * x;
}

} // namespace loopsmith::fitlanes
