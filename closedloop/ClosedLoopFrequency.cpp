// Margins, Ms and the Nyquist count of the loop.
#include "closedloop/ClosedLoopFrequency.h"

#include "closedloop/ComparisonTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace loopsmith {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double GridRatio = 1.02;      // about 116 points a decade
constexpr double DelayPhaseStep = 0.05; // largest turn by the dead time per grid step, rad
constexpr double DenseAbove = 0.25;     // |L| from which the fine steps are needed
constexpr int BisectionSteps = 60;
constexpr double GridEndMagnitude = 0.01;

// Frequencies where the loop's shortest and longest times act, widened by three decades.
struct TFrequencyRange {
    double Low = 0.0;
    double High = 0.0;
};

TFrequencyRange Range(const TProcessModel& p, const TController& c) {
    double shortest = HUGE_VAL, longest = 0.0;
    auto consider = [&](double t) {
        if (t > 0.0) {
            shortest = std::min(shortest, t);
            longest = std::max(longest, t);
        }
    };
    if (!p.IsIntegrating())
        consider(p.Lag);
    else
        consider(1.0 / (c.KR * p.Gain));
    consider(p.SecondLag);
    consider(p.DeadTime);
    if (c.Integral) consider(c.TN);
    if (c.Derivative) {
        consider(c.TV);
        consider(c.TV / c.N);
    }
    return {1.0e-3 / longest, 1.0e3 / shortest};
}

double Wrap(double angle) { // into (−π, π]
    angle = std::fmod(angle + Pi, 2.0 * Pi);
    if (angle <= 0.0) angle += 2.0 * Pi;
    return angle - Pi;
}

// The index k of the band (−(2k+1)π, −(2k−1)π] the phase lies in; it changes exactly where the
// phase passes an odd multiple of −π.
double PhaseBand(double phase) {
    return std::floor((-phase + Pi) / (2.0 * Pi));
}

template <class F>
double Bisect(double lo, double hi, F above) { // above(lo) != above(hi); on a log scale
    const bool loAbove = above(lo);
    for (int i = 0; i < BisectionSteps; ++i) {
        const double mid = std::sqrt(lo * hi);
        if (above(mid) == loAbove)
            lo = mid;
        else
            hi = mid;
    }
    return std::sqrt(lo * hi);
}

} // namespace

std::complex<double> OpenLoopResponse(const TProcessModel& p, const TController& c, double omega) {
    return c.Response(omega) * p.DelayFreeResponse(omega) * std::polar(1.0, -omega * p.DeadTime);
}

double OpenLoopPhase(const TProcessModel& p, const TController& c, double omega) {
    const double process =
        p.IsIntegrating() ? -Pi / 2.0 : -p.Order * std::atan(omega * p.Lag) - std::atan(omega * p.SecondLag);
    return c.Phase(omega) + process - omega * p.DeadTime;
}

