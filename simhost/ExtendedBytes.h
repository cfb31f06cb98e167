// The 10-byte x87 extended format in which values cross the block interface, written out
// field by field so that the bytes do not depend on how the compiler stores long double.
#pragma once

#include <array>
#include <cstddef>

namespace simhost {

inline constexpr std::size_t ExtendedBytesSize = 10;
inline constexpr std::size_t InputCount = 3;
inline constexpr std::size_t InputVectorBytes = InputCount * ExtendedBytesSize;

using TExtendedBytes = std::array<unsigned char, ExtendedBytesSize>;
using TInputVector = std::array<unsigned char, InputVectorBytes>;

// Little-endian: 64-bit significand with explicit integer bit in bytes 0-7, then the
// 15-bit biased exponent and the sign in bytes 8-9. NaN becomes the quiet NaN.
TExtendedBytes EncodeExtended(long double value);

// Input 1 (process input) at byte 0, input 2 (process output) at 10, input 3 (enable) at 20.
TInputVector EncodeInputVector(long double processInput, long double processOutput, long double enable);

} // namespace simhost
