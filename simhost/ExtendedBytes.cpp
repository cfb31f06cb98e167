// Encoder of the interface's extended values.
#include "simhost/ExtendedBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace simhost {
namespace {

constexpr int ExponentBias = 16383;
constexpr int MaxBiasedExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// A denormal's significand counts units of 2^-16445: the smallest normal exponent
// (1 - 16383) minus the 63 fraction bits.
constexpr int DenormalScale = ExponentBias - 1 + 63;

TExtendedBytes Pack(bool negative, int biasedExponent, std::uint64_t significand) {
    TExtendedBytes bytes{};
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
    const unsigned signAndExponent = (negative ? 0x8000u : 0u) | static_cast<unsigned>(biasedExponent);
    bytes[8] = static_cast<unsigned char>(signAndExponent & 0xFFu);
    bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
    return bytes;
}

} // namespace

TExtendedBytes EncodeExtended(long double value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return Pack(negative, MaxBiasedExponent, IntegerBit | QuietBit);
    if (std::isinf(value)) return Pack(negative, MaxBiasedExponent, IntegerBit);
    const long double magnitude = std::fabs(value);
    if (magnitude == 0.0L) return Pack(negative, 0, 0);

    int exponent = 0;
    // magnitude = fraction * 2^exponent with fraction in [0.5, 1), so fraction * 2^64 is the
    // 64-bit significand with its integer bit set; both scalings are exact.
    const long double fraction = std::frexp(magnitude, &exponent);
    const int biased = exponent - 1 + ExponentBias;
    if (biased <= 0) {
        const long double units = std::ldexp(magnitude, DenormalScale);
        return Pack(negative, 0, static_cast<std::uint64_t>(units));
    }
    return Pack(negative, biased, static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
}

TInputVector EncodeInputVector(long double processInput, long double processOutput, long double enable) {
    TInputVector vector{};
    const long double values[InputCount] = {processInput, processOutput, enable};
    for (std::size_t i = 0; i < InputCount; ++i) {
        const TExtendedBytes bytes = EncodeExtended(values[i]);
        std::copy(bytes.begin(), bytes.end(), vector.begin() + i * ExtendedBytesSize);
    }
    return vector;
}

} // namespace simhost
