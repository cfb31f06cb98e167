// The bounded optimum: the ellipse bounds on a frequency grid, the searches over KR and TV,
// and the check against the closed-loop margins.
#include "closedloop/OptimalController.h"

#include "closedloop/ClosedLoopFrequency.h"
#include "common/ZXFormat.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace loopsmith {
namespace {

using Complex = std::complex<double>;

constexpr double GridRatio = 1.01;          // about 230 points a decade
constexpr double DecadesBelowSlowest = 3.0; // below 1/(slowest time)
constexpr double DecadesAboveFastest = 2.0; // above 1/(fastest time)
constexpr int GainScanPoints = 40;
constexpr int TimeScanPoints = 16;
constexpr int GoldenSteps = 40;
constexpr double Golden = 0.6180339887498949;
// Where the P part alone is not bounded by Ms (no dead time, one lag), KR is searched up to
// this many times 1/KS; an optimum there means that the bound does not limit the controller.
constexpr double UnboundedGainFactor = 1.0e4;
constexpr int MsCorrectionSteps = 40;
constexpr double EnvelopePhaseStep = 0.2; // rad between grid points

// The model's times that set the frequency grid.
struct TModelTimes {
    double Slowest = 0.0, Fastest = 0.0;
};

TModelTimes Times(const TProcessModel& p) {
    double slowest = 0.0, fastest = HUGE_VAL;
    for (double t : {p.IsIntegrating() ? 0.0 : p.Lag, p.SecondLag, p.DeadTime})
        if (t > 0.0) {
            slowest = std::max(slowest, t);
            fastest = std::min(fastest, t);
        }
    if (p.IsIntegrating() && slowest == 0.0) slowest = fastest = 1.0 / p.Gain;
    return {slowest, fastest};
}

// For one TV: the frequency responses a = (1 + D)·G and b = G/(jω) at the grid's points, so
// that 1 + L = 1 + KR·a + KI·b. Where the dead time turns the phase by more than
// EnvelopePhaseStep between two points, L circles the origin faster than the grid follows it
// and the bound is taken on its envelope: |L| ≤ 1 − 1/Ms_max, which |1 + L| ≥ 1 − |L| makes
// sufficient and a fast turn makes nearly necessary.
class TBoundGrid {
public:
    TBoundGrid(const TProcessModel& p, const std::vector<double>& omegas, double TV, double N, double msMax)
        : FRadius2(1.0 / (msMax * msMax)), FEnvelope(1.0 - 1.0 / msMax), FFirstEnvelope(omegas.size()) {
        FA.reserve(omegas.size());
        FB.reserve(omegas.size());
        const double envelopeFrom = p.DeadTime > 0.0 ? EnvelopePhaseStep / ((GridRatio - 1.0) * p.DeadTime) : HUGE_VAL;
        for (double w : omegas) {
            const Complex s(0.0, w);
            const Complex g = p.DelayFreeResponse(w) * std::polar(1.0, -w * p.DeadTime);
            const Complex d = TV > 0.0 ? TV * s / (1.0 + TV * s / N) : Complex(0.0);
            FA.push_back((1.0 + d) * g);
            FB.push_back(g / s);
            if (w > envelopeFrom && FFirstEnvelope == omegas.size()) FFirstEnvelope = FA.size() - 1;
        }
    }

    // The largest KR for which KI = 0 keeps |1 + KR·a| ≥ r everywhere, HUGE_VAL if none.
    double LargestProportionalGain() const {
        double largest = HUGE_VAL;
        const double constant = 1.0 - FRadius2;
        for (std::size_t i = 0; i < FA.size(); ++i) {
            const Complex& a = FA[i];
            if (i >= FFirstEnvelope) {
                largest = std::min(largest, FEnvelope / std::abs(a));
                continue;
            }
            const double A = std::norm(a), P = a.real();
            const double discriminant = P * P - A * constant;
            if (discriminant <= 0.0) continue;
            const double lo = (-P - std::sqrt(discriminant)) / A;
            if (lo > 0.0) largest = std::min(largest, lo);
        }
        return largest;
    }

