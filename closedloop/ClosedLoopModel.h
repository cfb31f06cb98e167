// The loop of the closed-loop check: the process models the analysis can supply and the
// controller in standard form, with the choice of model from the characteristic values.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "analysis/ModelFit.h"
#include "design/LoopsmithDesignTypes.h"

#include <array>
#include <complex>
#include <cstdint>
#include <string>

namespace loopsmith {

enum class TProcessModelKind : std::uint8_t {
    PT1Tt,       // KS·e^(−Tt·s)/(1 + T1·s), the least-squares fit
    PTn,         // KS/(1 + T·s)^n, the Betragsoptimum approximation
    Tangent,     // KS·e^(−Tu·s)/(1 + Tg·s), the inflection tangent read as a model
    Integrating, // KIS·e^(−Tu·s)/s, a process without self-regulation
    // The least-squares fits of the whole record (analysis/ModelFit.h).
    FittedPT1Tt, // KS·e^(−Tt·s)/(1 + T1·s)
    FittedPT2Tt, // KS·e^(−Tt·s)/((1 + T1·s)(1 + T2·s))
    FittedITt,   // KIS·e^(−Tt·s)/s
};
inline constexpr int ProcessModelKindCount = 7;

// A process model G(s) = Gain·e^(−DeadTime·s)/((1 + Lag·s)^Order·(1 + SecondLag·s)), or for
// an integrating one Gain·e^(−DeadTime·s)/s. Order 0 with Integrating; the tangent and the fit
// have order 1. SecondLag is 0 except for a second-order lag with two different times.
struct TProcessModel {
    TProcessModelKind Kind = TProcessModelKind::PT1Tt;
    double Gain = 1.0;      // KS, or KIS for the integrating process
    double Lag = 1.0;       // T1, T or Tg
    int Order = 1;          // n
    double DeadTime = 0.0;  // Tt or Tu
    double SecondLag = 0.0; // T2 of a P-T2-Tt model

    bool IsIntegrating() const {
        return Kind == TProcessModelKind::Integrating || Kind == TProcessModelKind::FittedITt;
    }
    // The delay-free part at s = jω.
    std::complex<double> DelayFreeResponse(double omega) const;
};

// The rules' way of saying "no integral action": a reset time of 10000.
inline constexpr double NoIntegralActionTN = 10000.0;
inline constexpr double DefaultDerivativeFilter = 10.0;

// KR·(1 + 1/(TN·s) + TV·s/(1 + TV·s/N)); TN is left out when the controller type has no
// integral part or TN is the rules' 10000, TV when the type has no derivative part or it is 0.
struct TController {
    double KR = 1.0;
    bool Integral = false;
    double TN = 0.0;
    bool Derivative = false;
    double TV = 0.0;
    double N = DefaultDerivativeFilter;

    std::complex<double> Response(double omega) const;
    // The phase of Response, continuous in ω (no jumps of 2π), in radians.
    double Phase(double omega) const;
};

// The controller of a type with the parameters a rule gives; missing ones are unused.
TController ControllerOf(TControllerType type, double KR, double TN, double TV, double N);

// Why a model cannot be used, or empty when it can; German, for the dialog and the command line.
struct TModelAvailability {
    TProcessModel Model;
    std::string MissingReason;
    bool Best = false; // the fitted model of the lowest information criterion among those offered
    bool Available() const { return MissingReason.empty(); }
};

// Each of the models from the characteristic values as far as the process type and the values
// allow, then the fitted models as far as fits holds them (none without fits).
std::array<TModelAvailability, ProcessModelKindCount>
AvailableModels(TProcessType process, const TCharacteristics& values, const TModelFits* fits = nullptr);

// The name the dialog shows and the command line accepts: "P-T1-Tt" / "pt1tt", "Angepasst:
// PT1-Tt" / "fit-pt1tt" and so on.
std::string ProcessModelName(TProcessModelKind kind);
std::string ProcessModelKey(TProcessModelKind kind);

} // namespace loopsmith
