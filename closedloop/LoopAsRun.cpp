// The sampled controller with limits, back-calculation, the weighted set-point and the
// derivative on the measurement; the noise integral.
#include "closedloop/LoopAsRun.h"

#include "analysis/kernel/ZXSimul.h"
#include "closedloop/ProcessStates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace loopsmith {
namespace {

constexpr long double DiscretizeTolerance = 1.0e-16L;
constexpr int DiscretizeTermLimit = 30;
// Limiting slows the loop down: the run is longer than the linear one by this factor.
constexpr double HorizonFactor = 2.0;
constexpr int MaximumSteps = 200000;
constexpr int NoiseGridPoints = 4000;
constexpr double NoiseGridDecades = 6.0;

bool Finite(double value) {
    return std::isfinite(value);
}

double DefaultStep(const TProcessModel& p, const TController& c, const TActuatorLimits& limits) {
    const double room = 0.5 * (limits.High - limits.OperatingPoint);
    if (!p.IsIntegrating()) return p.Gain * room;
    return p.Gain * room * (p.DeadTime + (c.Integral ? c.TN : 0.0));
}

} // namespace

std::string LoopAsRunChoicesFault(const TLoopAsRunChoices& c) {
    if (c.Limits) {
        const TActuatorLimits& l = *c.Limits;
        if (!Finite(l.Low) || !Finite(l.High) || !(l.Low < l.High))
            return "Stellgrenzen: untere muss kleiner als obere sein";
        if (!Finite(l.OperatingPoint) || l.OperatingPoint < l.Low || l.OperatingPoint >= l.High)
            return "Arbeitspunkt der Stellgröße muss innerhalb der Stellgrenzen liegen";
    }
    if (!(c.SetPointWeight >= 0.0 && c.SetPointWeight <= 1.0))
        return "Sollwertgewichtung b muss zwischen 0 und 1 liegen";
    if (c.SetPointStep && !(Finite(*c.SetPointStep) && *c.SetPointStep > 0.0))
        return "Sollwertsprung muss positiv sein";
    if (c.NoiseStd && !(Finite(*c.NoiseStd) && *c.NoiseStd >= 0.0)) return "Rauschen darf nicht negativ sein";
    if (c.NoiseSampleTime && !(Finite(*c.NoiseSampleTime) && *c.NoiseSampleTime > 0.0))
        return "Abtastzeit des Rauschens muss positiv sein";
    return {};
}

double NoiseAtActuator(const TProcessModel& p, const TController& c, double noiseStd, double sampleTime) {
    // ∫0^ωN f dω on a log grid (f·ω d ln ω) from ωN·10^−6, plus f(ω_low)·ω_low below it,
    // where |C·S| has reached its low-frequency value.
    const double nyquist = std::numbers::pi / sampleTime;
    const double low = nyquist * std::pow(10.0, -NoiseGridDecades);
    auto f = [&](double w) {
        const std::complex<double> L = OpenLoopResponse(p, c, w);
        return std::norm(c.Response(w) / (1.0 + L));
    };
    const double step = std::log(nyquist / low) / NoiseGridPoints;
    double integral = f(low) * low;
    double previous = f(low) * low;
    for (int i = 1; i <= NoiseGridPoints; ++i) {
        const double w = low * std::exp(step * i);
        const double current = f(w) * w;
        integral += 0.5 * (previous + current) * step;
        previous = current;
    }
    return noiseStd * std::sqrt(sampleTime / std::numbers::pi * integral);
}

TRecordActuator RecordActuator(const zx::TSingleList& input, double inputOffset, const zx::TSingleList& time,
                               const zx::TSingleList& output) {
    TRecordActuator record;
    if (input.Count() >= 2) {
        const double low = input.Minimum(), high = input.Maximum();
        const double u0 = inputOffset >= low && inputOffset < high ? inputOffset : double(input.Value(0));
        if (low < high && u0 < high) record.Limits = TActuatorLimits{low, high, u0};
    }
    const int count = std::min(time.Count(), output.Count());
    if (count >= 8) {
        std::vector<float> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = output.Value(i);
        record.NoiseStd = NoiseOfSamples(samples);
        record.SampleTime = (double(time.Value(count - 1)) - double(time.Value(0))) / (count - 1);
    }
    return record;
}

std::optional<double> NoiseOfSamples(std::span<const float> y) {
    if (y.size() < 8) return std::nullopt;
    std::vector<double> d;
    d.reserve(y.size() - 2);
    for (std::size_t i = 1; i + 1 < y.size(); ++i)
        d.push_back(std::fabs(double(y[i + 1]) - 2.0 * double(y[i]) + double(y[i - 1])));
    const auto middle = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
    std::nth_element(d.begin(), middle, d.end());
    const double sigma = *middle / (0.6745 * std::sqrt(6.0));
    if (!Finite(sigma)) return std::nullopt;
    return sigma;
}

