// The loop as one continuous state model, its exact discretisation and the stepping with
// the delay line.
#include "closedloop/ClosedLoopSimulation.h"

#include "analysis/kernel/ZXMatOp.h"
#include "closedloop/ProcessStates.h"
#include "analysis/kernel/ZXSimul.h"
#include "closedloop/ComparisonTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace loopsmith {
namespace {

using zx::TMatrix;
using zx::TVector;

constexpr long double DiscretizeTolerance = 1.0e-16L;
constexpr int DiscretizeTermLimit = 30;

// Steps per shortest time of the loop, and the shortest horizon in loop times.
constexpr double StepsPerShortestTime = 20.0;
// The coarsest step that still follows the shortest time: the delay line's parabolas and the
// held error see a lag over five steps.
constexpr double LeastStepsPerShortestTime = 5.0;
constexpr double StepsPerFilterTime = 4.0;
constexpr double StepsPerCrossoverTime = 4.0; // per 1/ωc: 25 steps per period
constexpr double MinimumHorizonInLoopTimes = 4.0;
constexpr double MaximumHorizonInLoopTimes = 400.0;
// Bounds the memory of a table of stiff loops (a long lag with a short dead time): every
// sample of both responses is kept for the figures and the drawing.
constexpr int MaximumSteps = SimulationStepLimit;
// Settled for the horizon: within this fraction of the response's scale for a quarter of the
// time simulated so far, far inside the ±2 % band that the figures use.
constexpr double QuietBand = 1.0e-4;
constexpr double DivergenceFactor = 1.0e3;

// The continuous loop without its dead time. Where the dead time sits in a single loop does
// not change y or u, so it is put on the measurement: the process (states xp, output ỹ) is
// driven by u + d, the controller (integral and filter states) by e = w − y with
// y(t) = ỹ(t − Tt), u = Cu·z + Du·e. The delayed ỹ is smooth, which the hold between the
// delay line's samples needs; the controller output with its derivative kick stays inside
// the exactly discretised model.
struct TLoopModel {
    int n = 0;
    TMatrix A{};  // without the measurement: z' = A·z + Be·e + Bd·d
    TVector Be{}; // the control error, into the controller and through Du into the process
    TVector Bd{}; // the disturbance at the process input
    TVector Cy{}; // ỹ = Cy·z
    TVector Cu{}; // u = Cu·z + Du·e
    double Du = 0.0;
};

TLoopModel BuildLoop(const TProcessModel& p, const TController& c) {
    TLoopModel m;
    for (TVector* v : {&m.Be, &m.Cu}) v->fill(0.0L);
    const TProcessStates process = ProcessStates(p);
    const int np = process.n;
    m.A = process.A;
    m.Bd = process.B;
    m.Cy = process.C;
    m.n = np;

    // u = KR·(e + xI + N·(e − xf)) with ẋI = e/TN and ẋf = (e − xf)·N/TV.
    long double eGain = c.KR;
    if (c.Integral) {
        const int i = ++m.n;
        m.Be[i] = 1.0L / c.TN;
        m.Cu[i] = c.KR;
    }
    if (c.Derivative) {
        const int f = ++m.n;
        const long double rate = c.N / c.TV;
        m.Be[f] = rate;
        m.A(f, f) = -rate;
        m.Cu[f] = -c.KR * c.N;
        eGain += c.KR * c.N;
    }
    m.Du = static_cast<double>(eGain);
    // The process input u + d: its states read the controller's, and e through Du.
    for (int j = np + 1; j <= m.n; ++j) m.A(1, j) += m.Bd[1] * m.Cu[j];
    m.Be[1] = m.Bd[1] * eGain;
    return m;
}

// Discretisation of the loop for the step h through the augmented model
//   ż = A·z + Be·(a − ζ1) + Bd·g,  ζ̇1 = (g1 − g2/2 + ζ2)/h,  ζ̇2 = g2/h,  a, g, g1, g2 constant,
// with ζ1 = ζ2 = 0 at the start of the step, so that ζ1(σ·h) = g1·σ + g2·σ(σ − 1)/2: the
// measurement over the step is the parabola through its next three samples (g1 and g2 their
// first and second differences). The transition's columns of a, g, g1 and g2 give the
// responses to a held error, a held disturbance and the two differences.
struct TDiscreteLoop {
    int n = 0;
    std::vector<double> Phi; // n × n, row-major
    std::vector<double> Ge, Gd, G1, G2;
    std::vector<double> Cy, Cu; // the outputs ỹ and u (without Du·e)
};

TDiscreteLoop Discretise(const TMatrix& A, const TVector& Be, const TVector& Bd, const TVector& Cy, const TVector& Cu,
                         int n, double h) {
    const int a = n + 1, g = n + 2, g1 = n + 3, g2 = n + 4, zeta1 = n + 5, zeta2 = n + 6;
    TMatrix M;
    for (auto& row : M.Items) std::fill(std::begin(row), std::end(row), 0.0L);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) M(i, j) = A(i, j);
        M(i, a) = Be[i];
        M(i, zeta1) = -Be[i];
        M(i, g) = Bd[i];
    }
    const long double rate = 1.0L / h;
    M(zeta1, g1) = rate;
    M(zeta1, g2) = -0.5L * rate;
    M(zeta1, zeta2) = rate;
    M(zeta2, g2) = rate;
    TMatrix Phi, Gamma, work;
    TVector d;
    zx::Discretize(M, n + 6, h, DiscretizeTolerance, DiscretizeTermLimit, Phi, Gamma, work, d);
    TDiscreteLoop dl;
    dl.n = n;
    const auto size = static_cast<std::size_t>(n);
    dl.Phi.resize(size * size);
    for (auto* column : {&dl.Ge, &dl.Gd, &dl.G1, &dl.G2, &dl.Cy, &dl.Cu}) column->resize(size);
    for (int i = 1; i <= n; ++i) {
        const auto row = static_cast<std::size_t>(i - 1);
        for (int j = 1; j <= n; ++j) dl.Phi[row * size + static_cast<std::size_t>(j - 1)] = double(Phi(i, j));
        dl.Ge[row] = double(Phi(i, a));
        dl.Gd[row] = double(Phi(i, g));
        dl.G1[row] = double(Phi(i, g1));
        dl.G2[row] = double(Phi(i, g2));
        dl.Cy[row] = double(Cy[i]);
        dl.Cu[row] = double(Cu[i]);
    }
    return dl;
}

