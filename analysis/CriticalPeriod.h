// The critical period of an oscillation test: the time between the first two peaks of the
// recorded output's sustained oscillation. A peak is the top of a swing that rises and falls
// by at least ten times the record's noise and 5 % of its range, so that the dents of noise
// on a step response are none; an oscillation is sustained when it shows two periods, three
// such peaks. The critical gain itself is typed by the user; nothing computes it.
#pragma once

#include "analysis/AnalysisCommon.h"
#include "analysis/AnalysisMessages.h"

#include <cstddef>
#include <string_view>

namespace loopsmith {

// Button12Click applies it:
//  - Ok false: show CriticalPeriodMessage(result); nothing else changes.
//  - Ok true: TPkritEdit.Value := TPkrit; Marker1Time := Ta; Marker2Time := Tb (the
//    marker values stay); AnalysisConstruction := ConstructionCriticalPeriod; repaint the
//    normalised view, then the analysis view.
struct TCriticalPeriodResult {
    bool Ok = false;
    float Ta = 0.0f;           // time of the first peak
    float Tb = 0.0f;           // time of the second peak
    long double TPkrit = 0.0L; // Tb − Ta
    // The output swings, but fewer than SustainedOscillationPeaks times out of its noise:
    // a step response, not an oscillation test.
    bool NoSustainedOscillation = false;
};

inline constexpr std::size_t SustainedOscillationPeaks = 3;

inline constexpr std::string_view CriticalPeriodNoOscillationMessage =
    "Kritische Periodendauer konnte nicht ermittelt werden: Der Ausgang schwingt nicht dauerhaft (weniger als "
    "zwei Perioden, deren Spitzen aus dem Rauschen herausragen). Tkrit stammt aus einem Schwingversuch an der "
    "Stabilitätsgrenze, nicht aus einer Sprungantwort.";

// The record is TimeNormList (its length is N) and OutNormList; peaks are looked for among
// samples 1 … N−3, samples 0 … N−2 are read, and a record of fewer than 10 samples fails. A
// NaN or infinite output sample read is raised to the window's general handler
// (zx::EInvalidOp, zx::EOverflow).
TCriticalPeriodResult DetermineCriticalPeriod(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm);

// The box of Button12Click for a failed result, empty on success.
std::string_view CriticalPeriodMessage(const TCriticalPeriodResult& result);

} // namespace loopsmith
