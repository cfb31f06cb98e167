// The inflection-tangent method: the tangent at the steepest point of a step response
// gives the delay time Tu (where it crosses zero) and, for a self-regulating process, the
// rise time Tg (how long it needs from 0 to y∞). For an integrating process the steepest
// point lies at the end, so Tu is where the end asymptote crosses the time axis.
//
//   s(w) = |y[w−2] − 8·y[w−1] + 8·y[w+1] − y[w+2]| / (12·Δt),  Δt = t[1] − t[0]
//   (five-point central difference, w = 2 … N−3; the later sample wins a tie)
//   self-regulating: Tu = w·Δt − |y[w]/s|, at least 1e−10;  Tg = |y∞/s|
//   integrating:     Tu = w·Δt − |y[w]/s_end|,  s_end = (y[N−1] − y[N−2])/Δt
// On an unevenly sampled record (SampleSpacing.h) s(w) is the slope of the polynomial
// through the five samples at their own times, w·Δt becomes t[w] − t[0] and s_end uses the
// last step.
#pragma once

#include "analysis/AnalysisCommon.h"

namespace loopsmith {

// Stands in for a slope or delay of 0, which the tangent cannot use; a Tu at this floor is
// no measured delay.
inline constexpr long double TangentFloor = 1.0e-10L;

// The two markers of the normalised view on the ends of the tangent (or asymptote).
struct TTangentMarkers {
    float Marker1Time = 0.0f;
    float Marker1Value = 0.0f;
    float Marker2Time = 0.0f;
    float Marker2Value = 0.0f;
};

// Button10Click applies it in this order (the hourglass cursor is shown for the call and
// restored afterwards, also when the call raises):
//  1. Code 0: if TgWritten, TgEdit.Value := Tg; then TuEdit.Value := Tu; then
//     TgEdit.Enabled := TgEnabled.
//  2. Show ParameterMessage(Code) when it is not empty.
//  3. Only with code 0 and the output curve shown (ToolButton5 down): the markers become
//     Markers(TuEdit.Value, TgEdit.Value), the displayed numbers read back;
//     AnalysisConstruction := ConstructionInflectionTangent; repaint the normalised view,
//     then the analysis view.
// A refused run (codes −1 to −3) writes nothing.
struct TInflectionTangentResult {
    int Code = AnalysisOk;
    TProcessType Type = TProcessType::Unknown;
    int InflectionIndex = 0;  // w
    long double Slope = 0.0L; // s at w, 1e−10 instead of 0
    long double Tu = 0.0L;
    bool TgWritten = false; // self-regulating only; TgEdit keeps its value otherwise
    long double Tg = 0.0L;
    bool TgEnabled = false;
    // The marker values and the end of the integrating asymptote.
    float FirstOutput = 0.0f; // y[0]
    float LastOutput = 0.0f;  // y[N − 1]
    float LargestTime = 0.0f; // Maximum of TimeNormList

    // Marker 1 at (Tu, y[0]); marker 2 at (Tu + Tg, y[N−1]) for a self-regulating process,
    // at (LargestTime, y[N−1]) for an integrating one. Tu and Tg are the fields' values.
    // A marker time beyond the single range raises zx::EOverflow.
    TTangentMarkers Markers(long double tuShown, long double tgShown) const;
};

// The record is TimeNormList (its length is N) and OutNormList; type is the checked
// process-type button, tested before the length. Raised to the window's general handler,
// with nothing written: a first sampling step of 0 (zx::EZeroDivide, zx::EInvalidOp), the
// integrating slope of a flat last interval (likewise), and a NaN or infinite sample read
// (zx::EInvalidOp, zx::EOverflow).
TInflectionTangentResult DetermineInflectionTangent(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm,
                                                    TProcessType type);

} // namespace loopsmith
