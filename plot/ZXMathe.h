// Number routines of the axis labels: rounding to decimals, the decimals a value needs, the
// common label format of an axis and the engineering exponent of its note.
#pragma once

#include <cstdint>

namespace zx {

// x rounded half away from zero to n decimals; n outside 0 … 5 counts as 5.
float RoundToDecimals(int n, float x);

// The decimals x needs, trailing zeros not counted: at most 5 up to 1 and one fewer for every
// decade above. A value that is not finite needs none.
int DecimalsNeeded(float x);

// The format that fits all count values first, first + step, … up to last: high byte the total
// width in characters (sign and decimal point included), low byte the decimals. A single
// value (count ≤ 1) is measured alone.
std::uint16_t LabelFormat(int count, float first, float last);

// The multiple of 3 whose power of ten brings both values into 0.001 … 10000, or 0 when they
// already lie there. Both zero, or a value that is not finite, gives 0.
int EngExponent(float a, float b);

} // namespace zx
