#include "analysis/LoopsmithPT1TtApp.h"

#include "analysis/kernel/ZXColumns.h"
#include "analysis/kernel/ZXGauss.h"
#include "analysis/kernel/ZXSimul.h"
#include "common/ZXFault.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <cmath>
#include <span>

namespace loopsmith {

using zx::MaxStateOrder;
using zx::TVector;

namespace {

// Slot of the current sample in the integral vectors; slot Current − k holds the k-fold integral.
constexpr int Current = MaxStateOrder;
constexpr long double SimulationTolerance = 1.0e-10L;
constexpr int SimulationTermLimit = 20;

void SetUnitPolynomial(TVector& p) {
    p.fill(0.0L);
    p[0] = 1.0L;
}

// b(0 … nb) and a(0 … na) with a(na) = 1 from the normal equations of n = na + nb + 1
// unknowns; false, with b and a untouched, where they are singular.
template <int N>
bool SolveNormalEquations(const zx::TSquareMatrix<N>& A, const std::array<long double, N + 1>& rightSide, int n, int na,
                          int nb, TVector& b, TVector& a) {
    std::array<long double, N + 1> theta{};
    long double determinant = 0.0L;
    long double normalisedDeterminant = 0.0L;
    bool singular = true;
    zx::GaussOf<N>(A, rightSide, n, theta, determinant, normalisedDeterminant, singular);
    // A determinant that underflowed to 0 leaves theta unsolved as well.
    if (singular || determinant == 0.0L) return false;

    for (int j = 0; j < na; ++j) a[j] = theta[j + 1];
    a[na] = 1.0L;
    for (int k = 0; k <= nb; ++k) b[k] = theta[na + k + 1];
    return true;
}

} // namespace

float LargestSingleNotAbove(long double value) {
    float single = static_cast<float>(value);
    if (static_cast<long double>(single) > value) single = std::nextafter(single, -HUGE_VALF);
    return single;
}

double DeadTimeCandidate(int i, int count, long double min, long double max) {
    return static_cast<double>(static_cast<long double>(i - 1) * (max - min) / static_cast<long double>(count - 1) +
                               min);
}

int DeadTimeInSamples(long double Tt, long double sampleTime) {
    // rint rounds halves to even in the default rounding mode.
    const long double steps = std::rint(zx::Div(Tt, sampleTime));
    // The processor's integer conversion of an out-of-range value is an invalid operation.
    if (!(std::fabs(steps) <= static_cast<long double>(INT_MAX))) throw zx::EInvalidOp();
    return static_cast<int>(steps);
}

TIdentification::TIdentification() {
    SetUnitPolynomial(Numerator);
    SetUnitPolynomial(Denominator);
}

void TIdentification::Reset() {
    FitTimes.Clear();
    FitInputs.Clear();
    FitOutputs.Clear();
    ModelTimes.Clear();
    ModelOutputs.Clear();
    SetUnitPolynomial(Numerator);
    SetUnitPolynomial(Denominator);
    DeadTime = 0.0L;
    SquaredError = 0.0L;
}

bool TIdentification::OrdersValid() const {
    return NumOrder >= 0 && NumOrder <= DenOrder && DenOrder <= MaxStateOrder;
}

bool TIdentification::Identify() {
    if (FitInputs.Count() == 0 || FitInputs.Count() > FitOutputs.Count()) return false;
    if (!OrdersValid() || DeadTimeSteps < 2) return false;
    SampleTime = static_cast<long double>(FitTimes.Value(1)) - FitTimes.Value(0);
    const float largestTime = FitTimes.Maximum();
    // The candidates share the integrals of the input, built by the first that needs them.
    FInputIntegralLength = -1;
    FShareInputIntegrals = true;
    struct TShareEnd {
        bool& Share;
        ~TShareEnd() { Share = false; }
    } shareEnd{FShareInputIntegrals};

    const int count = DeadTimeSteps;
    // The best error is held as a double; the fault error lies above its start value, so a
    // candidate that faulted is never taken.
    double best = 1.7e38;
    static_assert(FaultError > static_cast<long double>(1.7e38));
    double bestDeadTime = 0.0;
    bool found = false;
    TVector b{};
    TVector a{};
    // A candidate whose error, a sum of squares that only grows, has reached the best one's
    // cannot win: its simulation stops there. Its own error is then formed only where it is
    // left as the result, before a singular candidate.
    std::optional<double> stoppedDeadTime;
    for (int i = 1; i <= count; ++i) {
        if (OnProgress) OnProgress(i, count);
        const double Tt = DeadTimeCandidate(i, count, DeadTimeMin, DeadTimeMax);
        try {
            if (!EstimateUpTo(Tt, largestTime, b, a)) {
                // A singular candidate makes the whole identification fail.
                if (stoppedDeadTime) {
                    SquaredError = ErrorOf(*stoppedDeadTime, largestTime);
                    // The integral vectors as the singular candidate left them.
                    EstimateUpTo(Tt, largestTime, b, a);
                }
                found = false;
                break;
            }
            stoppedDeadTime.reset();
            // Only the winner's model curve is kept, so a candidate's stays internal.
            const long double beaten = found ? static_cast<long double>(best) : HUGE_VALL;
            if (SimulateOutputs(Tt, b, a, beaten)) {
                stoppedDeadTime = Tt;
                SquaredError = FaultError;
            } else {
                SquaredError = FinishComparison();
            }
        } catch (const zx::EMathError&) { SquaredError = FaultError; } catch (const zx::EListError&) {
            SquaredError = FaultError;
        }
        if (SquaredError < best) {
            best = static_cast<double>(SquaredError);
            bestDeadTime = Tt;
            found = true;
        }
    }
    if (!found) return false;

    // Once more with the winner, so that the model curve and the coefficients belong to it.
    if (!EstimateUpTo(bestDeadTime, largestTime, b, a)) return false;
    Simulate(FitTimes.Value(0), bestDeadTime, b, a);
    for (int k = 0; k <= ResultOrder; ++k) {
        Numerator[k] = k <= NumOrder ? b[k] : 0.0L;
        Denominator[k] = k <= DenOrder ? a[k] : 0.0L;
    }
    DeadTime = bestDeadTime;
    return true;
}

long double TIdentification::ErrorOf(double Tt, float largestTime) {
    TVector b{}, a{};
    try {
        if (!EstimateUpTo(Tt, largestTime, b, a)) return FaultError;
        SimulateOutputs(Tt, b, a);
        return FinishComparison();
    } catch (const zx::EMathError&) { return FaultError; } catch (const zx::EListError&) {
        return FaultError;
    }
}

bool TIdentification::Estimate(long double Tt, TVector& b, TVector& a) {
    return EstimateUpTo(Tt, FitTimes.Maximum(), b, a);
}

bool TIdentification::EstimateUpTo(long double Tt, float largestTime, TVector& b, TVector& a) {
    if (!OrdersValid()) return false;
    const int na = DenOrder;
    const int nb = NumOrder;
    const int n = na + nb + 1;
    const int shift = DeadTimeInSamples(Tt, SampleTime);

    const auto times = FitTimes.Samples();
    const auto inputs = FitInputs.Samples();
    const auto outputs = FitOutputs.Samples();
    const long long sampleCount = static_cast<long long>(inputs.size());
    const long long outputCount = static_cast<long long>(outputs.size());
    // Every input sample's time is read, so a shorter time list fails where it ends.
    if (static_cast<long long>(times.size()) < sampleCount) throw zx::EListError(static_cast<int>(times.size()));

    // The used samples, later ones skipped: the input u and the advanced output ỹ, which is
    // 0 where the shift runs past either end of the record.
    const long double lastUsedTime = static_cast<long double>(largestTime) - Tt;
    // A single lies beyond lastUsedTime exactly when it lies beyond the largest single not
    // above it, so the times are compared as singles.
    const float usedUpTo = LargestSingleNotAbove(lastUsedTime);
    // The used samples are the first ones, as on a record whose times rise; on a list that
    // rises throughout (its summary tells, once), where they end is found by bisection.
    const auto isUsed = [usedUpTo](float time) { return !(time > usedUpTo); };
    long long used = 0;
    bool leading = true;
    if (FitTimes.IsAscending()) {
        used = std::partition_point(times.begin(), times.begin() + sampleCount, isUsed) - times.begin();
    } else {
        while (used < sampleCount && isUsed(times[used])) ++used;
        for (long long i = used; i < sampleCount && leading; ++i) leading = !isUsed(times[i]);
    }
    const float* advanced = outputs.data() + shift;
    const float* input = inputs.data();
    if (!leading || shift < 0 || used + shift > outputCount) {
        FSampleColumns.resize(2 * static_cast<std::size_t>(sampleCount));
        float* const shifted = FSampleColumns.data();
        float* const kept = shifted + sampleCount;
        used = 0;
        for (long long i = 0; i < sampleCount; ++i) {
            if (times[i] > usedUpTo) continue;
            const long long from = i + shift;
            shifted[used] = from >= 0 && from < outputCount ? outputs[from] : 0.0f;
            kept[used] = inputs[i];
            ++used;
        }
        advanced = shifted;
        input = kept;
    }

    // Columns of the integrals of order 1 … na of ỹ, then of order 0 … na of u, each over the
    // used samples (trapezoidal rule from a zero sample before the first).
    FIntegralColumns.resize(static_cast<std::size_t>(2 * na + 1) * static_cast<std::size_t>(used));
    const auto column = [&](int index) {
        return FIntegralColumns.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(used);
    };
    const auto outputIntegral = [&](int order) { return column(order - 1); };
    const auto inputIntegral = [&](int order) { return column(na + order); };
    const long double halfStep = SampleTime / 2.0L;
    const long double* inputIntegrals[MaxStateOrder + 1] = {};
    if (FShareInputIntegrals && leading && na >= 1) {
        // The input is the same for every candidate and each integral a running sum: those of
        // the first used samples are the first ones of the integrals over all samples.
        if (FInputIntegralLength != sampleCount) {
            FInputIntegrals.resize(static_cast<std::size_t>(na) * static_cast<std::size_t>(sampleCount));
            long double* order = FInputIntegrals.data();
            zx::IntegrateColumn(inputs.data(), sampleCount, halfStep, order);
            for (int m = 2; m <= na; ++m, order += sampleCount)
                zx::IntegrateColumn(order, sampleCount, halfStep, order + sampleCount);
            // The square of the highest integral's row is its running total at the last used
            // sample.
            FInputSquares.resize(static_cast<std::size_t>(sampleCount));
            zx::RunningSquares(order, sampleCount, FInputSquares.data());
            FInputIntegralLength = sampleCount;
        }
        for (int m = 1; m <= na; ++m)
            inputIntegrals[m] = FInputIntegrals.data() + static_cast<std::size_t>(m - 1) * sampleCount;
        if (na == 1 && nb == 0) return SolveFirstOrder(advanced, input, used, halfStep, inputIntegrals[1], b, a);
        zx::IntegrateColumn(advanced, used, halfStep, outputIntegral(1));
        for (int m = 2; m <= na; ++m) zx::IntegrateColumn(outputIntegral(m - 1), used, halfStep, outputIntegral(m));
    } else {
        if (na >= 1) zx::IntegrateColumns(advanced, input, used, halfStep, outputIntegral(1), inputIntegral(1));
        for (int m = 2; m <= na; ++m)
            zx::IntegrateColumns(outputIntegral(m - 1), inputIntegral(m - 1), used, halfStep, outputIntegral(m),
                                 inputIntegral(m));
        for (int m = 1; m <= na; ++m) inputIntegrals[m] = inputIntegral(m);
    }
    // u itself is a regressor only for a numerator as high as the denominator.
    if (nb == na)
        for (long long i = 0; i < used; ++i) inputIntegral(0)[i] = input[i];

    // The integral vectors as they stand after the last and the last but one used sample.
    const auto at = [used](const auto* values, long long back) -> long double {
        return used > back ? values[used - 1 - back] : 0.0L;
    };
    for (int m = 0; m <= na; ++m) {
        InputIntegrals[Current - m] = m == 0 ? at(input, 0) : at(inputIntegrals[m], 0);
        PrevInputIntegrals[Current - m] = m == 0 ? at(input, 1) : at(inputIntegrals[m], 1);
        OutputIntegrals[Current - m] = m == 0 ? at(advanced, 0) : at(outputIntegral(m), 0);
        PrevOutputIntegrals[Current - m] = m == 0 ? at(advanced, 1) : at(outputIntegral(m), 1);
    }

    // z = (I^na ỹ … I^1 ỹ, −I^na u … −I^(na−nb) u), so that ỹ + θ'·z = 0 per sample, and the
    // normal equations (Σ z·zᵀ)·θ = −Σ z·ỹ.
    zx::TSignedColumn z[2 * MaxStateOrder + 2];
    for (int j = 0; j < na; ++j) z[j + 1] = {outputIntegral(na - j), 1.0L};
    for (int k = 0; k <= nb; ++k) z[na + k + 1] = {na - k == 0 ? inputIntegral(0) : inputIntegrals[na - k], -1.0L};
    zx::TGaussMatrix A;
    zx::TGaussVector rightSide;
    long double sums[2 * MaxStateOrder + 2];
    for (int r = 1; r <= n; ++r) {
        zx::SumRowProducts(z[r], std::span<const zx::TSignedColumn>(z + r + 1, z + n + 1), advanced, -1.0L, used, sums);
        for (int c = r; c <= n; ++c) {
            A(r, c) = sums[c - r];
            A(c, r) = sums[c - r];
        }
        rightSide[r] = sums[n - r + 1];
    }

    return SolveNormalEquations(A, rightSide, n, na, nb, b, a);
}

bool TIdentification::SolveFirstOrder(const float* advanced, const float* input, long long used, long double halfStep,
                                      const long double* inputIntegral, TVector& b, TVector& a) {
    // As the general case forms them, the integral of the output kept in a register.
    const auto at = [used](const auto* values, long long back) -> long double {
        return used > back ? values[used - 1 - back] : 0.0L;
    };
    long double row[4];
    long double lastIntegral = 0.0L, previousIntegral = 0.0L;
    zx::SumIntegratedRows(advanced, inputIntegral, used, halfStep, row, lastIntegral, previousIntegral);
    InputIntegrals[Current] = at(input, 0);
    PrevInputIntegrals[Current] = at(input, 1);
    OutputIntegrals[Current] = at(advanced, 0);
    PrevOutputIntegrals[Current] = at(advanced, 1);
    InputIntegrals[Current - 1] = at(inputIntegral, 0);
    PrevInputIntegrals[Current - 1] = at(inputIntegral, 1);
    OutputIntegrals[Current - 1] = lastIntegral;
    PrevOutputIntegrals[Current - 1] = previousIntegral;
    // The input integral's row: its square from the shared running totals.
    const long double inputRow[2] = {used > 0 ? FInputSquares[static_cast<std::size_t>(used - 1)] : 0.0L, row[3]};
    zx::TSquareMatrix<2> A;
    std::array<long double, 3> rightSide{};
    A(1, 1) = row[0];
    A(1, 2) = row[1];
    A(2, 1) = row[1];
    A(2, 2) = inputRow[0];
    rightSide[1] = row[2];
    rightSide[2] = inputRow[1];
    return SolveNormalEquations(A, rightSide, 2, 1, 0, b, a);
}

namespace {

// The discrete model of one simulation.
struct TDiscreteModel {
    zx::TMatrix Phi;
    TVector h;
    TVector c;
    long double FeedThrough;
    int n;
};

// Simulation steps with the inputs u[0 … steps − 1], the output of input k written to
// outputs[k] and compared with measured[k] where that exists, until an output exceeds the
// divergence limit. Returns the number of outputs written. The squared errors are added
// as each output is formed, index by index, which lets the two running totals overlap.
// Dimension N > 0 is fixed at compile time so that the state stays in registers; 0 takes
// the model's n.
// A sum that reaches beaten ends the steps early; exceeded tells.
template <int N>
int SimulateSteps(const TDiscreteModel& model, const float* inputs, int steps, long double limit, const float* measured,
                  int measuredCount, float* outputs, long double& errorSum, long double beaten, bool& exceeded) {
    long double sum = errorSum;
    TVector x{};
    int k = 0;
    exceeded = sum >= beaten;
    for (; k < steps && !exceeded; ++k) {
        long double y = 0.0L;
        zx::SimulationStepOf<N>(model.Phi, model.h, model.c, model.FeedThrough, model.n, inputs[k], x, y);
        if (!(std::fabs(y) <= limit)) {
            zx::Checked(y); // NaN and infinity are faults, a finite excess is divergence
            break;
        }
        const float output = static_cast<float>(y);
        outputs[k] = output;
        if (k < measuredCount) {
            const long double error = static_cast<long double>(measured[k]) - output;
            sum += error * error;
            exceeded = sum >= beaten;
        }
    }
    errorSum = sum;
    return k;
}

} // namespace

bool TIdentification::SimulateOutputs(long double Tt, const TVector& b, const TVector& a, long double beaten) {
    TDiscreteModel model;
    model.n = DenOrder;
    const auto formModel = [&] {
        zx::TMatrix A;
        TVector bv;
        zx::TransferToStateSpace(b, NumOrder, a, model.n, A, bv, model.c, model.FeedThrough);
        zx::TMatrix Gamma;
        zx::DiscretizeInput(A, model.n, SampleTime, SimulationTolerance, SimulationTermLimit, bv, model.Phi, Gamma,
                            model.h);
    };
    // A simulation that cannot stop early forms its model first, as it always has, so that a
    // fault of the model comes before one of the dead time.
    const bool mayStop = beaten < HUGE_VALL;
    if (!mayStop) formModel();
    const auto inputs = FitInputs.Samples();
    const auto measured = FitOutputs.Samples();
    const long long sampleCount = static_cast<long long>(inputs.size());
    const long long measuredCount = static_cast<long long>(measured.size());
    // A candidate's estimate has evaluated it already, so that it does not raise here.
    FShift = DeadTimeInSamples(Tt, SampleTime);
    // Steps f = shift … count − 1 use the inputs f − shift. The curve starts with 0 at t0 and
    // the dead time's zeros; a negative dead time runs out of inputs after count steps.
    const long long first = 1 + (FShift > 0 ? static_cast<long long>(FShift) : 0);
    const long long steps = FShift >= 0 ? std::max(0LL, sampleCount - FShift) : sampleCount;
    FErrorSum = 0.0L;
    for (long long i = 0; i < std::min(first, measuredCount); ++i) {
        const long double error = measured[static_cast<std::size_t>(i)];
        FErrorSum += error * error;
    }
    // The error of the dead time's zeros alone can reach the best one's: then no model
    // needs forming, as its faults too would only lose.
    if (mayStop) {
        if (FErrorSum >= beaten) return true;
        formModel();
    }
    FOutputs.assign(static_cast<std::size_t>(first + steps), 0.0f);
    const int stepCount = static_cast<int>(steps);
    const int compared = static_cast<int>(std::max(0LL, measuredCount - first));
    const float* measuredFrom = measured.data() + std::min(first, measuredCount);
    float* outputs = FOutputs.data() + first;
    // The first-order model of the PT1-Tt command runs with its dimension fixed.
    bool exceeded = false;
    const int written = model.n == 1 ? SimulateSteps<1>(model, inputs.data(), stepCount, DivergenceLimit, measuredFrom,
                                                        compared, outputs, FErrorSum, beaten, exceeded)
                                     : SimulateSteps<0>(model, inputs.data(), stepCount, DivergenceLimit, measuredFrom,
                                                        compared, outputs, FErrorSum, beaten, exceeded);
    FOutputs.resize(static_cast<std::size_t>(first + written));
    FReadPastInputs = FShift < 0 && written == stepCount;
    return exceeded;
}

long double TIdentification::FinishComparison() const {
    if (FReadPastInputs) throw zx::EListError(FitInputs.Count());
    // A simulation that diverged ends before the record does.
    if (FOutputs.size() < static_cast<std::size_t>(FitOutputs.Count()))
        throw zx::EListError(static_cast<int>(FOutputs.size()));
    return zx::Checked(FErrorSum);
}

void TIdentification::Simulate(long double t0, long double Tt, const TVector& b, const TVector& a) {
    ModelTimes.Clear();
    ModelOutputs.Clear();
    SimulateOutputs(Tt, b, a);
    const int count = static_cast<int>(FOutputs.size());
    ModelTimes.Reserve(count);
    ModelOutputs.Reserve(count);
    // Sample i > 0 lies at t0 + i·SampleTime, moved back by a negative dead time.
    const long long back = FShift < 0 ? FShift : 0;
    ModelTimes.Add(static_cast<float>(t0));
    for (long long i = 1; i < count; ++i) ModelTimes.Add(static_cast<float>(t0 + (i + back) * SampleTime));
    for (float y : FOutputs) ModelOutputs.Add(y);
    SquaredError = FinishComparison();
}

} // namespace loopsmith