TLoopMargins LoopMargins(const TProcessModel& p, const TController& c) {
    TLoopMargins margins;
    const TFrequencyRange range = Range(p, c);
    auto L = [&](double w) { return OpenLoopResponse(p, c, w); };

    // The grid runs on until |L| has fallen well below 1, which a strictly proper process
    // guarantees. Each point keeps L and its continuous phase.
    struct TPoint {
        double Omega;
        std::complex<double> L;
        double Phase;
    };
    std::vector<TPoint> grid;
    bool complete = false;
    for (double w = range.Low; grid.size() < FrequencyGridLimit;) {
        const std::complex<double> l = L(w);
        grid.push_back({w, l, OpenLoopPhase(p, c, w)});
        const double magnitude = std::abs(l);
        if (w >= range.High && magnitude < GridEndMagnitude) {
            complete = true;
            break;
        }
        double ratio = GridRatio;
        if (p.DeadTime > 0.0 && magnitude > DenseAbove)
            ratio = std::min(ratio, 1.0 + DelayPhaseStep / (w * p.DeadTime));
        w *= ratio;
    }

    if (!complete) {
        const TPoint& last = grid.back();
        margins.Unsound = "Der Frequenzgang ist nicht zu Ende abzutasten: bei ω = " + FigureText(last.Omega) +
                          " 1/s nach " + std::to_string(grid.size()) + " Punkten ist |L| noch " +
                          FigureText(std::abs(last.L)) +
                          "; Stabilität, Reserven und Ms sind so nicht zu bestimmen (Totzeit lang gegen die "
                          "schnellste Zeit des Regelkreises bei großer Verstärkung).";
        return margins;
    }

    // Nyquist: the change of arg(1 + L) along ω > 0, doubled for ω < 0, and the small
    // half-circle to the right of the k poles at s = 0, along which L turns by −k·π.
    const int poles = (p.IsIntegrating() ? 1 : 0) + (c.Integral ? 1 : 0);
    double turn = 0.0;
    const double startArg = std::arg(1.0 + grid.front().L);
    double previous = startArg;
    for (std::size_t i = 1; i < grid.size(); ++i) {
        const double current = std::arg(1.0 + grid[i].L);
        turn += Wrap(current - previous);
        previous = current;
    }
    turn += Wrap(0.0 - previous); // 1 + L tends to 1
    const double halfCircle = -poles * Pi + 2.0 * Wrap(startArg + poles * Pi / 2.0);
    const double encirclements = -(2.0 * turn + halfCircle) / (2.0 * Pi);
    margins.UnstablePoles = std::max(0, static_cast<int>(std::lround(encirclements)));

    // Crossings, each refined by bisection, and Ms from the largest grid value refined by a
    // golden-section search between its neighbours.
    auto aboveOne = [&](double w) { return std::abs(L(w)) > 1.0; };
    auto band = [&](double w) { return PhaseBand(OpenLoopPhase(p, c, w)); };
    double msBest = 0.0;
    std::size_t msIndex = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const TPoint& lo = grid[i];
        const double s = 1.0 / std::abs(1.0 + lo.L);
        if (s > msBest) {
            msBest = s;
            msIndex = i;
        }
        if (i + 1 == grid.size()) break;
        const TPoint& hi = grid[i + 1];
        if ((std::abs(lo.L) > 1.0) != (std::abs(hi.L) > 1.0)) {
            const double wc = Bisect(lo.Omega, hi.Omega, aboveOne);
            // Shown wrapped; the delay margin needs the phase followed continuously, which is
            // below −π where the loop lags by more than a turn at ωc.
            const double pmContinuous = Pi + OpenLoopPhase(p, c, wc);
            const double pmDeg = Wrap(pmContinuous) * 180.0 / Pi;
            if (!margins.PhaseMarginDeg || pmDeg < *margins.PhaseMarginDeg) {
                margins.PhaseMarginDeg = pmDeg;
                margins.GainCrossover = wc;
            }
            margins.FastestCrossover = std::max(margins.FastestCrossover, wc);
            const double dm = pmContinuous / wc;
            if (!margins.DelayMargin || dm < *margins.DelayMargin) margins.DelayMargin = dm;
        }
        // A crossing between two points where |L| stays well below that of the best crossing
        // so far cannot give a smaller margin; the dead time makes many of those.
        const double bandLo = PhaseBand(lo.Phase);
        const bool canBeSmaller =
            !margins.GainMargin || std::max(std::abs(lo.L), std::abs(hi.L)) * *margins.GainMargin > 0.5;
        if (bandLo != PhaseBand(hi.Phase) && canBeSmaller) {
            const double w180 = Bisect(lo.Omega, hi.Omega, [&](double w) { return band(w) == bandLo; });
            const double gm = 1.0 / std::abs(L(w180));
            if (!margins.GainMargin || gm < *margins.GainMargin) {
                margins.GainMargin = gm;
                margins.PhaseCrossover = w180;
            }
        }
    }
    const double a = grid[msIndex > 0 ? msIndex - 1 : 0].Omega;
    const double b = grid[std::min(msIndex + 1, grid.size() - 1)].Omega;
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    auto sensitivity = [&](double logW) { return 1.0 / std::abs(1.0 + L(std::exp(logW))); };
    double la = std::log(a), lb = std::log(b);
    for (int i = 0; i < BisectionSteps; ++i) {
        const double l1 = lb - golden * (lb - la), l2 = la + golden * (lb - la);
        if (sensitivity(l1) > sensitivity(l2))
            lb = l2;
        else
            la = l1;
    }
    // |S| tends to 1 where L vanishes, so its maximum is at least 1 whatever the grid saw.
    margins.Ms = std::max({msBest, sensitivity(0.5 * (la + lb)), 1.0});
    return margins;
}

} // namespace loopsmith
