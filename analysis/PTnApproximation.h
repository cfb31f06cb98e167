// The PTn approximation (Betragsoptimum method): n equal first-order lags
// G(s) = KS/(1 + T·s)^n fitted to a self-regulating step response through the times at
// which it reaches 10, 50 and 90 % of its end value.
//
//   n = the order whose ratio R(n) = T(10%)/T(90%) lies nearest to the measured one
//   T = (α(n)·T(10%) + β(n)·T(50%) + γ(n)·T(90%)) / 3
//
// with α, β, γ the quotients T/T(10%), T/T(50%), T/T(90%) of the n-th order model. The
// crossings are interpolated over the first step Δt, on an unevenly sampled record
// (SampleSpacing.h) over the pair's own step.
#pragma once

#include "analysis/AnalysisCommon.h"

#include <array>

namespace loopsmith {

struct TPTnOrderRow {
    long double R;
    long double Alpha;
    long double Beta;
    long double Gamma;
};

// Rows for n = 1 … 10 (index n − 1), from the step responses of equal-lag models.
inline constexpr std::array<TPTnOrderRow, 10> PTnOrderTable{{
    {0.046L, 9.491L, 1.443L, 0.434L},
    {0.137L, 1.880L, 0.596L, 0.257L},
    {0.207L, 0.907L, 0.374L, 0.188L},
    {0.261L, 0.573L, 0.272L, 0.150L},
    {0.304L, 0.411L, 0.214L, 0.125L},
    {0.340L, 0.317L, 0.176L, 0.108L},
    {0.370L, 0.257L, 0.150L, 0.095L},
    {0.396L, 0.215L, 0.130L, 0.085L},
    {0.418L, 0.184L, 0.115L, 0.077L},
    {0.438L, 0.161L, 0.103L, 0.070L},
}};

// The levels of the three marks as fractions of y∞.
inline constexpr std::array<long double, 3> PTnLevelFractions{0.1L, 0.5L, 0.9L};

// The order 1 … 10 with the smallest |R(n) − ratio|; on equal distances the smaller order.
int PTnOrder(long double ratio);

// Button15Click applies it in this order (the hourglass cursor is shown for the call and
// restored afterwards, also when the call raises):
//  1. OrderCleared (a level was not crossed, code −1): nEdit.Value := 0.
//     Code 0: T10Edit, T50Edit, T90Edit := T10, T50, T90; nEdit.Value := n; TaEdit := T.
//  2. Show PTnMessage(result) when it is not empty.
//  3. Whatever the code: AnalysisConstruction := ConstructionLevelMarks; repaint the
//     normalised view, then the analysis view.
// The marks (MarkTimes, MarkLevels) are written by the call itself as each crossing is
// found. A refusal before the search (codes −3, −1, −2) changes nothing.
struct TPTnApproximationResult {
    int Code = AnalysisOk;
    bool OrderCleared = false;
    // With OrderCleared: the index into PTnLevelFractions of the first level not crossed,
    // the end value the levels are fractions of, and the crossing times found before it.
    int MissedLevel = -1;
    long double EndValue = 0.0L;
    long double T10 = 0.0L;
    long double T50 = 0.0L;
    long double T90 = 0.0L;
    int n = 0;
    long double T = 0.0L;
};

// The record is TimeNormList (its length is N) and OutNormList; type is the checked
// process-type button, tested first. markTimes and markLevels are the window's MarkTimes and
// MarkLevels; element i gets the crossing time and level of PTnLevelFractions[i] when that
// crossing is found, also when a later one is then missing. Raised to the window's general
// handler, with the marks found so far kept and nothing else written: a pair of samples both
// equal to the level (0/0, zx::EInvalidOp), a NaN or infinite sample read (zx::EInvalidOp,
// zx::EOverflow), and crossing times that are all 0 (sample times that do not advance).
TPTnApproximationResult DeterminePTnApproximation(const zx::TSingleList& timeNorm, const zx::TSingleList& outNorm,
                                                  TProcessType type, std::array<long double, 3>& markTimes,
                                                  std::array<long double, 3>& markLevels);

} // namespace loopsmith
