// The scale of one plot axis and the engine that chooses it: a round step from a step table
// and whole-step ends for a linear axis, whole decades for a logarithmic one.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace zx {

// One axis. On a logarithmic axis Start, Stop, FirstTick and LastTick are decimal exponents,
// Step is the number of decades and Scale the page length of one decade.
struct TAxisScale {
    float Start = 0.0f;
    float Stop = 0.0f;
    float Step = 0.0f;
    float FirstTick = 0.0f;
    float LastTick = 0.0f;
    float DataMin = 0.0f;
    float DataMax = 0.0f;
    float Scale = 0.0f;
    // Linear: subdivisions per step × 256 + the period of medium ticks among them (0 none).
    // Logarithmic: label mode × 256 + tick mode, each 1 (decades), 3 (2 and 5) or 10 (all).
    std::int32_t Subdivision = 0;

    bool operator==(const TAxisScale&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TAxisScale& axis);

// Which step mantissas a linear axis may use: decimal 1-2-5, time 1.2-3-6 (for spans of at
// least 60, as of seconds), angle 1.8-9 (for spans of at least 90, as of degrees).
enum class TStepTable : std::uint8_t { Decimal = 0, Time = 1, Angle = 2 };

// What the scaling needs to know about the axis's place on the page, all in page units.
struct TAxisLayout {
    bool IsX = true;            // the X axis counts digits across, the Y axis text rows
    float Length = 0.0f;        // plot width or height
    float UnitsPerPixel = 0.0f; // the page length of one pixel along the axis
    float DigitWidth = 0.0f;    // of one digit of the label font
    float TextHeight = 0.0f;    // of the label font
    bool ExactRange = false;    // the axis spans the data, not whole steps
    int MaxTicks = 10;          // the most major intervals
    std::uint8_t StepTable = 0; // a TStepTable value; anything else is decimal
};

// Stores the data range of an axis. A range that is not finite (a list holding an infinity
// or NaN) is stored as −1 … 1, so that every later step works on numbers.
void SetDataRange(TAxisScale& axis, float dataMin, float dataMax);

// Widens a range narrower than 1e-15 before the linear scaling: to −1 … 1 around zero, by 5 %
// on either side elsewhere.
void WidenDegenerateRange(TAxisScale& axis);

// True unless the data lie wholly above zero and span at least a decade (ratio ≥ 9.999).
bool IsLinearOnly(const TAxisScale& axis);

// Scales the axis from DataMin … DataMax with a round step; always ends with Start < Stop.
void ScaleLinearAxis(TAxisScale& axis, const TAxisLayout& layout);

// Scales the axis in whole decades, or linearly when its range is linear-only.
void ScaleLogAxis(TAxisScale& axis, const TAxisLayout& layout);

} // namespace zx
