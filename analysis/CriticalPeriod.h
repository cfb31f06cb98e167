// The critical period of an oscillation test: the time between the first two peaks of the
// recorded output, a peak being a sample strictly above both neighbours. The critical
// gain itself is typed by the user; nothing computes it.
#pragma once

#include "analysis/AnalysisCommon.h"

namespace loopsmith {

// Button12Click applies it:
//  - Ok false: show CriticalPeriodFailureMessage; nothing else changes.
//  - Ok true: TPkritEdit.Value := TPkrit; Marker1Time := Ta; Marker2Time := Tb (the
//    marker values stay); AnalysisConstruction := ConstructionCriticalPeriod; repaint the
//    normalised view, then the analysis view.
struct TCriticalPeriodResult {
    bool Ok = false;
    float Ta = 0.0f;           // time of the first peak
    float Tb = 0.0f;           // time of the second peak
    long double TPkrit = 0.0L; // Tb − Ta
};

// The record is TimeNormList (its length is N) and OutNormList; peaks are looked for among
// samples 1 … N−3, and a record of fewer than 10 samples fails. A NaN or infinite output
// sample read is raised to the window's general handler (zx::EInvalidOp, zx::EOverflow).
TCriticalPeriodResult DetermineCriticalPeriod(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm);

} // namespace loopsmith
