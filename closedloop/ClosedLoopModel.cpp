// Frequency responses of the loop's parts and the choice of a process model.
#include "closedloop/ClosedLoopModel.h"

#include "common/ZXFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loopsmith {

std::complex<double> TProcessModel::DelayFreeResponse(double omega) const {
    const std::complex<double> s(0.0, omega);
    if (IsIntegrating()) return Gain / s;
    const std::complex<double> lag = 1.0 + Lag * s;
    std::complex<double> denominator = 1.0;
    for (int i = 0; i < Order; ++i) denominator *= lag;
    if (SecondLag > 0.0) denominator *= 1.0 + SecondLag * s;
    return Gain / denominator;
}

std::complex<double> TController::Response(double omega) const {
    const std::complex<double> s(0.0, omega);
    std::complex<double> c = 1.0;
    if (Integral) c += 1.0 / (TN * s);
    if (Derivative) c += TV * s / (1.0 + TV * s / N);
    return KR * c;
}

// Over a common denominator the controller is a ratio of polynomials in s whose zeros lie in
// the left half-plane, so the numerator's imaginary part keeps its sign for ω > 0 and atan2
// follows its phase without a jump.
double TController::Phase(double omega) const {
    const double pi = std::numbers::pi;
    double phase = 0.0;
    if (Integral && Derivative) {
        const double re = 1.0 - omega * omega * TN * TV * (1.0 + 1.0 / N);
        const double im = omega * (TN + TV / N);
        phase = std::atan2(im, re) - pi / 2.0 - std::atan(omega * TV / N);
    } else if (Integral) {
        phase = std::atan(omega * TN) - pi / 2.0;
    } else if (Derivative) {
        phase = std::atan(omega * TV * (1.0 + 1.0 / N)) - std::atan(omega * TV / N);
    }
    return phase;
}

TController ControllerOf(TControllerType type, double KR, double TN, double TV, double N) {
    TController controller;
    controller.KR = KR;
    controller.N = N;
    controller.Integral = (type == ctPI || type == ctPID) && TN != NoIntegralActionTN;
    controller.TN = controller.Integral ? TN : 0.0;
    controller.Derivative = (type == ctPD || type == ctPID) && TV != 0.0;
    controller.TV = controller.Derivative ? TV : 0.0;
    return controller;
}

std::string ProcessModelName(TProcessModelKind kind) {
    switch (kind) {
        case TProcessModelKind::PT1Tt: return "P-T1-Tt";
        case TProcessModelKind::PTn: return "P-Tn";
        case TProcessModelKind::Tangent: return "Wendetangente";
        case TProcessModelKind::Integrating: return "I-Tt (ohne Ausgleich)";
        case TProcessModelKind::FittedPT1Tt: return "Angepasst: PT1-Tt";
        case TProcessModelKind::FittedPT2Tt: return "Angepasst: PT2-Tt";
        case TProcessModelKind::FittedITt: return "Angepasst: I-Tt";
    }
    return {};
}

std::string ProcessModelKey(TProcessModelKind kind) {
    switch (kind) {
        case TProcessModelKind::PT1Tt: return "pt1tt";
        case TProcessModelKind::PTn: return "ptn";
        case TProcessModelKind::Tangent: return "tangent";
        case TProcessModelKind::Integrating: return "integrating";
        case TProcessModelKind::FittedPT1Tt: return "fit-pt1tt";
        case TProcessModelKind::FittedPT2Tt: return "fit-pt2tt";
        case TProcessModelKind::FittedITt: return "fit-itt";
    }
    return {};
}

