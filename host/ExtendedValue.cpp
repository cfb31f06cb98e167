#include "host/ExtendedValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace loopsmith {

long double DecodeExtended(const unsigned char* bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[i];
    const unsigned signAndExponent = static_cast<unsigned>(bytes[8]) | static_cast<unsigned>(bytes[9]) << 8;
    const bool negative = (signAndExponent & 0x8000u) != 0;
    const int exponent = static_cast<int>(signAndExponent & 0x7FFFu);
    constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;

    long double magnitude = 0.0L;
    if (exponent == 0x7FFF) {
        magnitude = (significand & ~integerBit) == 0 ? std::numeric_limits<long double>::infinity()
                                                     : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent == 0) {
        magnitude = std::ldexp(static_cast<long double>(significand), 1 - 16383 - 63);
    } else if ((significand & integerBit) == 0) {
        magnitude = std::numeric_limits<long double>::quiet_NaN();
    } else {
        magnitude = std::ldexp(static_cast<long double>(significand), exponent - 16383 - 63);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace loopsmith
