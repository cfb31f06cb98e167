// The process models that the least-squares fits adjust to a recorded step response, and
// their exact responses to a step of the input. Every model is 0 until its dead time has
// passed; with s = t − Tt > 0 and a step of height U0 at t = 0:
//
//   PT1-Tt   KS·e^(−Tt·s)/(1 + T1·s)           y = KS·U0·(1 − e^(−s/T1))
//   PT2-Tt   KS·e^(−Tt·s)/((1 + T1·s)(1 + T2·s)) y = KS·U0·(1 − (T1·e^(−s/T1) − T2·e^(−s/T2))/(T1 − T2))
//   I-Tt     KIS·e^(−Tt·s)/s                    y = KIS·U0·s
//   I-T1-Tt  KIS·e^(−Tt·s)/(s·(1 + T1·s))       y = KIS·U0·(s − T1·(1 − e^(−s/T1)))
//
// The PT2 response is written so that it stays exact as T2 approaches T1 (the double lag
// 1 − (1 + s/T)·e^(−s/T) is its limit), since the fit passes through that point.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace loopsmith {

enum class TFitModelKind : std::uint8_t { PT1Tt, PT2Tt, ITt, IT1Tt };
inline constexpr int FitModelKindCount = 4;
inline constexpr TFitModelKind FitModelKinds[FitModelKindCount] = {TFitModelKind::PT1Tt, TFitModelKind::PT2Tt,
                                                                   TFitModelKind::ITt, TFitModelKind::IT1Tt};

// "PT1-Tt", "PT2-Tt", "I-Tt", "I-T1-Tt": the names the window, the command line and the
// closed-loop check show.
std::string_view FitModelName(TFitModelKind kind);
// "pt1tt", "pt2tt", "itt", "it1tt".
std::string_view FitModelKey(TFitModelKind kind);

inline bool IsIntegratingModel(TFitModelKind kind) {
    return kind == TFitModelKind::ITt || kind == TFitModelKind::IT1Tt;
}

// Gain is KS, or KIS (1/s) for the integrating models; T2 only for PT2-Tt (T1 ≥ T2), T1 not
// for I-Tt. Times in seconds.
struct TFitModelParameters {
    double Gain = 0.0;
    double T1 = 0.0;
    double T2 = 0.0;
    double Tt = 0.0;
};

// e^(−x) for x ≥ 0, 0 once it underflows: the library's underflow path is slow, and a lag
// much shorter than the sampling step takes it at almost every sample.
inline double DecayFactor(double x) {
    return x < 700.0 ? std::exp(-x) : 0.0;
}

// (1 − e^(−d))/d, 1 at d = 0, without the cancellation of the plain quotient.
inline double RelativeExpm1(double d) {
    return std::abs(d) < 1e-300 ? 1.0 : -std::expm1(-d) / d;
}

// The response of the delay-free double lag to a unit step, s > 0. The lags are
// interchangeable; taking the longer as t1 keeps d ≥ 0, where nothing overflows.
inline double DoubleLagStep(double s, double t1, double t2) {
    if (t2 > t1) std::swap(t1, t2);
    const double e1 = DecayFactor(s / t1);
    const double d = s / t2 - s / t1;
    return 1.0 - e1 * (1.0 + (s / t1) * RelativeExpm1(d));
}

// The model's response at time t after a step of height stepHeight at time 0.
inline double ModelStepResponse(TFitModelKind kind, const TFitModelParameters& p, double stepHeight, double t) {
    const double s = t - p.Tt;
    if (!(s > 0.0)) return 0.0;
    const double scale = p.Gain * stepHeight;
    switch (kind) {
        case TFitModelKind::PT1Tt: return scale * -std::expm1(-s / p.T1);
        case TFitModelKind::PT2Tt: return scale * DoubleLagStep(s, p.T1, p.T2);
        case TFitModelKind::ITt: return scale * s;
        case TFitModelKind::IT1Tt: return scale * (s + p.T1 * std::expm1(-s / p.T1));
    }
    return 0.0;
}

} // namespace loopsmith
