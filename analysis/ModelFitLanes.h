// Several numbers at a time for the passes of the model fits (ModelFit.cpp): two doubles in one
// register, which every x86-64 processor has, or four where the processor has AVX2 (the fits
// ask at run time). The lanes take neighbouring samples, each lane with its own chain of the
// exponential (ModelFit.cpp's TLaneDecay), so that the chains run side by side.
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

// Past this e^(−u) is 0 for the fits, as in DecayFactor (ModelResponse.h).
inline constexpr double DecayLimit = 700.0;

// 2^(j/64), j = 0 … 63, each the double nearest (from 60-digit decimal arithmetic).
inline constexpr double SixtyFourthPowersOfTwo[64] = {
    0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0, 0x1.0b5586cf9890fp+0,
    0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0, 0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0,
    0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0, 0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0,
    0x1.2d285a6e4030bp+0, 0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0, 0x1.4bfdad5362a27p+0,
    0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0, 0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0,
    0x1.6247eb03a5585p+0, 0x1.6623882552225p+0, 0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0,
    0x1.75feb564267c9p+0, 0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0, 0x1.9c49182a3f090p+0,
    0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0, 0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0,
    0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0, 0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0,
    0x1.d072d4a07897cp+0, 0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
};

// e^(−u) for u ≥ 0 (0 from DecayLimit on) in every lane at once, within three ulps of the
// library's: −u is split into (64·m + j)·ln 2/64 + r with |r| ≤ ln 2/128 (ln 2/64 in two parts,
// so that the product with the integer is exact), e^r from its Taylor series to r^5 (the
// remainder below 4e−17), 2^(j/64) from the table and 2^m from the bits of the exponent.
template <class V>
[[gnu::always_inline]] inline V Decay(V u) {
    using B = TBits<V>;
    const V limit = Splat<V>(DecayLimit);
    const V x = -Select<V>(u < limit, Select<V>(u > Splat<V>(0.0), u, Splat<V>(0.0)), limit);
    constexpr double shifter = 0x1.8p52; // rounds to an integer kept in the low bits
    const V shifted = x * 0x1.71547652b82fep6 + shifter;
    const V k = shifted - shifter;
    const V r = (x - k * 0x1.62e42fefa0000p-7) - k * 0x1.cf79abc9e3b3ap-46;
    const V r2 = r * r;
    const V p = (1.0 + r) + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));
    const B bits = reinterpret_cast<B>(shifted);
    const B j = bits & 63;
    // 2^m: m + 1023 in the exponent bits; m ≥ −1010 here, so never subnormal.
    const B scale = ((bits - j) << 46) + (B{} + (std::int64_t{1023} << 52));
    V fraction;
    if constexpr (Width<V> == 2)
        fraction = V{SixtyFourthPowersOfTwo[j[0]], SixtyFourthPowersOfTwo[j[1]]};
    else
        fraction = V{SixtyFourthPowersOfTwo[j[0]], SixtyFourthPowersOfTwo[j[1]], SixtyFourthPowersOfTwo[j[2]],
                     SixtyFourthPowersOfTwo[j[3]]};
    return Select<V>(u < limit, p * fraction * reinterpret_cast<V>(scale), Splat<V>(0.0));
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