    // The largest KI with Ms ≤ Ms_max for this KR, on the branch that holds KI = 0; −1 where
    // KI = 0 itself breaks the bound, HUGE_VAL where nothing bounds it.
    double LargestIntegralGain(double KR) const {
        double largest = HUGE_VAL;
        for (std::size_t i = 0; i < FA.size(); ++i) {
            if (i >= FFirstEnvelope) {
                // |KR·a + KI·b| ≤ ρ: KI up to the larger root, none where KR·a alone is beyond.
                const Complex c = KR * FA[i];
                const double q0 = std::norm(c) - FEnvelope * FEnvelope;
                if (q0 > 0.0) return -1.0;
                const Complex& b = FB[i];
                const double B = std::norm(b);
                const double P = (c * std::conj(b)).real();
                largest = std::min(largest, (-P + std::sqrt(P * P - B * q0)) / B);
                continue;
            }
            const Complex c = 1.0 + KR * FA[i];
            const double q0 = std::norm(c) - FRadius2;
            if (q0 < 0.0) return -1.0;
            const Complex& b = FB[i];
            const double B = std::norm(b);
            const double P = (c * std::conj(b)).real();
            const double discriminant = P * P - B * q0;
            if (discriminant <= 0.0 || P >= 0.0) continue;         // both roots ≤ 0 when P ≥ 0
            const double lo = q0 / (-P + std::sqrt(discriminant)); // (−P − √disc)/B, without cancellation
            largest = std::min(largest, lo);
        }
        return largest;
    }

private:
    double FRadius2;
    double FEnvelope;
    std::vector<Complex> FA, FB;
    std::size_t FFirstEnvelope;
};

template <class F>
double GoldenMaximum(double lo, double hi, F f) {
    double x1 = hi - Golden * (hi - lo), x2 = lo + Golden * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < GoldenSteps; ++i) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + Golden * (hi - lo);
            f2 = f(x2);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - Golden * (hi - lo);
            f1 = f(x1);
        }
    }
    return f1 > f2 ? x1 : x2;
}

// A scan of f over n + 1 points from lo to hi and a golden section between the neighbours of
// the best; returns the argument of the maximum.
template <class F>
double ScanAndRefine(double lo, double hi, int n, F f) {
    int best = 0;
    double bestValue = -HUGE_VAL;
    for (int i = 0; i <= n; ++i) {
        const double value = f(lo + (hi - lo) * i / n);
        if (value > bestValue) {
            bestValue = value;
            best = i;
        }
    }
    const double a = lo + (hi - lo) * std::max(0, best - 1) / n;
    const double b = lo + (hi - lo) * std::min(n, best + 1) / n;
    return GoldenMaximum(a, b, f);
}

struct TGainOptimum {
    double KR = 0.0, KI = -1.0;
    bool Unbounded = false;
};

TGainOptimum BestForDerivativeTime(const TProcessModel& p, const std::vector<double>& omegas, double TV,
                                   const TOptimumChoices& choices) {
    const TBoundGrid grid(p, omegas, TV, choices.N, choices.MsMax);
    double limit = grid.LargestProportionalGain();
    const double unbounded = UnboundedGainFactor / p.Gain * (p.IsIntegrating() ? 1.0 / Times(p).Slowest : 1.0);
    TGainOptimum optimum;
    if (limit == HUGE_VAL) limit = unbounded;
    if (TV > 0.0 && choices.HighFrequencyGain) limit = std::min(limit, *choices.HighFrequencyGain / (1.0 + choices.N));
    // TV ≤ TN, as every rule has it: KI ≤ KR/TV.
    auto ki = [&](double KR) {
        double value = grid.LargestIntegralGain(KR);
        if (TV > 0.0 && value >= 0.0) value = std::min(value, KR / TV);
        return value == HUGE_VAL ? 1.0e300 : value;
    };
    optimum.KR = ScanAndRefine(0.0, limit, GainScanPoints, ki);
    optimum.KI = ki(optimum.KR);
    optimum.Unbounded = optimum.KI >= 1.0e300 || (limit == unbounded && optimum.KR > 0.99 * limit);
    return optimum;
}