// The slowest and the fastest time of the loop, from which step and horizon follow.
struct TLoopTimes {
    double Shortest = 0.0;
    double Loop = 0.0;
};

TLoopTimes LoopTimes(const TProcessModel& p, const TController& c, double crossover) {
    double shortest = HUGE_VAL;
    double loop = p.DeadTime;
    auto consider = [&](double t) {
        if (t > 0.0) shortest = std::min(shortest, t);
    };
    if (p.IsIntegrating()) {
        loop += 1.0 / (c.KR * p.Gain);
        consider(1.0 / (c.KR * p.Gain));
    } else {
        consider(p.Lag);
        consider(p.SecondLag);
        loop += p.Lag * p.Order + p.SecondLag;
    }
    consider(p.DeadTime);
    if (c.Integral) {
        consider(c.TN);
        loop += c.TN;
    }
    // The derivative filter and the crossover need fewer steps per time than the model's
    // lags: the filter state is discretised exactly, only the measurement's parabolas see it.
    if (c.Derivative) consider(c.TV / c.N * StepsPerShortestTime / StepsPerFilterTime);
    if (crossover > 0.0) consider(1.0 / crossover * StepsPerShortestTime / StepsPerCrossoverTime);
    return {shortest, loop};
}

class TResponseRun {
public:
    TResponseRun(const TDiscreteLoop& loop, const TLoopModel& m, int delaySteps, double h)
        : FLoop(loop), FModel(m), FDelay(delaySteps), FStep(h) {}

    // Steps until the response has settled at final (within QuietBand of its scale for a
    // quarter of the time run), diverged, or reached maxSteps.
    TLoopResponse Run(double w, double disturbance, double final, double divergence, int minSteps, int maxSteps) const {
        const int n = FLoop.n;
        std::array<double, zx::MaxStateOrder> z{}, next{};
        // ỹ at the last delay + 1 steps; ỹ is 0 before the steps and continuous at t = 0.
        std::vector<double> delayed(static_cast<std::size_t>(FDelay + 1), 0.0);
        const std::size_t last = static_cast<std::size_t>(FDelay);
        auto after = [last](std::size_t i) { return i == last ? 0 : i + 1; };
        std::size_t newest = 0;
        TLoopResponse response;
        const std::size_t reserve = static_cast<std::size_t>(std::min(maxSteps, 2 * minSteps)) + 1;
        response.Time.reserve(reserve);
        response.Output.reserve(reserve);
        response.Controller.reserve(reserve);
        double scale = std::max(std::fabs(final), std::fabs(w));
        int lastOutside = 0;
        for (int k = 0;; ++k) {
            double yProcess = 0.0, u = 0.0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                yProcess += FLoop.Cy[i] * z[i];
                u += FLoop.Cu[i] * z[i];
            }
            // The measurement now and two steps ahead, through the delay line.
            double y = yProcess, y1 = 0.0, y2 = 0.0;
            if (FDelay > 0) {
                newest = after(newest);
                delayed[newest] = yProcess;
                const std::size_t oldest = after(newest);
                y = delayed[oldest];
                y1 = delayed[after(oldest)];
                y2 = delayed[after(after(oldest))];
            }
            const double e = w - y;
            u += FModel.Du * e;
            response.Time.push_back(k * FStep);
            response.Output.push_back(y);
            response.Controller.push_back(u);

            scale = std::max(scale, std::fabs(y));
            if (!(std::fabs(yProcess) < divergence) || !std::isfinite(u)) {
                response.Diverged = true;
                break;
            }
            if (std::fabs(y - final) > QuietBand * scale) lastOutside = k;
            if (k >= maxSteps || (k >= minSteps && k - lastOutside > k / 4)) break;

            // Without a dead time the loop is closed inside the model and e is the set-point.
            // Before t = 0 the measurement is 0; the parabola starts there, as ỹ has a kink at
            // t = 0 where a derivative kick or a disturbance sets its slope.
            const double held = FDelay > 0 ? e : w;
            const bool measured = FDelay > 0 && k >= FDelay;
            const double first = measured ? y1 - y : 0.0;
            const double second = measured ? y2 - 2.0 * y1 + y : 0.0;
            for (int i = 0; i < n; ++i) {
                const auto row = static_cast<std::size_t>(i);
                double sum =
                    FLoop.Ge[row] * held + FLoop.Gd[row] * disturbance + FLoop.G1[row] * first + FLoop.G2[row] * second;
                const double* phi = &FLoop.Phi[row * static_cast<std::size_t>(n)];
                for (int j = 0; j < n; ++j) sum += phi[j] * z[static_cast<std::size_t>(j)];
                next[row] = sum;
            }
            z = next;
        }
        return response;
    }

