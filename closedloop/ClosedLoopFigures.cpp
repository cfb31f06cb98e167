// Time figures from the sampled responses: crossing times interpolated linearly between
// samples, integrals by the trapezoidal rule.
#include "closedloop/ClosedLoopFigures.h"

#include <cmath>

namespace loopsmith {
namespace {

// The first time the response reaches level, moving from below.
std::optional<double> FirstReach(const TLoopResponse& r, double level) {
    for (std::size_t i = 1; i < r.Output.size(); ++i) {
        const double a = r.Output[i - 1], b = r.Output[i];
        if (a < level && b >= level) return r.Time[i - 1] + (level - a) / (b - a) * (r.Time[i] - r.Time[i - 1]);
    }
    return std::nullopt;
}

// The time after which the response stays within final ± band; absent while the last sample
// is still outside, or while the response has not stayed inside for a quarter of its length.
std::optional<double> SettlingTime(const TLoopResponse& r, double final, double band) {
    const std::size_t n = r.Output.size();
    if (n == 0 || std::fabs(r.Output.back() - final) > band) return std::nullopt;
    std::size_t i = n - 1;
    while (i > 0 && std::fabs(r.Output[i - 1] - final) <= band) --i;
    if (i == 0) return 0.0;
    // Between samples i − 1 (outside) and i (inside): where the deviation reaches the band.
    const double a = std::fabs(r.Output[i - 1] - final), b = std::fabs(r.Output[i] - final);
    const double t = r.Time[i - 1] + (a - band) / (a - b) * (r.Time[i] - r.Time[i - 1]);
    if (t > 0.75 * r.Time.back()) return std::nullopt;
    return t;
}

// The extreme of the parabola through the samples around index i, which finds a peak between
// two samples; the sample itself at the ends of the response.
double RefinedExtreme(const std::vector<double>& y, std::size_t i) {
    if (i == 0 || i + 1 >= y.size()) return y[i];
    const double a = y[i - 1], b = y[i], c = y[i + 1];
    const double curvature = a - 2.0 * b + c;
    if (curvature == 0.0) return b;
    return b - (c - a) * (c - a) / (8.0 * curvature);
}

} // namespace

TStepFigures StepFigures(const TLoopResponse& r, double final) {
    TStepFigures figures;
    std::size_t highest = 0, largest = 0;
    for (std::size_t i = 0; i < r.Output.size(); ++i) {
        if (r.Output[i] > r.Output[highest]) highest = i;
        if (std::fabs(r.Output[i]) > std::fabs(r.Output[largest])) largest = i;
        if (i > 0) {
            // Trapezoid of |y − y∞|, split where the deviation changes sign.
            const double a = r.Output[i - 1] - final, b = r.Output[i] - final;
            const double dt = r.Time[i] - r.Time[i - 1];
            if ((a >= 0.0) == (b >= 0.0))
                figures.Iae += 0.5 * (std::fabs(a) + std::fabs(b)) * dt;
            else
                figures.Iae += 0.5 * (a * a + b * b) / (std::fabs(a) + std::fabs(b)) * dt;
        }
    }
    if (r.Output.empty()) return figures;
    figures.Peak = std::fabs(RefinedExtreme(r.Output, largest));
    if (final != 0.0) {
        const double peak = RefinedExtreme(r.Output, highest);
        if (peak > final) figures.OvershootPercent = (peak - final) / std::fabs(final) * 100.0;
        const auto t10 = FirstReach(r, 0.1 * final), t90 = FirstReach(r, 0.9 * final);
        if (t10 && t90) figures.RiseTime = *t90 - *t10;
    }
    const double scale = std::fabs(final);
    figures.SettlingTime2 = SettlingTime(r, final, 0.02 * scale);
    figures.SettlingTime5 = SettlingTime(r, final, 0.05 * scale);
    return figures;
}

TLoopCheck CheckLoop(const TProcessModel& process, const TController& controller) {
    TLoopCheck check;
    TLoopFigures& f = check.Figures;
    f.Margins = LoopMargins(process, controller);
    check.Final = LoopFinalValues(process, controller);
    check.Unsound = f.Margins.Unsound;
    if (!check.Unsound.empty()) return check;
    check.Simulation = SimulateLoop(process, controller, {f.Margins.FastestCrossover, !f.Margins.Stable()});
    check.Unsound = check.Simulation.Refused;
    if (!check.Unsound.empty()) return check;
    f.Stable = f.Margins.Stable() && !check.Simulation.SetPoint.Diverged && !check.Simulation.Disturbance.Diverged;
    if (!f.Stable) return check;
    const TStepFigures setPoint = StepFigures(check.Simulation.SetPoint, check.Final.SetPoint);
    const TStepFigures disturbance = StepFigures(check.Simulation.Disturbance, check.Final.Disturbance);
    f.OvershootPercent = setPoint.OvershootPercent;
    f.RiseTime = setPoint.RiseTime;
    f.SettlingTime2 = setPoint.SettlingTime2;
    f.SettlingTime5 = setPoint.SettlingTime5;
    f.RemainingError = check.Final.RemainingError;
    f.IaeSetPoint = setPoint.Iae;
    f.IaeDisturbance = disturbance.Iae;
    f.PeakDisturbance = disturbance.Peak;
    return check;
}

} // namespace loopsmith
