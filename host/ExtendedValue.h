// The 10-byte x87 extended values of the host's input vector: 64-bit significand with an
// explicit integer bit, 15-bit biased exponent and sign, little-endian.
#pragma once

namespace loopsmith {

// Decodes one value byte by byte. Infinities, NaNs and denormals come out as such; an
// unnormal (integer bit clear with a nonzero exponent) is a NaN, as the processor treats it.
long double DecodeExtended(const unsigned char* bytes);

} // namespace loopsmith