private:
    const TDiscreteLoop& FLoop;
    const TLoopModel& FModel;
    int FDelay;
    double FStep;
};

} // namespace

TFinalValues LoopFinalValues(const TProcessModel& p, const TController& c) {
    TFinalValues final;
    if (c.Integral) return final;
    if (p.IsIntegrating()) {
        final.Disturbance = 1.0 / c.KR;
        return final;
    }
    const double loopGain = c.KR * p.Gain;
    final.SetPoint = loopGain / (1.0 + loopGain);
    final.RemainingError = 1.0 / (1.0 + loopGain);
    final.Disturbance = p.Gain / (1.0 + loopGain);
    return final;
}

TLoopSimulation SimulateLoop(const TProcessModel& p, const TController& c, const TSimulationHints& hints) {
    TLoopSimulation simulation;
    const TLoopTimes times = LoopTimes(p, c, hints.Crossover);
    // The horizon must show the loop's answer, so it holds a few dead times; the step is made
    // coarser for that, down to what the shortest time allows, before the loop is given up.
    const double deadTimeHorizon = MinimumHorizonInLoopTimes * p.DeadTime;
    double h = std::max(times.Shortest / StepsPerShortestTime, deadTimeHorizon / MaximumSteps);
    if (!(std::isfinite(h) && h > 0.0 && h <= times.Shortest / LeastStepsPerShortestTime)) {
        simulation.Refused = "Die Zeiten des Modells liegen zu weit auseinander, um den Regelkreis getreu zu "
                             "simulieren: die Totzeit " +
                             FigureText(p.DeadTime) + " s gegen " + FigureText(times.Shortest) +
                             " s als kürzeste Zeit des Regelkreises (höchstens " + std::to_string(MaximumSteps) +
                             " Schritte).";
        return simulation;
    }
    int delaySteps = 0;
    if (p.DeadTime > 0.0) {
        // At least two steps, so that the parabola's samples have come through the line; the
        // step keeps the line within a quarter of MaximumSteps.
        delaySteps = std::max(2, static_cast<int>(std::ceil(p.DeadTime / h)));
        h = p.DeadTime / delaySteps;
    }
    const int minSteps =
        static_cast<int>(std::min<double>(MaximumSteps, std::ceil(MinimumHorizonInLoopTimes * times.Loop / h)));
    const int maxSteps =
        hints.Unstable
            ? minSteps
            : static_cast<int>(std::min<double>(MaximumSteps, std::ceil(MaximumHorizonInLoopTimes * times.Loop / h)));

    const TLoopModel model = BuildLoop(p, c);
    TMatrix A = model.A;
    if (delaySteps == 0) {
        // e = w − ỹ closes the loop inside the continuous model.
        for (int i = 1; i <= model.n; ++i)
            for (int j = 1; j <= model.n; ++j) A(i, j) -= model.Be[i] * model.Cy[j];
    }
    const TDiscreteLoop discrete = Discretise(A, model.Be, model.Bd, model.Cy, model.Cu, model.n, h);
    const TFinalValues final = LoopFinalValues(p, c);
    const TResponseRun run(discrete, model, delaySteps, h);
    simulation.Step = h;
    // The scale of the disturbance response: what the process alone makes of the step within
    // the loop's time.
    const double disturbanceScale = p.IsIntegrating() ? p.Gain * times.Loop : p.Gain;
    simulation.SetPoint = run.Run(1.0, 0.0, final.SetPoint, DivergenceFactor, minSteps, maxSteps);
    simulation.Disturbance =
        run.Run(0.0, 1.0, final.Disturbance, DivergenceFactor * disturbanceScale, minSteps, maxSteps);
    return simulation;
}

} // namespace loopsmith
