// Least-squares fits of the four process models (ModelResponse.h) to a normalised step
// response, their quality, the best of them by the Bayesian information criterion, and the
// process type they imply. Beside the classic methods, which keep their own kernel: these
// fits exist for noisy, quantised and unevenly sampled logs, on which the classic
// constructions are carried by the noise.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "analysis/ModelResponse.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace loopsmith {

struct TModelFit {
    TFitModelKind Kind = TFitModelKind::PT1Tt;
    bool Ok = false;
    std::string Failure; // German, when not Ok
    TFitModelParameters Parameters;
    // One standard deviation of each parameter, from the Jacobian at the optimum and the
    // residual variance; not known when the Jacobian is rank deficient (T1 = T2 exactly, a
    // time constant at its bound, or at 0 where a richer model took the optimum of the one it
    // contains).
    std::optional<TFitModelParameters> Uncertainty;
    int ParameterCount = 0;
    int SamplesUsed = 0;
    double SumOfSquares = 0.0;
    double FitPercent = 0.0; // 100·(1 − ‖y − ŷ‖/‖y − ȳ‖)
    double Rmse = 0.0;       // √(SSE/n)
    double Noise = 0.0;      // the noise the fit assumes: √(SSE/(n − p))
    double Bic = 0.0;        // n·ln(SSE/n) + p·ln(n)

    // The model output at a normalised record time (the step lies at the record's first time).
    double Response(double recordTime) const;
    double StepHeight = 0.0; // U0
    double StartTime = 0.0;  // the record's first time
};

struct TModelFits {
    bool Ok = false;                                 // at least one model fitted
    std::string Failure;                             // German, when the record cannot be fitted at all
    std::array<TModelFit, FitModelKindCount> Models; // in the order of FitModelKinds
    std::optional<TFitModelKind> Best;               // lowest BIC
    double StepHeight = 0.0;                         // U0: the median input over the second half of the record
    double RecordSpan = 0.0;                         // last time − first time
    int GlitchesDropped = 0;                         // single samples far outside the noise, left out of every fit
    double NoiseEstimate = 0.0;                      // robust noise of the output about its running median

    const TModelFit& Model(TFitModelKind kind) const { return Models[static_cast<int>(kind)]; }
    const TModelFit* BestFit() const { return Best ? &Model(*Best) : nullptr; }
};

// The record is the normalised signal set: times (non-decreasing, any spacing), input and
// output. The input is taken as a step of height U0 at the first time, the output as the
// response from 0. Never raises; a record that cannot be fitted gives Ok false and a reason.
TModelFits FitProcessModels(std::span<const float> time, std::span<const float> input, std::span<const float> output);

// How many samples the fits' passes take side by side: 4 where the processor has AVX2, else
// 2; the sums differ only in their rounding. LOOPSMITH_FIT_LANES=2 in the environment keeps
// them two wide on any processor, to compare a result with a machine without AVX2 (the tests
// run the fits both ways). Read once, at the first fit.
int ModelFitLanes();

// The type the fits imply: "ohne Ausgleich" when an integrating model explains the record
// better than every self-regulating one, "mit Ausgleich" the reverse, each by more than
// ProcessTypeBicMargin. A self-regulating fit whose response has not reached half its end
// value within the record is an integrator in disguise: it never counts for "mit
// Ausgleich", and against it the integrating model needs no margin, only not to be worse by
// more than one. Type Unknown when the fits do not decide or the winner fits below
// UsableFitPercent.
inline constexpr double ProcessTypeBicMargin = 10.0; // "very strong" evidence (Kass and Raftery 1995)
// Below this fit a model resembles the plant too little to suggest a type, to stand in for it
// in the closed-loop check or to judge the measured values by.
inline constexpr double UsableFitPercent = 50.0;
struct TProcessTypeSuggestion {
    TProcessType Type = TProcessType::Unknown;
    TFitModelKind Model = TFitModelKind::PT1Tt; // the best model of that type
    double FitPercent = 0.0;
    double BicMargin = 0.0; // by how much it won
    // "Vorschlag: mit Ausgleich (Modell PT1-Tt passt zu 98 %)"; empty for Unknown.
    std::string Text() const;
};
TProcessTypeSuggestion SuggestProcessType(const TModelFits& fits);

} // namespace loopsmith