std::vector<double> FrequencyGrid(const TProcessModel& p) {
    const TModelTimes t = Times(p);
    std::vector<double> omegas;
    const double high = std::pow(10.0, DecadesAboveFastest) / t.Fastest;
    for (double w = std::pow(10.0, -DecadesBelowSlowest) / t.Slowest; w <= high; w *= GridRatio) omegas.push_back(w);
    return omegas;
}

std::string Number(double value) {
    return zx::TrimBlanks(zx::FormatValue("%12.4g", static_cast<long double>(value)));
}

} // namespace

std::string OptimumCaption(double msMax) {
    return "Optimum (Ms ≤ " + Number(msMax) + ")";
}

TOptimalController OptimalController(const TProcessModel& p, TControllerType type, const TOptimumChoices& choices) {
    TOptimalController result;
    if (!(choices.MsMax >= LowestMsMax && choices.MsMax <= HighestMsMax)) {
        result.Reason = "Ms-Schranke muss zwischen 1.2 und 2 liegen";
        return result;
    }
    if (type != ctPI && type != ctPID) {
        result.Reason = "Optimum nur für PI und PID";
        return result;
    }
    if (choices.HighFrequencyGain && !(*choices.HighFrequencyGain > 0.0)) {
        result.Reason = "Schranke für KR·(1 + N) muss positiv sein";
        return result;
    }
    if (!(p.Gain > 0.0) || !std::isfinite(p.Gain) || (!p.IsIntegrating() && !(p.Lag > 0.0)) || !(p.DeadTime >= 0.0)) {
        result.Reason = "Modell unvollständig";
        return result;
    }
    const std::vector<double> omegas = FrequencyGrid(p);
    TGainOptimum best = BestForDerivativeTime(p, omegas, 0.0, choices);
    double bestTV = 0.0;
    if (type == ctPID) {
        // TV on a log scale from a thousandth to three times the plant's slowest time, and
        // TV = 0 (the PI) as the fallback when derivative action does not pay.
        const TModelTimes t = Times(p);
        const double lo = std::log(1.0e-3 * t.Slowest), hi = std::log(3.0 * (t.Slowest + p.DeadTime));
        auto ki = [&](double logTV) { return BestForDerivativeTime(p, omegas, std::exp(logTV), choices).KI; };
        const double logTV = ScanAndRefine(lo, hi, TimeScanPoints, ki);
        const TGainOptimum withD = BestForDerivativeTime(p, omegas, std::exp(logTV), choices);
        if (withD.KI > best.KI) {
            best = withD;
            bestTV = std::exp(logTV);
        }
    }
    if (best.Unbounded) {
        result.Reason = "Ms begrenzt den Regler nicht (Modell ohne Totzeit)";
        return result;
    }
    if (!(best.KI > 0.0) || !(best.KR > 0.0)) {
        result.Reason = "kein Regler erfüllt Ms ≤ " + Number(choices.MsMax);
        return result;
    }

    // The margins search finer than the grid: lower KI until they agree with the bound.
    auto controllerOf = [&](double KI) {
        return ControllerOf(bestTV > 0.0 ? ctPID : ctPI, best.KR, best.KR / KI, bestTV, choices.N);
    };
    TLoopMargins margins = LoopMargins(p, controllerOf(best.KI));
    double KI = best.KI;
    if (!margins.Stable() || margins.Ms > choices.MsMax) {
        double lo = 0.0, hi = KI;
        for (int i = 0; i < MsCorrectionSteps; ++i) {
            const double mid = 0.5 * (lo + hi);
            const TLoopMargins m = LoopMargins(p, controllerOf(mid));
            if (m.Stable() && m.Ms <= choices.MsMax)
                lo = mid;
            else
                hi = mid;
        }
        KI = lo;
        margins = LoopMargins(p, controllerOf(KI));
    }
    if (!(KI > 0.0) || !margins.Stable()) {
        result.Reason = "kein stabiler Regler mit Ms ≤ " + Number(choices.MsMax);
        return result;
    }
    result.Controller = controllerOf(KI);
    result.Ms = margins.Ms;
    result.IntegralGain = KI;
    result.HighFrequencyGainActive = result.Controller.Derivative && choices.HighFrequencyGain &&
                                     best.KR * (1.0 + choices.N) > 0.999 * *choices.HighFrequencyGain;
    return result;
}

} // namespace loopsmith
