// Several numbers at a time for the passes of the model fits (ModelFit.cpp): two doubles in one
// register, which every x86-64 processor has, or four where the processor has AVX2 (the fits
// ask at run time). A pass over a record is one chain of dependent steps per exponential
// (ModelFit.cpp's TLaneDecay), so the lanes walk as many parts of the record side by side.
#pragma once

#include <cstdint>

namespace loopsmith::fitlanes {

using TLane2 = double __attribute__((vector_size(16)));
using TLane4 = double __attribute__((vector_size(32)));
using TLaneBits2 = std::int64_t __attribute__((vector_size(16)));
using TLaneBits4 = std::int64_t __attribute__((vector_size(32)));

template <class V>
inline constexpr int Width = sizeof(V) / sizeof(double);

template <class V>
struct TLaneTraits;
template <>
struct TLaneTraits<TLane2> {
    using Bits = TLaneBits2;
};
template <>
struct TLaneTraits<TLane4> {
    using Bits = TLaneBits4;
};
template <class V>
using TBits = typename TLaneTraits<V>::Bits;

template <class V>
[[gnu::always_inline]] inline V Splat(double v) {
    return V{} + v;
}

template <class V>
[[gnu::always_inline]] inline double Sum(V v) {
    double sum = 0.0;
    for (int l = 0; l < Width<V>; ++l) sum += v[l];
    return sum;
}

// whenTrue in the lanes where the condition holds, whenFalse in the others.
template <class V>
[[gnu::always_inline]] inline V Select(TBits<V> condition, V whenTrue, V whenFalse) {
    return reinterpret_cast<V>((reinterpret_cast<TBits<V>>(whenTrue) & condition) |
                               (reinterpret_cast<TBits<V>>(whenFalse) & ~condition));
}

template <class B>
[[gnu::always_inline]] inline bool Any(B condition) {
#if defined(__SSE2__)
    if constexpr (sizeof(B) == 16) return __builtin_ia32_movmskpd(reinterpret_cast<TLane2>(condition)) != 0;
#endif
    std::int64_t any = 0;
    for (int l = 0; l < static_cast<int>(sizeof(B) / sizeof(std::int64_t)); ++l) any |= condition[l];
    return any != 0;
}

template <class V>
[[gnu::always_inline]] inline V Abs(V v) {
    constexpr std::int64_t magnitude = 0x7fffffffffffffff;
    return reinterpret_cast<V>(reinterpret_cast<TBits<V>>(v) & magnitude);
}

// e^(−u) − 1 for 0 ≤ u ≤ 0.1 without the cancellation of the difference: its Taylor series to
// u^12, whose remainder is below 1e−18 of the value.
template <class V>
[[gnu::always_inline]] inline V DecayMinusOneSmall(V u) {
    const V x = -u;
    V p = Splat<V>(1.0 / 479001600.0);
    p = p * x + 1.0 / 39916800.0;
    p = p * x + 1.0 / 3628800.0;
    p = p * x + 1.0 / 362880.0;
    p = p * x + 1.0 / 40320.0;
    p = p * x + 1.0 / 5040.0;
    p = p * x + 1.0 / 720.0;
    p = p * x + 1.0 / 120.0;
    p = p * x + 1.0 / 24.0;
    p = p * x + 1.0 / 6.0;
    p = p * x + 0.5;
    p = p * x + 1.0;
    return p * x;
}

// e^(−u) − 1 for u ≥ 0, given e^(−u) as decay: the difference where it keeps its digits, and
// below u = 0.1 the series (for u ≤ 1e−3 in every lane a short one, to u^5, whose remainder is
// below 2e−21 of the value: a lag standing in for an integrator has all of the record there).
template <class V>
[[gnu::always_inline]] inline V DecayMinusOne(V u, V decay) {
    const V limit = Splat<V>(0.1);
    const auto near = u < limit;
    if (!Any(near)) return decay - 1.0;
    if (!Any(u > Splat<V>(1e-3))) {
        const V x = -u;
        return x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0)))));
    }
    return Select<V>(near, DecayMinusOneSmall(Select<V>(near, u, limit)), decay - 1.0);
}

// (1 − e^(−d))/d for 0 ≤ d ≤ 0.1 (1 at d = 0) without the cancellation of the difference: its
// Taylor series to d^12, whose remainder is below 1e−23.
template <class V>
[[gnu::always_inline]] inline V RelativeDecaySmall(V d) {
    const V x = -d;
    V p = Splat<V>(1.0 / 6227020800.0);
    p = p * x + 1.0 / 479001600.0;
    p = p * x + 1.0 / 39916800.0;
    p = p * x + 1.0 / 3628800.0;
    p = p * x + 1.0 / 362880.0;
    p = p * x + 1.0 / 40320.0;
    p = p * x + 1.0 / 5040.0;
    p = p * x + 1.0 / 720.0;
    p = p * x + 1.0 / 120.0;
    p = p * x + 1.0 / 24.0;
    p = p * x + 1.0 / 6.0;
    p = p * x + 0.5;
    return p * x + 1.0;
}

} // namespace loopsmith::fitlanes
