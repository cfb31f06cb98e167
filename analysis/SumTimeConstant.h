// The sum time constant TΣ of a self-regulating step response: the area between the end
// value and the response divided by the step height, which is the sum of all time
// constants and dead times of the process.
//
//   TΣ = Σ_{i=1}^{N−1} (y∞ − y[i])·Δt / (y∞ − y[0]),  Δt = t[N−1] − t[N−2]
//
// (rectangle rule over the whole record with the last sampling step; the sum is kept in
// single precision as it accumulates). An unevenly sampled record (SampleSpacing.h) takes
// each sample's own step t[i] − t[i−1] instead.
#pragma once

#include "analysis/AnalysisCommon.h"

namespace loopsmith {

// Button9Click applies it in this order:
//  1. Code 0: TSumEdit.Value := TSum.
//  2. Show SumTimeMessage(Code) when it is not empty.
//  3. Whatever the code: AnalysisConstruction := ConstructionSumTime; repaint the normalised
//     view, then the analysis view.
// A refused run (codes −1 to −3) writes nothing.
struct TSumTimeResult {
    int Code = AnalysisOk;
    long double TSum = 0.0L;
};

// The record is TimeNormList (its length is N) and OutNormList; type is the checked
// process-type button. Raised to the window's general handler, with nothing written and
// steps 2 and 3 above skipped: y∞ = y[0] (zx::EZeroDivide, or zx::EInvalidOp for a record
// that is constant), a NaN or infinite sample (zx::EInvalidOp, zx::EOverflow), and an area
// beyond the single range (zx::EOverflow).
TSumTimeResult DetermineSumTime(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm, TProcessType type);

} // namespace loopsmith
