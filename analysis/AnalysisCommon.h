// What the methods of the analysis page share: the result codes, the minimum record length,
// the analysis constructions of the analysis view, and the checked reading of samples and
// end values. The process type itself is LoopsmithProcessType.h.
#pragma once

#include <cmath>

#include "analysis/LoopsmithProcessType.h"
#include "common/ZXFault.h"
#include "signals/ZXList.h"

#include <cstdint>

namespace loopsmith {

// Result codes of the analysis operations; their button handlers turn them into messages
// (AnalysisMessages.h).
inline constexpr int AnalysisOk = 0;
inline constexpr int AnalysisTooFewValues = -1; // N < 10, or a PTn level not crossed
inline constexpr int AnalysisNegativeGain = -2; // y[N − 1] < 0
inline constexpr int AnalysisUnsuitableType = -3;
inline constexpr int AnalysisNumericError = -4; // type detection only
inline constexpr int AnalysisNoInputStep = -5;  // gain only: the input gives no step to divide by

inline constexpr int MinAnalysisSamples = 10;

// Values of TForm1::AnalysisConstruction: what the analysis view overlays on the output.
inline constexpr std::int32_t ConstructionNone = 0;
inline constexpr std::int32_t ConstructionInflectionTangent = 1;
inline constexpr std::int32_t ConstructionSumTime = 2; // draws nothing extra
inline constexpr std::int32_t ConstructionPT1Tt = 3;
inline constexpr std::int32_t ConstructionCriticalPeriod = 4;
inline constexpr std::int32_t ConstructionLevelMarks = 5;

// Sample index of list in extended precision. A NaN sample is an invalid operation and an
// infinite one an overflow (zx::EInvalidOp, zx::EOverflow), so that a broken record
// interrupts a method instead of producing a silent NaN; an index outside the list raises
// zx::EListError.
inline long double SampleAt(const zx::TSingleList& list, int index) {
    return zx::Checked(static_cast<long double>(list.Value(index)));
}

// The two refusals the methods share: fewer than MinAnalysisSamples samples
// (AnalysisTooFewValues), else a last output sample below 0 (AnalysisNegativeGain);
// AnalysisOk when neither applies. The last sample is read with SampleAt.
int RecordRefusal(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm);

// The end value of a signal, the mean of its last three samples with the factor 1/3
// multiplied, not divided. Needs at least three samples.
long double EndValue(const zx::TSingleList& list);

// The raising half of SingleOf, for a value at or beyond the threshold, or NaN.
[[noreturn]] void RaiseSingleOverflow(long double value);

// value rounded to single precision, as when it is stored in a single variable; a value
// beyond the single range overflows (zx::EOverflow) instead of becoming infinite. From
// halfway between the largest single and 2^128 on, rounding to nearest gives infinity, below
// it the largest single at most; the check inlines into the analyses' loops.
inline float SingleOf(long double value) {
    constexpr long double OverflowThreshold = 0x1.ffffffp+127L; // 2^128 − 2^103
    if (!(std::fabs(value) < OverflowThreshold)) RaiseSingleOverflow(value);
    return static_cast<float>(value);
}

} // namespace loopsmith