namespace {

// The reason a value cannot serve, or empty; the analyses leave 0 where they found nothing.
std::string Missing(const char* what, long double value, bool zeroAllowed = false) {
    if (!std::isfinite(static_cast<double>(value)) || value < 0.0L || (!zeroAllowed && value == 0.0L))
        return std::string(what) + " fehlt";
    return {};
}

std::string FirstMissing(std::initializer_list<std::string> reasons) {
    for (const std::string& reason : reasons)
        if (!reason.empty()) return reason;
    return {};
}

// The fitted models offered to the check; I-T1-Tt is fitted but not offered.
void AddFittedModels(std::array<TModelAvailability, ProcessModelKindCount>& models, const TModelFits* fits) {
    using K = TProcessModelKind;
    struct TFitted {
        K Kind;
        TFitModelKind Fit;
    };
    constexpr TFitted fitted[] = {{K::FittedPT1Tt, TFitModelKind::PT1Tt},
                                  {K::FittedPT2Tt, TFitModelKind::PT2Tt},
                                  {K::FittedITt, TFitModelKind::ITt}};
    TModelAvailability* best = nullptr;
    double bestBic = 0.0;
    for (const TFitted& f : fitted) {
        TModelAvailability& a = models[static_cast<std::size_t>(f.Kind)];
        a.Model = {f.Kind, 1.0, 1.0, 1, 0.0};
        if (!fits) {
            a.MissingReason = "Modell nicht angepasst";
            continue;
        }
        const TModelFit& fit = fits->Model(f.Fit);
        if (!fit.Ok) {
            a.MissingReason = fit.Failure.empty() ? "Modell nicht angepasst" : fit.Failure;
            continue;
        }
        const TFitModelParameters& p = fit.Parameters;
        a.Model.Gain = p.Gain;
        a.Model.DeadTime = p.Tt;
        if (f.Fit == TFitModelKind::ITt) {
            a.Model.Lag = 0.0;
            a.Model.Order = 0;
        } else {
            a.Model.Lag = p.T1;
            // A second lag a thousandth of the first changes no figure of the loop but would
            // make its simulation stiff.
            a.Model.SecondLag = f.Fit == TFitModelKind::PT2Tt && p.T2 >= 1e-3 * p.T1 ? p.T2 : 0.0;
        }
        if (fit.FitPercent < UsableFitPercent) {
            a.MissingReason =
                "angepasstes Modell passt nur zu " + zx::FormatValue("%.0f", std::max(fit.FitPercent, 0.0)) + " %";
            continue;
        }
        // The loop needs a positive gain and lags; a fit may give neither.
        if (!(p.Gain > 0.0) || (f.Fit != TFitModelKind::ITt && !(p.T1 > 0.0))) {
            a.MissingReason = "angepasstes Modell ohne positive Verstärkung";
            continue;
        }
        if (!best || fit.Bic < bestBic) {
            best = &a;
            bestBic = fit.Bic;
        }
    }
    if (best) best->Best = true;
}

} // namespace

std::array<TModelAvailability, ProcessModelKindCount> AvailableModels(TProcessType process, const TCharacteristics& v,
                                                                      const TModelFits* fits) {
    using K = TProcessModelKind;
    std::array<TModelAvailability, ProcessModelKindCount> models;
    models[0].Model = {K::PT1Tt, double(v.KS), double(v.T1), 1, double(v.Tt)};
    models[1].Model = {K::PTn, double(v.KS), double(v.Tn1), int(v.n), 0.0};
    models[2].Model = {K::Tangent, double(v.KS), double(v.Tg), 1, double(v.Tu)};
    models[3].Model = {K::Integrating, double(v.KIS), 0.0, 0, double(v.Tu)};

    const bool selfRegulating = process == TProcessType::SelfRegulating;
    const bool integrating = process == TProcessType::Integrating;
    const std::string notSelfRegulating = integrating ? "nur für Prozesse mit Ausgleich" : "Prozesstyp nicht bestimmt";
    models[0].MissingReason =
        selfRegulating
            ? FirstMissing({Missing("KS", v.KS), Missing("PT1-Tt-Approximation (T1)", v.T1), Missing("Tt", v.Tt, true)})
            : notSelfRegulating;
    std::string order;
    if (v.n < 1 || v.n > 10) order = "PTn-Approximation (n) fehlt";
    models[1].MissingReason = selfRegulating
                                  ? FirstMissing({Missing("KS", v.KS), order, Missing("PTn-Approximation (T)", v.Tn1)})
                                  : notSelfRegulating;
    models[2].MissingReason =
        selfRegulating
            ? FirstMissing({Missing("KS", v.KS), Missing("Wendetangente (Tg)", v.Tg), Missing("Tu", v.Tu, true)})
            : notSelfRegulating;
    models[3].MissingReason = integrating
                                  ? FirstMissing({Missing("KIS", v.KIS), Missing("Tu", v.Tu, true)})
                                  : (selfRegulating ? "nur für Prozesse ohne Ausgleich" : "Prozesstyp nicht bestimmt");
    AddFittedModels(models, fits);
    return models;
}

} // namespace loopsmith
