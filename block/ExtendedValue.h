// The 10-byte x87 extended values of the host's input vector: 64-bit significand with an
// explicit integer bit, 15-bit biased exponent and sign, little-endian.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace loopsmith {

// The host's values are the processor's own extended format: the ten bytes are the whole
// value of a long double, whose six remaining bytes are padding the processor never reads.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 && sizeof(long double) == 16,
              "long double must be the x87 extended format");

// Copies the value's bytes into a long double. Infinities, NaNs and denormals arrive as
// such; an unnormal is an invalid operand, so it rounds to a NaN and compares unordered,
// exactly as in the host's own arithmetic. Inline: a simulation step decodes up to three.
inline long double DecodeExtended(const unsigned char* bytes) {
    long double value;
    std::memcpy(&value, bytes, 10);
    return value;
}

// The same for a value followed by at least six more readable bytes (inputs 1 and 2 of the
// input vector): copying all sixteen bytes at once lets the processor load the value
// straight from that copy instead of stalling on two partial ones.
inline long double DecodeExtendedFollowed(const unsigned char* bytes) {
    std::array<unsigned char, sizeof(long double)> image;
    std::memcpy(image.data(), bytes, image.size());
    return std::bit_cast<long double>(image);
}

} // namespace loopsmith
