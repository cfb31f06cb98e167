// The controller's parameters in the forms that controllers take: the ideal (standard) form
// of this block KR·(1 + 1/(TN·s) + TV·s), the parallel form KP + KI/s + KD·s and the series
// (interacting) form KR'·(1 + 1/(TN'·s))·(1 + TV'·s), with the units that controller manuals
// use (proportional band, minutes, repeats per minute) and the derivative filter's time.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

struct TIdealForm {
    double KR = 0.0;
    double TN = 0.0; // 0: no integral action
    double TV = 0.0; // 0: no derivative action
};

struct TParallelForm {
    double KP = 0.0;
    double KI = 0.0;
    double KD = 0.0;
};

using TSeriesForm = TIdealForm; // KR', TN', TV'

// Ideal from series: KR = KR'·(1 + TV'/TN'), TN = TN' + TV', TV = TN'·TV'/(TN' + TV').
// Without integral action (TN' = 0) the two forms agree.
TIdealForm IdealFromSeries(const TSeriesForm& series);

// Series from ideal; it exists where TN ≥ 4·TV (the zeros of the ideal form are real):
// with r = √(1 − 4·TV/TN), KR' = KR·(1 + r)/2, TN' = TN·(1 + r)/2, TV' = TN·(1 − r)/2.
std::optional<TSeriesForm> SeriesFromIdeal(const TIdealForm& ideal);

// KP = KR, KI = KR/TN, KD = KR·TV.
TParallelForm ParallelFromIdeal(const TIdealForm& ideal);

// The spans (measuring ranges) of the controller's signals, where the user knows them.
struct TSpans {
    std::optional<double> Input;  // the span of the controlled variable (the controller's input)
    std::optional<double> Output; // the span of the manipulated variable (the controller's output)
};

struct TControllerForms {
    TIdealForm Ideal;
    TParallelForm Parallel;
    std::optional<TSeriesForm> Series;
    // Proportional band 100 %/KR, KR taken in % of the output span per % of the input span
    // where both spans are given (KR·spanIn/spanOut), else as it stands; absent for KR = 0.
    std::optional<double> XPPercent;
    std::optional<double> TNMinutes, TVMinutes;
    std::optional<double> RepeatsPerMinute; // 60/TN: how often a minute repeats the P action
    std::optional<double> Tf;               // the derivative filter's time TV/N
};

// Every form of one controller; absent entries are those the controller lacks (no TN for a
// P controller, no series form where TN < 4·TV).
TControllerForms ControllerFormsOf(const TIdealForm& ideal, double derivativeFilter, const TSpans& spans = {});

// The forms as the lines of a small table: a caption and its figures in the result fields'
// format "%12.4g" without blanks, "–" for one the controller lacks.
std::vector<std::vector<std::string>> ControllerFormsLines(const TControllerForms& forms);
// The same lines with their cells separated by tabs, each ended by CR LF.
std::string ControllerFormsText(const TControllerForms& forms);

} // namespace loopsmith
