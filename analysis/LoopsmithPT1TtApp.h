// TIdentification: fits a transfer function with dead time to a sampled response by least
// squares on repeatedly integrated signals, choosing the dead time from a grid of candidates
// by the squared error of an exact discrete simulation of each estimated model.
#pragma once

#include "analysis/kernel/ZXMatrix.h"
#include "signals/ZXList.h"

#include <cmath>
#include <functional>
#include <vector>

namespace loopsmith {

// Model G(s) = (b0 + … + b_nb·s^nb)/(a0 + … + s^na)·e^(−Tt·s), nb ≤ na ≤ 20.
class TIdentification {
public:
    // Squared error of a candidate whose estimate or simulation faulted.
    static constexpr long double FaultError = 1.7e38L;
    // A simulated output beyond this ends the simulation as divergent.
    static constexpr long double DivergenceLimit = 1.0e15L;
    // Coefficients 0 … ResultOrder of the best model are kept in Numerator and Denominator.
    static constexpr int ResultOrder = 5;

    // The defaults below; Numerator and Denominator (1, 0, …), DeadTime 0.
    TIdentification();

    // Empties the five lists; Numerator and Denominator (1, 0, …), DeadTime and SquaredError 0.
    void Reset();

    // The whole fit over DeadTimeSteps candidates from DeadTimeMin to DeadTimeMax, on the
    // data lists and orders filled in by the caller. True with Numerator, Denominator,
    // DeadTime and the model curve of the best candidate; false when the data are missing,
    // the settings are outside the model's limits (orders, fewer than two candidates), any
    // candidate's normal equations are singular, or every candidate faulted or diverged.
    // With fewer than two time samples SampleTime cannot be formed and EListError is raised.
    bool Identify();

    // Least squares of the integrated differential equation for the dead time Tt (uses
    // SampleTime). On success b(0 … NumOrder) and a(0 … DenOrder) hold the model with
    // a(DenOrder) = 1; false, with b and a untouched, for singular normal equations.
    bool Estimate(long double Tt, zx::TVector& b, zx::TVector& a);

    // Simulates the model from t0 on with the inputs of FitInputs into ModelTimes and
    // ModelOutputs, then SquaredError against FitOutputs. A simulation that diverges ends
    // early, and the comparison then raises EListError for the first missing sample.
    void Simulate(long double t0, long double Tt, const zx::TVector& b, const zx::TVector& a);

    long double SampleTime = 0.0L;
    // Element 20 the current sample, element 20 − k its k-fold integral.
    zx::TVector InputIntegrals{};
    zx::TVector OutputIntegrals{};
    zx::TVector PrevInputIntegrals{};
    zx::TVector PrevOutputIntegrals{};
    zx::TSingleList FitTimes;
    zx::TSingleList FitInputs;
    zx::TSingleList FitOutputs;
    zx::TSingleList ModelTimes;
    zx::TSingleList ModelOutputs;
    int NumOrder = 1;
    int DenOrder = 2;
    int DeadTimeSteps = 8;
    long double DeadTimeMin = 0.0L;
    long double DeadTimeMax = 2.1L;
    long double SquaredError = 0.0L;
    zx::TVector Numerator{};
    zx::TVector Denominator{};
    long double DeadTime = 0.0L;
    // Called with i and DeadTimeSteps before candidate i (1 … DeadTimeSteps) is tried.
    std::function<void(int i, int count)> OnProgress;

private:
    bool OrdersValid() const;
    // Estimate with the largest time of FitTimes given, which Identify reads only once.
    bool EstimateUpTo(long double Tt, float largestTime, zx::TVector& b, zx::TVector& a);
    // EstimateUpTo's normal equations of the PT1-Tt model (numerator order 0, denominator 1)
    // on the used samples, from the input's shared integral, then solved; sets the integral
    // vectors.
    bool SolveFirstOrder(const float* advanced, const float* input, long long used, long double halfStep,
                         const long double* inputIntegral, zx::TVector& b, zx::TVector& a);

    // The model curve's outputs into FOutputs, and FErrorSum, the sum of
    // (FitOutputs[i] − FOutputs[i])² over the indices both have. True, with the curve and
    // the sum ended early, once the sum has reached beaten.
    bool SimulateOutputs(long double Tt, const zx::TVector& b, const zx::TVector& a, long double beaten = HUGE_VALL);
    // A candidate's squared error as Identify forms it, FaultError where it faults.
    long double ErrorOf(double Tt, float largestTime);
    // The squared error of the last SimulateOutputs, or EListError where the simulation read
    // past its inputs or its curve ended before FitOutputs.
    long double FinishComparison() const;

    // Work columns of the last Estimate and Simulate, kept to spare allocations per candidate.
    std::vector<float> FSampleColumns;
    std::vector<long double> FIntegralColumns;
    // While Identify runs: the integrals of order 1 … DenOrder of all FitInputs, one column
    // of FInputIntegralLength each, once the first candidate built them (−1 before).
    bool FShareInputIntegrals = false;
    std::vector<long double> FInputIntegrals;
    // The running totals of the squares of the highest of them.
    std::vector<long double> FInputSquares;
    long long FInputIntegralLength = -1;
    std::vector<float> FOutputs;
    long double FErrorSum = 0.0L;
    int FShift = 0;
    bool FReadPastInputs = false;
};

// Candidate i (1 … count) of the equidistant dead-time grid from min to max, count ≥ 2,
// rounded to double as the candidates are handed on.
double DeadTimeCandidate(int i, int count, long double min, long double max);

// The largest single that is not above value (NaN for NaN): a single lies above value
// exactly when it lies above this one.
float LargestSingleNotAbove(long double value);

// Tt/sampleTime rounded to the nearest integer, halves to even: the dead time in samples.
// A quotient that faults or does not fit an integer raises the processor's fault.
int DeadTimeInSamples(long double Tt, long double sampleTime);

} // namespace loopsmith
