// The process gain from the end of a normalised step response: KS = y∞/u∞ of a
// self-regulating process, or KIS, the end slope of the output per unit input, of an
// integrating one; and the gain that follows from In∞ and Out∞ typed by the user.
#pragma once

#include "analysis/AnalysisCommon.h"
#include "analysis/AnalysisFields.h"

#include <optional>
#include <string_view>

namespace loopsmith {

// OutEdit's text for an integrating process, which has no end value.
inline constexpr std::string_view IntegratingOutText = "***";

// Button8Click applies it in this order:
//  1. Code 0, Type SelfRegulating: KSEdit.Value := KS, then InEdit.Value := In, then
//     OutEdit.Value := Out. Both last assignments fire OutEditChange, so KS is finally
//     replaced by Out∞/In∞ as displayed (GainFromEndValues) unless that quotient faults.
//     Code 0, Type Integrating: KISEdit.Value := KIS, then InEdit.Value := In (firing
//     OutEditChange), then OutEdit's text := IntegratingOutText (firing it again).
//  2. If UpdatesEnabledStates (codes 0 and −3): Enabled of InEdit, OutEdit, KSEdit, KISEdit
//     from States; restore the default cursor.
//  3. Show ParameterMessage(Code) when it is not empty.
// Codes −1, −2 and AnalysisNoInputStep change no value; the last updates the enabled states
// as −3 does.
struct TProcessGainResult {
    int Code = AnalysisOk;
    TProcessType Type = TProcessType::Unknown;
    long double KS = 0.0L;
    long double KIS = 0.0L;
    long double In = 0.0L;  // u∞
    long double Out = 0.0L; // y∞, self-regulating only
    bool UpdatesEnabledStates = false;
    TGainFieldStates States{};
};

// The record is TimeNormList (its length is N), InNormList and OutNormList; type is the
// checked process-type button. Raised to the window's general handler, with nothing
// written: the integrating slope with u∞ = 0 or with two equal last time stamps
// (zx::EZeroDivide, zx::EInvalidOp), and a NaN or infinite sample among those read
// (zx::EInvalidOp, zx::EOverflow).
// The gain divides by u∞, the input's end value, or by stepSize where the user gives the
// step height. A record without an input (a single SIM file of the output, --input -) or
// whose input ends at 0 has no step to divide by, hence no gain: AnalysisNoInputStep. A
// constant input that is not 0 counts as a step at the first sample, as a simulation that
// switches its source on at t = 0 records it.
TProcessGainResult DetermineProcessGain(const zx::TSingleList& timeNorm, const zx::TSingleList& inNorm,
                                        const zx::TSingleList& outNorm, TProcessType type,
                                        std::optional<long double> stepSize = std::nullopt);

// OutEditChange: KSEdit := the Value of OutEdit divided by the Value of InEdit; a quotient
// that faults gives nothing, and KSEdit keeps its value.
std::optional<long double> GainFromEndValues(long double outValue, long double inValue);

} // namespace loopsmith
