// The PT1-Tt approximation of the analysis page: fits K·e^(−Tt·s)/(1 + T1·s) to the
// normalised step response with TIdentification and hands the window what it shows. The
// fit works at one sampling step, so an unevenly sampled record (SampleSpacing.h) is fitted
// on samples interpolated onto the even grid between its first and last time.
#pragma once

#include "analysis/kernel/ZXMatrix.h"
#include "signals/ZXList.h"

#include <functional>
#include <string>
#include <vector>

namespace loopsmith {

inline constexpr const char* PT1TtFailureMessage = "Parameter konnten nicht ermittelt werden.";
// Written to T1Edit when the time constant's quotient faults (a0 = 0); counts as success.
inline constexpr long double PT1TtFaultTimeConstant = 99999.99L;
inline constexpr int PT1TtDeadTimeCandidates = 50;

// What the command leaves for the window. Button11Click applies it in this order:
//  1. CurveReplaced: ApproxTimeList and ApproxOutList become ApproxTimes and ApproxOutputs
//     (ApplyCurve). This happens even when Ok is false: the curve is replaced before the
//     final plausibility check.
//  2. TtEdit := Tt, then T1Edit := T1 (both 0 when Ok is false).
//  3. Restore the default cursor (the hourglass was shown before the call).
//  4. Ok false: information box PT1TtFailureMessage, nothing else; the status bar keeps the
//     last progress text.
//     Ok true and ToolButton5 down (output curve shown), nothing otherwise: status bar panel 0
//     "Fertig."; Marker1Time := TtEdit's value, Marker1Value := FirstOutput; Marker2Time :=
//     TtEdit's value + T1Edit's value, Marker2Value := LastOutput (the times are the displayed
//     numbers read back); AnalysisConstruction := 3 (the model curve); repaint the normalised
//     view, then the analysis view.
struct PT1TtApproximationResult {
    bool Ok = false;
    long double Tt = 0.0L;
    long double T1 = 0.0L;
    bool CurveReplaced = false;
    std::vector<float> ApproxTimes;
    std::vector<float> ApproxOutputs;
    // y[0] and y[N − 1] of the normalised output, the values of markers 1 and 2.
    float FirstOutput = 0.0f;
    float LastOutput = 0.0f;

    // Step 1 above: replaces times and outputs by the model curve when CurveReplaced.
    void ApplyCurve(zx::TSingleList& times, zx::TSingleList& outputs) const;
};

// Called with i and the number of candidates before candidate i is tried. The window shows
// PT1TtProgressText(i, count) in panel 0 of its status bar and repaints it at once, as the
// command runs on the window's thread.
using PT1TtProgress = std::function<void(int i, int count)>;

// The fit on the normalised signals (TimeNormList, InNormList, OutNormList). It reads no
// result field and ignores the process type and the minimum record length of the other
// methods. A record of fewer than two samples is refused (Ok false, curve kept).
PT1TtApproximationResult DeterminePT1TtApproximation(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                                     const zx::TSingleList& outNorm,
                                                     const PT1TtProgress& progress = {});

// Every sample below 1000 samples, every 10th below 10000, else every 100th.
int PT1TtThinningStep(int sampleCount);

// T1 = a1/a0 of the fitted denominator; PT1TtFaultTimeConstant when the quotient faults.
long double PT1TtTimeConstant(const zx::TVector& denominator);

// The status bar text of the progress: i and count joined by "/", e.g. "7/50".
std::string PT1TtProgressText(int i, int count);

} // namespace loopsmith