TLoopAsRun RunLoopAsItWill(const TProcessModel& p, const TController& c, const TLoopCheck& linear,
                           const TLoopAsRunChoices& choices) {
    TLoopAsRun run;
    run.Failure = LoopAsRunChoicesFault(choices);
    if (!run.Failure.empty()) return run;
    if (!linear.Unsound.empty()) {
        run.Failure = linear.Unsound;
        return run;
    }
    if (!linear.Figures.Stable) {
        run.Failure = "instabil";
        return run;
    }
    const double h = linear.Simulation.Step;
    if (!(h > 0.0) || linear.Simulation.SetPoint.Time.empty()) {
        run.Failure = "keine Simulation";
        return run;
    }
    run.SetPointStep = choices.SetPointStep.value_or(choices.Limits ? DefaultStep(p, c, *choices.Limits) : 1.0);
    if (!(Finite(run.SetPointStep) && run.SetPointStep > 0.0)) {
        run.Failure = "kein Sollwertsprung (Arbeitspunkt an der oberen Stellgrenze)";
        return run;
    }
    const double low = choices.Limits ? choices.Limits->Low - choices.Limits->OperatingPoint : -HUGE_VAL;
    const double high = choices.Limits ? choices.Limits->High - choices.Limits->OperatingPoint : HUGE_VAL;

    TProcessStates process = ProcessStates(p);
    zx::TMatrix Phi, Gamma;
    zx::TVector input{};
    zx::DiscretizeInput(process.A, process.n, h, DiscretizeTolerance, DiscretizeTermLimit, process.B, Phi, Gamma,
                        input);
    const int n = process.n;
    const int delay = static_cast<int>(std::lround(p.DeadTime / h));
    const auto steps = static_cast<int>(
        std::min<double>(MaximumSteps, std::ceil(HorizonFactor * linear.Simulation.SetPoint.Time.back() / h)));

    const double w = run.SetPointStep, b = choices.SetPointWeight;
    const double tracking = c.Derivative && c.Integral ? std::sqrt(c.TN * c.TV) : c.TN;
    const double filterDecay = c.Derivative ? std::exp(-h * c.N / c.TV) : 0.0;
    std::vector<double> x(static_cast<std::size_t>(n), 0.0), next(x.size());
    std::vector<double> line(static_cast<std::size_t>(delay) + 1, 0.0);
    double integral = 0.0, filter = 0.0;
    run.SetPoint.Time.reserve(static_cast<std::size_t>(steps) + 1);
    run.SetPoint.Output.reserve(static_cast<std::size_t>(steps) + 1);
    run.SetPoint.Controller.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        double yProcess = 0.0;
        for (int i = 0; i < n; ++i) yProcess += double(process.C[i + 1]) * x[static_cast<std::size_t>(i)];
        line[static_cast<std::size_t>(k % (delay + 1))] = yProcess;
        const double y = k >= delay ? line[static_cast<std::size_t>((k - delay) % (delay + 1))] : 0.0;
        const double e = w - y;
        // The filter state follows the derivative's input: −y on the measurement (a set-point
        // step then gives no kick), e on the error.
        const double derivativeInput = choices.Derivative == TDerivativeInput::Measurement ? -y : e;
        const double derivative = c.Derivative ? c.KR * c.N * (derivativeInput - filter) : 0.0;
        const double u = c.KR * (b * w - y) + integral + derivative;
        const double limited = std::clamp(u, low, high);
        if (limited != u) run.Saturated = true;
        run.SetPoint.Time.push_back(k * h);
        run.SetPoint.Output.push_back(y);
        run.SetPoint.Controller.push_back(limited);
        if (!Finite(u) || !Finite(y)) {
            run.SetPoint.Diverged = true;
            break;
        }
        if (c.Integral) integral += h * (c.KR / c.TN * e + (limited - u) / tracking);
        if (c.Derivative) filter = filterDecay * filter + (1.0 - filterDecay) * derivativeInput;
        for (int i = 0; i < n; ++i) {
            double sum = double(input[i + 1]) * limited;
            for (int j = 0; j < n; ++j) sum += double(Phi(i + 1, j + 1)) * x[static_cast<std::size_t>(j)];
            next[static_cast<std::size_t>(i)] = sum;
        }
        x.swap(next);
    }
    if (run.SetPoint.Diverged) {
        run.Failure = "Simulation läuft weg";
        return run;
    }
    const TStepFigures figures = StepFigures(run.SetPoint, w * linear.Final.SetPoint);
    run.OvershootPercent = figures.OvershootPercent;
    run.SettlingTime2 = figures.SettlingTime2;
    run.Iae = figures.Iae / w;
    if (choices.NoiseStd && choices.NoiseSampleTime)
        run.NoiseStdU = NoiseAtActuator(p, c, *choices.NoiseStd, *choices.NoiseSampleTime);
    return run;
}

} // namespace loopsmith
