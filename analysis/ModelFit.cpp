// How the fits find the global optimum
// -------------------------------------
// Every model is linear in its gain and nonlinear in its dead time and time constants. The
// dead time Tt is the parameter with local minima (the cost has a kink at every sample time
// and, on noisy records, shallow valleys far from the truth), so it is bracketed first and
// the rest is solved by local least squares from inside each bracket:
//
//  1. Bracketing. The dead time is scanned at every sample time of the record (of its bin
//     means on a long record, below). For a fixed Tt the model's differential equation,
//     integrated once (PT1-Tt, I-T1-Tt) or twice (PT2-Tt) from Tt on, is linear in all the
//     other parameters:
//         PT1-Tt   T1·y + ∫y = K·U0·s                       s = t − Tt
//         PT2-Tt   T1·T2·y + (T1 + T2)·∫y + ∬y = K·U0·s²/2
//         I-T1-Tt  T1·y + ∫y = KIS·U0·s²/2
//     so each candidate is one small linear least-squares problem whose sums come from suffix
//     sums in O(1); the whole scan costs O(N). Its local minima are the brackets. For I-Tt the
//     scan is already exact: between two samples the profiled cost is smooth with a single
//     stationary point (the zero crossing of the straight line through the later samples),
//     so the global optimum is found directly.
//  2. Refinement. From the best brackets (and, for PT2-Tt and I-T1-Tt, from the optimum of the
//     model they contain, PT1-Tt and I-Tt, so that the richer model never fits worse),
//     Levenberg–Marquardt on the output error moves all parameters at once, Tt continuously;
//     the model response is exact at every sample time, so uneven sampling is exact. The
//     lowest sum of squares wins; where the response bends sharply at the dead time, the best
//     is restarted one sampling step to either side, off the kink it may rest on.
//  3. Long records (more than 2·CompressedPoints samples) are bracketed and refined on the means
//     of bins of consecutive samples (CompressedPoints of them, up to MostCompressedPoints for
//     the longest records, and finer where the response moves fast), then refined once more
//     on every sample: one pass with the Jacobian at the optimum of the bins, and, unless that
//     shows it to be the optimum already, one without it at the step it gives. The reported
//     sum of squares and fit are those of every sample. A richer model that still fits no
//     better than the one it contains then takes that one's optimum exactly (T2 = 0, T1 = 0).
//
// A pass (Accumulate) sums the squared residuals, JᵀJ and Jᵀr over the samples after the dead
// time, four neighbours at a time where the processor has AVX2, else two, each lane taking
// every fourth (or second) sample; the samples before the dead time only add y². e^(−s/T) is
// carried from one sample of a lane to its next by a multiplication where the spacing is close
// to the typical one (exactly: the factor for the deviation comes from its series), and
// computed afresh elsewhere and every 256 samples; where a difference would lose digits
// (1 − e^(−s/T) for s ≪ T, nearly equal lags) its series is taken instead.
//
// Single-sample glitches are found before any fit, the same for every model so that their
// information criteria compare the same samples: a sample whose distance from the median of
// itself and its two neighbours exceeds GlitchSigmas robust standard deviations of that
// distance (or of the output's quantisation step, whichever is larger) is left out.
#include "analysis/ModelFit.h"

// The four-lane code (ModelFitLanes.h) is only ever inlined into AccumulateWide, which has
// AVX2, so the calling convention of a four-lane value without AVX never comes to be used.
// GCC and clang both warn of it, and both take this pragma.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "analysis/ModelFitLanes.h"
#include "common/ZXFormat.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace loopsmith {

std::string_view FitModelName(TFitModelKind kind) {
    switch (kind) {
        case TFitModelKind::PT1Tt: return "PT1-Tt";
        case TFitModelKind::PT2Tt: return "PT2-Tt";
        case TFitModelKind::ITt: return "I-Tt";
        case TFitModelKind::IT1Tt: return "I-T1-Tt";
    }
    return "";
}

std::string_view FitModelKey(TFitModelKind kind) {
    switch (kind) {
        case TFitModelKind::PT1Tt: return "pt1tt";
        case TFitModelKind::PT2Tt: return "pt2tt";
        case TFitModelKind::ITt: return "itt";
        case TFitModelKind::IT1Tt: return "it1tt";
    }
    return "";
}

double TModelFit::Response(double recordTime) const {
    return ModelStepResponse(Kind, Parameters, StepHeight, recordTime - StartTime);
}

namespace {

using fitlanes::Abs;
using fitlanes::Any;
using fitlanes::Decay;
using fitlanes::DecayMinusOne;
using fitlanes::RelativeDecaySmall;
using fitlanes::Select;
using fitlanes::Splat;
using fitlanes::Sum;
using fitlanes::TLane2;
using fitlanes::TLane4;
using fitlanes::Width;

constexpr std::size_t CompressedPoints = 512;
constexpr std::size_t MostCompressedPoints = 4096;
// Steps of the refinement on every sample of a long record, each a pass over it.
constexpr int FullRecordIterations = 1;
// Where Levenberg–Marquardt stops on the scanned points: a step that gains less than this share
// of the noise variance.
constexpr double ScanStopShare = 1e-6;
constexpr double GlitchSigmas = 5.0;
constexpr int LevenbergIterations = 60;
constexpr int BracketsPerModel = 3;
constexpr std::size_t ScanCandidates = 1024;
// A contained model's optimum as a start of the richer model on the scanned points only while the
// richer one's other starts fit at least 1/FloorLeftOut as well as it.
constexpr double FloorLeftOut = 4.0;

// Parameters inside the fit: p[0] the amplitude A = gain·U0, p[1] Tt, p[2] T1, p[3] T2.
using TParams = std::array<double, 4>;

// values[i], values[i + stride], … in the lanes, built in registers.
template <class V, class T>
[[gnu::always_inline]] inline V Gather(const T* values, std::size_t i, std::size_t stride) {
    auto at = [&](std::size_t l) { return static_cast<double>(values[i + l * stride]); };
    if constexpr (Width<V> == 2)
        return V{at(0), at(1)};
    else
        return V{at(0), at(1), at(2), at(3)};
}

// The samples a fit runs over: the record's own (unit weights), or bin means weighted by the
// number of samples they stand for. tau counts from the record's first time. Load gives the
// samples i, i + stride, … side by side, one in each lane.
struct TRecordSamples {
    std::span<const float> Time, Output;
    double Start = 0.0;
    std::size_t size() const { return Time.size(); }
    double tau(std::size_t i) const { return static_cast<double>(Time[i]) - Start; }
    double y(std::size_t i) const { return Output[i]; }
    static double w(std::size_t) { return 1.0; }
    double samples() const { return static_cast<double>(size()); }
    double step() const { return Step; }
    double Step = 0.0; // the typical distance of two samples
    template <class V>
    [[gnu::always_inline]] void Load(std::size_t i, std::size_t stride, V& tau, V& y, V& w) const {
        tau = Gather<V>(Time.data(), i, stride) - Start;
        y = Gather<V>(Output.data(), i, stride);
        w = Splat<V>(1.0);
    }
};

struct TWeightedPoints {
    std::vector<double> Tau, Y, W;
    std::size_t size() const { return Tau.size(); }
    double tau(std::size_t i) const { return Tau[i]; }
    double y(std::size_t i) const { return Y[i]; }
    double w(std::size_t i) const { return W[i]; }
    double samples() const { return Samples; }
    double step() const { return Step; }
    double Samples = 0.0; // Σ W
    double Step = 0.0;    // the typical distance of two points
    template <class V>
    [[gnu::always_inline]] void Load(std::size_t i, std::size_t stride, V& tau, V& y, V& w) const {
        tau = Gather<V>(Tau.data(), i, stride);
        y = Gather<V>(Y.data(), i, stride);
        w = Gather<V>(W.data(), i, stride);
    }
};

// The four models' output and its derivatives by the parameters at s = t − Tt > 0, for as many
// samples at a time as the lanes of V hold, given e[i] = e^(−s/T_i) for the lags of Lags(p)
// (Accumulate supplies them). Prepare takes every division out of the per-sample work.
struct TPT1Tt {
    static constexpr int P = 3;
    static bool Kinked(const TParams&, double) { return true; }
    static constexpr int Decays = 1;
    static std::array<double, 2> Lags(const TParams& p) { return {p[2], 0.0}; }
    struct TConstants {
        double A, InvT, AOverT, AOverT2;
    };
    static TConstants Prepare(const TParams& p) { return {p[0], 1.0 / p[2], p[0] / p[2], p[0] / (p[2] * p[2])}; }
    template <class V>
    [[gnu::always_inline]] static V Lanes(const TConstants& c, V s, const V* e, V* d) {
        // 1 − e loses digits for s ≪ T1 (all of the record when the lag stands in for an
        // integrator): the series there.
        const V g = -DecayMinusOne(s * c.InvT, e[0]);
        d[0] = g;
        d[1] = -c.AOverT * e[0];
        d[2] = -c.AOverT2 * e[0] * s;
        return c.A * g;
    }
};

struct TPT2Tt {
    static constexpr int P = 4;
    static bool Kinked(const TParams& p, double shortLag) { return std::min(p[2], p[3]) < shortLag; }
    static constexpr int Decays = 2;
    static std::array<double, 2> Lags(const TParams& p) { return {p[2], p[3]}; }
    struct TConstants {
        bool Close;       // lags within a thousandth: the double lag's exact form
        bool FirstLonger; // T1 ≥ T2
        double A, T1OverDiff, T2OverDiff, InvDiff, AInvT1Diff, AInvT2Diff, Mean, InvMean2, InvMean3;
        double RateLonger, RateGap; // 1/max(T1, T2) and 1/min(T1, T2) − 1/max(T1, T2)
    };
    static TConstants Prepare(const TParams& p) {
        const double t1 = p[2], t2 = p[3], diff = t1 - t2;
        TConstants c{};
        c.A = p[0];
        c.FirstLonger = t1 >= t2;
        c.RateLonger = 1.0 / std::max(t1, t2);
        c.RateGap = 1.0 / std::min(t1, t2) - c.RateLonger;
        c.Close = !(std::abs(diff) > 1e-3 * std::max(t1, t2));
        if (!c.Close) {
            c.InvDiff = 1.0 / diff;
            c.T1OverDiff = t1 / diff;
            c.T2OverDiff = t2 / diff;
            c.AInvT1Diff = p[0] / (t1 * diff);
            c.AInvT2Diff = p[0] / (t2 * diff);
        }
        c.Mean = 0.5 * (t1 + t2);
        c.InvMean2 = 1.0 / (c.Mean * c.Mean);
        c.InvMean3 = c.InvMean2 / c.Mean;
        return c;
    }
    template <class V>
    [[gnu::always_inline]] static V Lanes(const TConstants& c, V s, const V* e, V* d) {
        if (c.Close) return CloseLanes(c, s, e, d);
        const V e1 = e[0], e2 = e[1];
        const V g = 1.0 - (c.T1OverDiff * e1 - c.T2OverDiff * e2);
        const V ah = c.A * ((e1 - e2) * c.InvDiff); // the impulse response times A
        d[0] = g;
        d[1] = -ah;
        d[2] = -c.AInvT1Diff * e1 * s + c.T2OverDiff * ah;
        d[3] = c.AInvT2Diff * e2 * s - c.T1OverDiff * ah;
        return c.A * g;
    }
    // Nearly equal lags: the response in the exact form of DoubleLagStep, the derivatives of the
    // double lag.
    template <class V>
    [[gnu::always_inline]] static V CloseLanes(const TConstants& c, V s, const V* e, V* d) {
        const V longer = c.FirstLonger ? e[0] : e[1], shorter = c.FirstLonger ? e[1] : e[0];
        // (1 − e^(−gap))/gap from the quotient of the decays, or near 0 from its series.
        const V gap = s * c.RateGap, one = Splat<V>(1.0);
        const auto near = gap < Splat<V>(0.1);
        const V quotient = Select<V>(longer > Splat<V>(0.0), shorter / Select<V>(near, one, longer), Splat<V>(0.0));
        V relative = (one - quotient) / Select<V>(near, one, gap);
        if (Any(near)) relative = Select<V>(near, RelativeDecaySmall(Select<V>(near, gap, Splat<V>(0.1))), relative);
        const V g = 1.0 - longer * (1.0 + s * c.RateLonger * relative);
        V mean; // e^(−s/mean) to first order in the difference
        for (int l = 0; l < Width<V>; ++l) mean[l] = std::sqrt(e[0][l] * e[1][l]);
        d[0] = g;
        d[1] = -c.A * s * mean * c.InvMean2;
        d[2] = d[3] = -0.5 * c.A * s * s * mean * c.InvMean3;
        return c.A * g;
    }
};

struct TITt {
    static constexpr int P = 2;
    static bool Kinked(const TParams&, double) { return true; }
    static constexpr int Decays = 0;
    static std::array<double, 2> Lags(const TParams&) { return {0.0, 0.0}; }
    struct TConstants {
        double A;
    };
    static TConstants Prepare(const TParams& p) { return {p[0]}; }
    template <class V>
    [[gnu::always_inline]] static V Lanes(const TConstants& c, V s, const V*, V* d) {
        d[0] = s;
        d[1] = Splat<V>(-c.A);
        return c.A * s;
    }
};

struct TIT1Tt {
    static constexpr int P = 3;
    static bool Kinked(const TParams& p, double shortLag) { return p[2] < shortLag; }
    static constexpr int Decays = 1;
    static std::array<double, 2> Lags(const TParams& p) { return {p[2], 0.0}; }
    struct TConstants {
        double A, T, InvT;
    };
    static TConstants Prepare(const TParams& p) { return {p[0], p[2], 1.0 / p[2]}; }
    template <class V>
    [[gnu::always_inline]] static V Lanes(const TConstants& c, V s, const V* e, V* d) {
        const V u = s * c.InvT;
        // e − 1 loses digits for s ≪ T1, where the response is s²/(2·T1): its series there.
        const V em1 = DecayMinusOne(u, e[0]);
        const V g = s + c.T * em1;
        d[0] = g;
        d[1] = c.A * em1;
        d[2] = c.A * (em1 + u * (em1 + 1.0));
        return c.A * g;
    }
};

template <int P>
using TMatrix = Eigen::Matrix<double, P, P>;
template <int P>
using TVectorP = Eigen::Matrix<double, P, 1>;

// e^(−x) for |x| ≤ DecayStepLimit from its Taylor series to x^7, whose remainder is below
// 3e−21, and for |x| ≤ SmallDecayStepLimit to x^3 (remainder below 5e−18), which is cheaper.
inline constexpr double DecayStepLimit = 1e-2;
inline constexpr double SmallDecayStepLimit = 1e-4;
template <class T>
[[gnu::always_inline]] inline T DecayOfStep(T x) {
    return 1.0 - x * (1.0 - x * (0.5 - x * (1.0 / 6.0 -
                                            x * (1.0 / 24.0 - x * (1.0 / 120.0 - x * (1.0 / 720.0 - x / 5040.0))))));
}
template <class T>
[[gnu::always_inline]] inline T DecayOfSmallStep(T x) {
    return 1.0 - x * (1.0 - x * (0.5 - x * (1.0 / 6.0)));
}

// e^(−s/T) along increasing s, for several neighbouring samples at a time, each lane taking
// every Width<V>-th sample (step is then Width<V> typical distances). Between two samples whose distance differs from the typical step h by δ it is the
// last value times e^(−h/T) (computed once) times e^(−δ/T) (a short series, δ/T being small on
// an even grid, also on one with jittered times, and on the bin means of one); where any lane's
// distance is off that, and every 256 samples so that rounding cannot build up, all lanes are
// computed afresh. The exponential is the cost of every pass, and this takes it out of almost
// every sample. Past 1e−200 nothing the sums can tell, and slow subnormal numbers lie ahead, so
// a value below it is 0; that is checked where a value is computed afresh, and in the chain
// only where 256 steps could take a value from there below the normal numbers, which keeps the
// chain one multiplication long. Once every lane is 0 it stays so, the times not falling.
template <class V>
class TLaneDecay {
public:
    TLaneDecay(double lag, double step)
        : FRate(1.0 / lag), FStepFactor(DecayFactor(step / lag)), FStep(step), FSteep(step / lag > 0.25) {}
    [[gnu::always_inline]] V At(V s) {
        if (FZero) return FValue;
        const V x = (s - FLast - FStep) * FRate;
        FLast = s;
        const V size = Abs(x);
        if (FSince < 256 && !Any(size >= Splat<V>(SmallDecayStepLimit))) {
            FValue *= FStepFactor * DecayOfSmallStep(x);
            ++FSince;
            if (FSteep) FValue = Select<V>(FValue < Splat<V>(1e-200), Splat<V>(0.0), FValue);
        } else if (FSince < 256 && !Any(size >= Splat<V>(DecayStepLimit))) {
            FValue *= FStepFactor * DecayOfStep(x);
            ++FSince;
            if (FSteep) FValue = Select<V>(FValue < Splat<V>(1e-200), Splat<V>(0.0), FValue);
        } else {
            FValue = Decay(s * FRate);
            FValue = Select<V>(FValue < Splat<V>(1e-200), Splat<V>(0.0), FValue);
            FZero = !Any(FValue != Splat<V>(0.0));
            FSince = 0;
        }
        return FValue;
    }

private:
    double FRate, FStepFactor, FStep;
    V FLast = Splat<V>(-1e300), FValue = Splat<V>(0.0);
    int FSince = 1 << 20; // the first value is computed afresh
    bool FSteep, FZero = false;
};

// One pass over the samples after the dead time, Width<V> at a time (M::Lanes), with or without
// the Jacobian's sums; the samples before it are 0 in the model and add w·y² each. The few
// left over at the end go one at a time through the lanes of a pair.
template <class M, bool Jacobian, class V, class D>
[[gnu::always_inline]] inline double AccumulateLanes(const D& data, const TParams& p,
                                                     const typename M::TConstants& constants, double (&a)[M::P][M::P],
                                                     double (&g)[M::P]) {
    constexpr int P = M::P;
    constexpr int W = Width<V>;
    const std::size_t n = data.size();
    // The first sample after the dead time: the times do not fall.
    std::size_t first = 0, past = n;
    while (first < past) {
        const std::size_t mid = first + (past - first) / 2;
        if (data.tau(mid) - p[1] > 0.0)
            past = mid;
        else
            first = mid + 1;
    }
    double sse = 0.0;
    for (std::size_t i = 0; i < first; ++i) sse += data.w(i) * data.y(i) * data.y(i);
    const std::size_t part = (n - first) / W;
    const std::array<double, 2> lags = M::Lags(p);
    const double step = data.step();
    TLaneDecay<V> decays[2] = {TLaneDecay<V>(lags[0] > 0.0 ? lags[0] : 1.0, W * step),
                               TLaneDecay<V>(lags[1] > 0.0 ? lags[1] : 1.0, W * step)};
    V laneSse = Splat<V>(0.0);
    V laneA[P][P] = {};
    V laneG[P] = {};
    V e[2] = {Splat<V>(0.0), Splat<V>(0.0)};
    V d[P];
    for (std::size_t k = 0; k < part; ++k) {
        V tau, y, w;
        data.Load(first + W * k, 1, tau, y, w);
        const V s = tau - p[1];
        for (int m = 0; m < M::Decays; ++m) e[m] = decays[m].At(s);
        const V r = y - M::Lanes(constants, s, e, d);
        laneSse += w * r * r;
        if constexpr (Jacobian) {
#pragma GCC unroll 4
            for (int j = 0; j < P; ++j) {
                const V wd = w * d[j];
                laneG[j] += wd * r;
#pragma GCC unroll 4
                for (int l = 0; l <= j; ++l) laneA[j][l] += wd * d[l];
            }
        }
    }
    sse += Sum(laneSse);
    for (int j = 0; j < P; ++j) {
        g[j] = Sum(laneG[j]);
        for (int l = 0; l <= j; ++l) a[j][l] = Sum(laneA[j][l]);
    }
    for (std::size_t i = first + W * part; i < n; ++i) {
        TLane2 tau, y, w, single[2], derivatives[P];
        data.Load(i, 0, tau, y, w);
        const TLane2 s = tau - p[1];
        for (int m = 0; m < M::Decays; ++m) single[m] = Splat<TLane2>(DecayFactor(s[0] / lags[m]));
        const double r = y[0] - M::Lanes(constants, s, single, derivatives)[0];
        sse += w[0] * r * r;
        if constexpr (Jacobian) {
            for (int j = 0; j < P; ++j) {
                g[j] += w[0] * derivatives[j][0] * r;
                for (int l = 0; l <= j; ++l) a[j][l] += w[0] * derivatives[j][0] * derivatives[l][0];
            }
        }
    }
    return sse;
}

#if defined(__x86_64__) || defined(__i386__)
// The same pass four lanes wide, for processors with AVX2.
template <class M, bool Jacobian, class D>
[[gnu::target("avx2"), gnu::flatten]] double AccumulateWide(const D& data, const TParams& p,
                                                            const typename M::TConstants& constants,
                                                            double (&a)[M::P][M::P], double (&g)[M::P]) {
    return AccumulateLanes<M, Jacobian, TLane4>(data, p, constants, a, g);
}
#endif

template <class M, bool Jacobian, class D>
double AccumulateDispatched(const D& data, const TParams& p, const typename M::TConstants& constants,
                            double (&a)[M::P][M::P], double (&g)[M::P]) {
#if defined(__x86_64__) || defined(__i386__)
    if (ModelFitLanes() == 4) return AccumulateWide<M, Jacobian>(data, p, constants, a, g);
#endif
    return AccumulateLanes<M, Jacobian, TLane2>(data, p, constants, a, g);
}

// One pass: the weighted sum of squares, and with normal != nullptr also JᵀJ and Jᵀr.
template <class M, class D>
double Accumulate(const D& data, const TParams& p, TMatrix<M::P>* normal, TVectorP<M::P>* gradient) {
    constexpr int P = M::P;
    double a[P][P] = {};
    double g[P] = {};
    const typename M::TConstants constants = M::Prepare(p);
    if (!normal) return AccumulateDispatched<M, false>(data, p, constants, a, g);
    const double sse = AccumulateDispatched<M, true>(data, p, constants, a, g);
    for (int j = 0; j < P; ++j) {
        (*gradient)(j) = g[j];
        for (int k = 0; k <= j; ++k) (*normal)(j, k) = (*normal)(k, j) = a[j][k];
    }
    return sse;
}

struct TBounds {
    TParams Low, High;
};

template <int P>
struct TLocalFit {
    TParams Params{};
    double Sse = std::numeric_limits<double>::infinity();
    TMatrix<P> Normal = TMatrix<P>::Zero();
};

// Levenberg–Marquardt with Marquardt's scaling, steps clipped to the bounds; a step is kept
// only when it lowers the sum of squares, so the result is never worse than the start.
// With finalJacobian false the last step's trial is evaluated without the Jacobian (a pass
// about half as costly), and an accepted last step keeps the one from before it: where a single
// step is left, it moves the parameters by a few of their standard deviations, which leaves
// their uncertainties as they were.
template <class M, class D>
TLocalFit<M::P> Refine(const D& data, TParams p, const TBounds& bounds, int iterations, double stopShare = 1e-6,
                       bool finalJacobian = true) {
    constexpr int P = M::P;
    TLocalFit<P> fit;
    TMatrix<P> normal;
    TVectorP<P> gradient;
    double sse = Accumulate<M>(data, p, &normal, &gradient);
    double lambda = 1e-3;
    for (int it = 0; it < iterations && std::isfinite(sse); ++it) {
        // Parameters on a bound that the step would push beyond are held there, and the step
        // is solved again for the others (a clipped joint step would mislead the rest).
        std::array<bool, P> held{};
        TVectorP<P> step = TVectorP<P>::Zero();
        const double floor = 1e-12 * std::max(normal.diagonal().maxCoeff(), 1e-300);
        for (int attempt = 0; attempt <= P; ++attempt) {
            TMatrix<P> damped = normal;
            TVectorP<P> rhs = gradient;
            for (int j = 0; j < P; ++j) {
                damped(j, j) += lambda * std::max(normal(j, j), floor);
                if (held[j]) {
                    damped.row(j).setZero();
                    damped.col(j).setZero();
                    damped(j, j) = 1.0;
                    rhs(j) = 0.0;
                }
            }
            step = damped.ldlt().solve(rhs);
            bool again = false;
            for (int j = 0; j < P; ++j) {
                if (held[j]) continue;
                if ((p[j] <= bounds.Low[j] && step(j) < 0.0) || (p[j] >= bounds.High[j] && step(j) > 0.0)) {
                    held[j] = true;
                    again = true;
                }
            }
            if (!again) break;
        }
        // A step whose predicted gain is stopShare of the noise variance moves the parameters
        // by √stopShare of their standard deviations, which nothing downstream can show.
        const double predicted = 2.0 * step.dot(gradient) - step.dot(normal * step);
        const double count = data.samples();
        if (count > P && predicted < stopShare * sse / (count - P)) break;
        TParams trial = p;
        bool moved = false;
        for (int j = 0; j < P; ++j) {
            const double v = std::clamp(p[j] + step(j), bounds.Low[j], bounds.High[j]);
            moved = moved || v != p[j];
            trial[j] = std::isfinite(v) ? v : p[j];
        }
        if (!moved) break;
        TMatrix<P> trialNormal;
        TVectorP<P> trialGradient;
        const bool last = it + 1 == iterations && !finalJacobian;
        const double trialSse = last ? Accumulate<M>(data, trial, nullptr, nullptr)
                                     : Accumulate<M>(data, trial, &trialNormal, &trialGradient);
        if (trialSse < sse) {
            const bool small = sse - trialSse <= 1e-10 * sse;
            p = trial;
            sse = trialSse;
            if (!last) {
                normal = trialNormal;
                gradient = trialGradient;
            }
            lambda = std::max(lambda * 0.2, 1e-12);
            if (small) break;
        } else {
            lambda *= 5.0;
            if (lambda > 1e12) break;
        }
    }
    fit.Params = p;
    fit.Sse = sse;
    fit.Normal = normal;
    return fit;
}

// --- Bracketing the dead time -------------------------------------------------------------

// Solves m·x = rhs for the symmetric n × n matrix m (n ≤ 3, lower triangle given) by the
// factorisation L·D·Lᵀ; false when m is not positive definite (a pivot not above 0). Written
// out, and with one division per pivot: it runs for every candidate dead time of the scan,
// where setting up the library's solver cost more than the arithmetic.
bool SolvePositiveDefinite(const double (&m)[3][3], const double (&rhs)[3], int n, double (&x)[3]) {
    double l[3][3] = {}, pivot[3] = {}, inverse[3] = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            double sum = m[i][j];
            for (int k = 0; k < j; ++k) sum -= l[i][k] * pivot[k] * l[j][k];
            l[i][j] = sum * inverse[j];
        }
        double sum = m[i][i];
        for (int k = 0; k < i; ++k) sum -= l[i][k] * pivot[k] * l[i][k];
        if (!(sum > 0.0)) return false;
        pivot[i] = sum;
        inverse[i] = 1.0 / sum;
    }
    double z[3] = {};
    for (int i = 0; i < n; ++i) {
        double sum = rhs[i];
        for (int k = 0; k < i; ++k) sum -= l[i][k] * z[k];
        z[i] = sum;
    }
    bool finite = true;
    for (int i = 3; i-- > 0;) {
        if (i >= n) {
            x[i] = 0.0;
            continue;
        }
        double sum = z[i] * inverse[i];
        for (int k = i + 1; k < n; ++k) sum -= l[k][i] * x[k];
        x[i] = sum;
        finite = finite && std::isfinite(x[i]);
    }
    return finite;
}

// A start of the local fit and the cost of its bracket.
struct TStart {
    double Cost;
    TParams Params;
};

// The regression of target on the regressors x over the samples from j on, for every j, from
// suffix sums: coefficient c solves (Σ w·x·xᵀ)·c = Σ w·x·target, cost is Σ w·(target − c·x)²
// plus Σ w·target² of the samples before j (where the model is 0). The regressors depend on
// Tt = tau[j] only through powers of (tau − Tt), expanded here into sums of powers of tau.
// Times and outputs are scaled to about 1 so that the expansion keeps its digits.
template <class D>
struct TBracketScan {
    const D& Data;
    std::size_t N;
    double TimeScale, OutputScale;
    std::vector<double> Tau, Y, I1, I2; // scaled; I1 = ∫y, I2 = ∬y from the first sample

    explicit TBracketScan(const D& data) : Data(data), N(data.size()) {
        TimeScale = std::max(data.tau(N - 1), 1e-300);
        OutputScale = 0.0;
        for (std::size_t i = 0; i < N; ++i) OutputScale = std::max(OutputScale, std::abs(data.y(i)));
        if (OutputScale == 0.0) OutputScale = 1.0;
        Tau.resize(N);
        Y.resize(N);
        I1.assign(N, 0.0);
        I2.assign(N, 0.0);
        for (std::size_t i = 0; i < N; ++i) {
            Tau[i] = data.tau(i) / TimeScale;
            Y[i] = data.y(i) / OutputScale;
            if (i > 0) {
                const double h = Tau[i] - Tau[i - 1];
                I1[i] = I1[i - 1] + 0.5 * h * (Y[i] + Y[i - 1]);
                I2[i] = I2[i - 1] + 0.5 * h * (I1[i] + I1[i - 1]);
            }
        }
    }

    // For the candidates j the cost and coefficients of: target = Σ_m c_m·x_m, where the
    // regressors are −y, −∫y (when withIntegral) and (tau − Tt)^power / power!, the last being
    // the amplitude's term. Returns the local minima of the cost over the candidates, best
    // first. At most ScanCandidates candidates, evenly spread: the local fit moves the dead
    // time continuously from there.
    std::vector<TStart> Scan(const std::vector<double>& target, bool withIntegral, int power) const {
        const int fixed = withIntegral ? 3 : 2; // columns: −y, [−∫y], target
        const int stateCols = fixed - 1;
        const int unknowns = fixed; // the state columns and the amplitude
        const int maxQ = 2 * power;
        // Suffix sums over k ≥ j: cross products of the columns, w·column·tau^q, w·tau^q.
        double cross[3][3] = {}, moments[3][3] = {}, tauPowers[5] = {};
        double fact = 1.0;
        for (int q = 2; q <= power; ++q) fact *= q;
        std::vector<double> before(N, 0.0);
        double prefix = 0.0;
        for (std::size_t i = 0; i < N; ++i) {
            before[i] = prefix;
            prefix += Data.w(i) * target[i] * target[i];
        }
        const std::size_t stride = std::max<std::size_t>(1, N / ScanCandidates);
        struct TCandidate {
            std::size_t J;
            double Cost;
            double C[3];
        };
        std::vector<TCandidate> candidates;
        for (std::size_t jj = N; jj-- > 0;) {
            const double w = Data.w(jj);
            const double col[3] = {-Y[jj], withIntegral ? -I1[jj] : target[jj], target[jj]};
            for (int a = 0; a < fixed; ++a)
                for (int b = 0; b <= a; ++b) cross[a][b] += w * col[a] * col[b];
            double tq = w;
            for (int q = 0; q <= maxQ; ++q) {
                if (q <= power)
                    for (int a = 0; a < fixed; ++a) moments[a][q] += col[a] * tq;
                tauPowers[q] += tq;
                tq *= Tau[jj];
            }
            if (N - jj < static_cast<std::size_t>(unknowns + 2) || jj % stride != 0) continue;
            // Σ w·u·(tau − tt)^order from the sums of w·u·tau^q.
            const double tt = Tau[jj];
            // The binomial coefficients C(order, q) for the orders of the scan (at most 4).
            static constexpr double binomials[5][5] = {
                {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
            auto shifted = [tt](const double* momentsOfU, int order) {
                double sum = 0.0, ttPow = 1.0;
                for (int q = order; q >= 0; --q) {
                    sum += binomials[order][q] * ttPow * momentsOfU[q];
                    ttPow *= -tt;
                }
                return sum;
            };
            double m[3][3], rhs[3];
            for (int a = 0; a < stateCols; ++a) {
                for (int b = 0; b <= a; ++b) m[a][b] = cross[a][b];
                m[stateCols][a] = shifted(moments[a], power) / fact;
                rhs[a] = cross[fixed - 1][a];
            }
            m[stateCols][stateCols] = shifted(tauPowers, 2 * power) / (fact * fact);
            rhs[stateCols] = shifted(moments[fixed - 1], power) / fact;
            TCandidate c{jj, 0.0, {}};
            if (!SolvePositiveDefinite(m, rhs, unknowns, c.C)) continue;
            double explained = 0.0;
            for (int a = 0; a < unknowns; ++a) explained += c.C[a] * rhs[a];
            c.Cost = std::max(cross[fixed - 1][fixed - 1] - explained, 0.0) + before[jj];
            if (std::isfinite(c.Cost)) candidates.push_back(c);
        }
        std::reverse(candidates.begin(), candidates.end());
        std::vector<TStart> minima;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const double cost = candidates[k].Cost;
            if ((k > 0 && candidates[k - 1].Cost < cost) ||
                (k + 1 < candidates.size() && candidates[k + 1].Cost < cost))
                continue;
            TStart s{cost, {}};
            s.Params[0] = candidates[k].C[unknowns - 1];
            s.Params[1] = Tau[candidates[k].J] * TimeScale;
            s.Params[2] = candidates[k].C[0];
            s.Params[3] = withIntegral ? candidates[k].C[1] : 0.0;
            minima.push_back(s);
        }
        std::sort(minima.begin(), minima.end(), [](const TStart& a, const TStart& b) { return a.Cost < b.Cost; });
        return minima;
    }
};

// --- The exact dead-time scan of I-Tt --------------------------------------------------------

template <class D>
TParams ExactIntegratorScan(const D& data) {
    const std::size_t n = data.size();
    // Suffix sums over k ≥ j, accumulated from the end so that short suffixes keep their digits.
    long double sw = 0, st = 0, stt = 0, sy = 0, syt = 0;
    long double total = 0;
    for (std::size_t i = 0; i < n; ++i) total += data.w(i) * data.y(i) * data.y(i);
    long double bestCost = std::numeric_limits<long double>::infinity();
    TParams best{0.0, 0.0, 0.0, 0.0};
    auto costAt = [&](long double tt, long double& slope) {
        const long double num = syt - tt * sy;
        const long double den = stt - 2 * tt * st + tt * tt * sw;
        if (!(den > 0)) return std::numeric_limits<long double>::infinity();
        slope = num / den;
        return total - num * num / den;
    };
    for (std::size_t j = n; j-- > 0;) {
        const long double w = data.w(j), t = data.tau(j), y = data.y(j);
        sw += w;
        st += w * t;
        stt += w * t * t;
        sy += w * y;
        syt += w * y * t;
        if (n - j < 2) continue;
        // Tt in [tau[j − 1], tau[j]): the samples from j on see the ramp.
        const long double low = j == 0 ? std::min<long double>(0, t) : data.tau(j - 1);
        const long double high = t;
        const long double det = sw * stt - st * st;
        long double candidates[2] = {low, low};
        if (det > 0) {
            const long double slope = (sw * syt - st * sy) / det;
            const long double intercept = (sy - slope * st) / sw;
            if (slope != 0) candidates[1] = std::clamp(-intercept / slope, low, high);
        }
        for (long double tt : candidates) {
            long double slope = 0;
            const long double c = costAt(tt, slope);
            if (c < bestCost) {
                bestCost = c;
                best = {static_cast<double>(slope), static_cast<double>(tt), 0.0, 0.0};
            }
        }
    }
    return best;
}

// --- Glitches, compression ----------------------------------------------------------------

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    // The step input and the times of an even record give values that are all the same, whose
    // median one look finds, where the selection costs several.
    if (std::all_of(v.begin(), v.end(), [&](double x) { return x == v.front(); })) return v.front();
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

double MedianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

struct TGlitchScan {
    std::vector<std::uint8_t> Keep; // empty when every sample is kept
    int Dropped = 0;
    double Noise = 0.0;
};

// The noise σ comes from the second differences y[i] − (y[i−1] + y[i+1])/2 (σ·√1.5 for white
// noise, and little else on a sampled smooth response), robustly from at most 8192 evenly
// spread samples. A glitch is a sample farther than GlitchSigmas·√2·σ (the scale of the
// distance between two noisy samples) from the median of itself and its neighbours; that
// distance is 0 wherever the response is monotonic, so fast edges are never taken for
// glitches; where a sample jumps from a neighbour the median of five is asked as well, so
// that two glitches side by side are found. On quantised data σ is at least the
// quantisation step.
TGlitchScan FindGlitches(std::span<const float> y) {
    TGlitchScan scan;
    const std::size_t n = y.size();
    const std::size_t stride = std::max<std::size_t>(1, n / 8192);
    std::vector<double> sample;
    for (std::size_t i = 1; i + 1 < n; i += stride)
        sample.push_back(std::abs(static_cast<double>(y[i]) - 0.5 * (static_cast<double>(y[i - 1]) + y[i + 1])));
    scan.Noise = 1.4826 * Median(sample) / std::sqrt(1.5);
    // The quantisation step and the largest value from the same spread samples: both only
    // set a floor under the noise.
    double quantum = std::numeric_limits<double>::infinity(), largest = 0.0;
    for (std::size_t i = 1; i < n; i += stride) {
        largest = std::max({largest, std::abs(static_cast<double>(y[i])), std::abs(static_cast<double>(y[i - 1]))});
        const double step = std::abs(static_cast<double>(y[i]) - y[i - 1]);
        if (step > 0.0) quantum = std::min(quantum, step);
    }
    if (!std::isfinite(quantum)) quantum = 0.0;
    const double threshold = GlitchSigmas * std::sqrt(2.0) * std::max({scan.Noise, quantum, 1e-6 * largest});
    if (!(threshold > 0.0)) return scan;
    // The first and the last sample have a virtual neighbour outside the record, extrapolated
    // linearly from the two inside, so that a steep start is not taken for a glitch.
    auto neighbour = [&](std::size_t i, bool before) {
        if (before) return i > 0 ? static_cast<double>(y[i - 1]) : 2.0 * y[1] - y[2];
        return i + 1 < n ? static_cast<double>(y[i + 1]) : 2.0 * y[n - 2] - y[n - 3];
    };
    // Where a sample jumps from a neighbour, the median of five decides too, which finds two
    // glitches side by side.
    auto medianOfFive = [&](std::size_t i) {
        std::array<float, 5> w{y[i - 2], y[i - 1], y[i], y[i + 1], y[i + 2]};
        std::nth_element(w.begin(), w.begin() + 2, w.end());
        return static_cast<double>(w[2]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double v = y[i], before = neighbour(i, true), after = neighbour(i, false);
        bool glitch = std::abs(v - MedianOfThree(before, v, after)) > threshold;
        if (!glitch && i >= 2 && i + 2 < n && (std::abs(v - before) > threshold || std::abs(v - after) > threshold))
            glitch = std::abs(v - medianOfFive(i)) > threshold;
        if (glitch) {
            if (scan.Keep.empty()) scan.Keep.assign(n, 1);
            scan.Keep[i] = 0;
            ++scan.Dropped;
        }
    }
    return scan;
}

// The median distance of neighbouring samples, from at most 8192 evenly spread pairs.
template <class D>
double TypicalStep(const D& data) {
    const std::size_t n = data.size();
    const std::size_t stride = std::max<std::size_t>(1, n / 8192);
    std::vector<double> steps;
    for (std::size_t i = 1; i < n; i += stride) steps.push_back(data.tau(i) - data.tau(i - 1));
    return Median(std::move(steps));
}

// The means of bins of consecutive samples, weighted by their counts. Bins start equal in
// count; a bin whose halves' means differ by more than 1/64 of the output's range is split
// in two, and so on, so that a transient short against the record is still resolved.
template <class D>
TWeightedPoints Compress(const D& data, std::size_t bins) {
    const std::size_t n = data.size();
    struct TSums {
        double Tau = 0.0, Y = 0.0;
    };
    // A bin's sums by one look at its samples: only the bins that are split are looked at
    // again, and those lie where the response moves fast.
    auto sums = [&](std::size_t from, std::size_t to) {
        TSums s;
        for (std::size_t i = from; i < to; ++i) {
            s.Tau += data.tau(i);
            s.Y += data.y(i);
        }
        return s;
    };
    std::vector<TSums> uniform(bins);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
        if (to <= from) continue;
        uniform[b] = sums(from, to);
        const double mean = uniform[b].Y / static_cast<double>(to - from);
        low = std::min(low, mean);
        high = std::max(high, mean);
    }
    const double limit = (high - low) / 64.0;
    TWeightedPoints points;
    auto add = [&](auto& self, std::size_t from, std::size_t to, const TSums& whole) -> void {
        const std::size_t mid = from + (to - from) / 2;
        if (to - from >= 8 && points.size() < 4 * bins) {
            const TSums first = sums(from, mid);
            const TSums second{whole.Tau - first.Tau, whole.Y - first.Y};
            if (std::abs(first.Y / static_cast<double>(mid - from) - second.Y / static_cast<double>(to - mid)) >
                limit) {
                self(self, from, mid, first);
                self(self, mid, to, second);
                return;
            }
        }
        const double count = static_cast<double>(to - from);
        points.Tau.push_back(whole.Tau / count);
        points.Y.push_back(whole.Y / count);
        points.W.push_back(count);
        points.Samples += count;
    };
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
        if (to > from) add(add, from, to, uniform[b]);
    }
    points.Step = TypicalStep(points);
    return points;
}

// --- One model ------------------------------------------------------------------------------

TParams Clamped(TParams p, const TBounds& bounds) {
    for (int j = 0; j < 4; ++j) p[j] = std::clamp(p[j], bounds.Low[j], bounds.High[j]);
    return p;
}

template <int P>
bool IsFinite(const TLocalFit<P>& fit) {
    bool ok = std::isfinite(fit.Sse);
    for (int j = 0; j < P; ++j) ok = ok && std::isfinite(fit.Params[j]);
    return ok;
}

template <class M>
struct TModelRun {
    TLocalFit<M::P> ScanFit; // on the points of the scan
    TLocalFit<M::P> Fit;     // on every sample
    bool Ok = false;
};

// The best local fit from the starts on the scanned points, then restarted with its dead
// time one sampling step earlier and later: where the response bends at the dead time
// (M::Kinked: PT1-Tt, I-Tt, and a lag shorter than two sampling steps) the cost has a kink at
// every sample time, and a local fit can come to rest on one. Otherwise the response starts
// smoothly (its slope is 0 at the dead time), and so does the cost.
template <class M, class Scan>
TModelRun<M> ScanModel(const Scan& scanData, const std::vector<TParams>& starts, const TBounds& bounds,
                       double sampleStep, double stopShare,
                       const std::vector<std::pair<double, TParams>>& floors = {}) {
    TModelRun<M> run;
    for (const TParams& s : starts) {
        auto fit = Refine<M>(scanData, Clamped(s, bounds), bounds, LevenbergIterations, stopShare);
        if (fit.Sse < run.Fit.Sse) run.Fit = fit;
    }
    // A contained model's optimum (floors: its sum of squares on these points and the start it
    // gives) keeps the richer model from fitting worse; where the other starts already fit far
    // better than it, it can neither decide that nor lead anywhere better, and is left out.
    for (const auto& [floor, start] : floors) {
        if (FloorLeftOut * run.Fit.Sse < floor) continue;
        auto fit = Refine<M>(scanData, Clamped(start, bounds), bounds, LevenbergIterations, stopShare);
        if (fit.Sse < run.Fit.Sse) run.Fit = fit;
    }
    if (std::isfinite(run.Fit.Sse) && M::Kinked(run.Fit.Params, 2.0 * sampleStep)) {
        for (double shift : {-sampleStep, sampleStep}) {
            TParams p = run.Fit.Params;
            p[1] += shift;
            auto fit = Refine<M>(scanData, Clamped(p, bounds), bounds, LevenbergIterations, stopShare);
            if (fit.Sse < run.Fit.Sse) run.Fit = fit;
        }
    }
    run.ScanFit = run.Fit;
    run.Ok = IsFinite<M::P>(run.Fit);
    return run;
}

// On a long record, the scan's optimum refined on every sample. Every pass over a million
// samples counts, so the refinement stops at a hundredth of a standard deviation, and a model
// that fits the points far worse than the best (four times the sum of squares) is only
// evaluated there, its parameters being meaningless anyway. Should the refined model be worse
// than a contained one (fullStarts: that model's sum of squares on every sample and the start
// it gives), it is refined from that start too, so that the richer model is never the worse.
template <class M, class Full>
void RefineOnEverySample(TModelRun<M>& run, const Full& full, const TBounds& bounds, int iterations,
                         const std::vector<std::pair<double, TParams>>& fullStarts) {
    if (!run.Ok) return;
    constexpr double stopShare = 1e-4;
    run.Fit = Refine<M>(full, run.ScanFit.Params, bounds, iterations, stopShare, false);
    const double noise = run.Fit.Sse / std::max(full.samples() - M::P, 1.0);
    for (const auto& [floor, start] : fullStarts) {
        if (!(run.Fit.Sse > floor + stopShare * noise)) continue;
        auto fit = Refine<M>(full, Clamped(start, bounds), bounds, iterations, stopShare, false);
        if (fit.Sse < run.Fit.Sse) run.Fit = fit;
    }
    run.Ok = IsFinite<M::P>(run.Fit);
}

// PT2-Tt with T2 = 0 is PT1-Tt, and I-T1-Tt with T1 = 0 is I-Tt, the same response at every
// sample: a richer model that fits no better than the one it contains takes that one's optimum
// (asRicher maps its parameters), its sum of squares on the same samples, and no uncertainties,
// the lag at 0 leaving the Jacobian rank deficient (its column is the dead time's). A gain
// below a billionth of the sum of squares is the rounding of the passes, not a better fit.
template <class R, class C, class Map>
void TakeOverContained(TModelRun<R>& richer, const TModelRun<C>& contained, Map asRicher) {
    if (!richer.Ok || !contained.Ok) return;
    if (richer.Fit.Sse < contained.Fit.Sse * (1.0 - 1e-9)) return;
    richer.Fit.Params = asRicher(contained.Fit.Params);
    richer.Fit.Sse = contained.Fit.Sse;
    richer.Fit.Normal.setZero();
}

struct TRecordStats {
    int Count = 0;
    double SumOfSquaresAboutMean = 0.0;
    double Resolution = 0.0; // what single-precision samples can resolve, for ln(SSE)
};

template <class M>
TModelFit Summarise(TFitModelKind kind, const TModelRun<M>& run, const TRecordStats& stats, double stepHeight,
                    double start) {
    constexpr int P = M::P;
    TModelFit fit;
    fit.Kind = kind;
    fit.StepHeight = stepHeight;
    fit.StartTime = start;
    fit.ParameterCount = P;
    fit.SamplesUsed = stats.Count;
    if (!run.Ok) {
        fit.Failure = "Modell ließ sich nicht anpassen.";
        return fit;
    }
    TParams p = run.Fit.Params;
    TMatrix<P> normal = run.Fit.Normal;
    if constexpr (P == 4) {
        // The lags are interchangeable in the fit; T1 is the larger.
        if (p[3] > p[2]) {
            std::swap(p[2], p[3]);
            normal.row(2).swap(normal.row(3));
            normal.col(2).swap(normal.col(3));
        }
    }
    const double n = stats.Count;
    const double sse = run.Fit.Sse;
    fit.Ok = true;
    fit.Parameters.Gain = p[0] / stepHeight;
    fit.Parameters.Tt = p[1];
    if constexpr (P >= 3) fit.Parameters.T1 = p[2];
    if constexpr (P >= 4) fit.Parameters.T2 = p[3];
    fit.SumOfSquares = sse;
    fit.Rmse = std::sqrt(sse / n);
    fit.Noise = n > P ? std::sqrt(sse / (n - P)) : 0.0;
    fit.FitPercent = 100.0 * (1.0 - std::sqrt(sse / stats.SumOfSquaresAboutMean));
    const double floorSse = n * stats.Resolution * stats.Resolution;
    fit.Bic = n * std::log(std::max(sse, floorSse) / n) + P * std::log(n);

    Eigen::SelfAdjointEigenSolver<TMatrix<P>> eigen(normal);
    if (eigen.info() == Eigen::Success && eigen.eigenvalues()(0) > 1e-13 * eigen.eigenvalues()(P - 1) &&
        eigen.eigenvalues()(0) > 0.0 && n > P) {
        const TMatrix<P> covariance = (sse / (n - P)) * normal.inverse();
        TFitModelParameters u;
        u.Gain = std::sqrt(std::max(covariance(0, 0), 0.0)) / std::abs(stepHeight);
        u.Tt = std::sqrt(std::max(covariance(1, 1), 0.0));
        if constexpr (P >= 3) u.T1 = std::sqrt(std::max(covariance(2, 2), 0.0));
        if constexpr (P >= 4) u.T2 = std::sqrt(std::max(covariance(3, 3), 0.0));
        if (std::isfinite(u.Gain) && std::isfinite(u.Tt) && std::isfinite(u.T1) && std::isfinite(u.T2))
            fit.Uncertainty = u;
    }
    return fit;
}

template <class D>
void FitAll(const D& data, TModelFits& fits, double stepHeight, double start, const TRecordStats& stats) {
    const std::size_t n = data.size();
    const bool compress = n > CompressedPoints * 2;
    TWeightedPoints points;
    if (compress) points = Compress(data, std::clamp<std::size_t>(n / 256, CompressedPoints, MostCompressedPoints));

    auto fitOn = [&](const auto& scanData) {
        using S = std::decay_t<decltype(scanData)>;
        const D* full = compress ? &data : nullptr;
        const double span = data.tau(n - 1);
        const double big = std::numeric_limits<double>::max();
        TBounds bounds{{-big, 0.0, 1e-9 * span, 1e-9 * span}, {big, span, 1e4 * span, 1e4 * span}};

        TBracketScan<S> scan(scanData);
        const double ts = scan.TimeScale, ys = scan.OutputScale;
        // Back from the scan's scaled units; amplitudeTime is the power of time in the
        // amplitude's unit (the integrating model's amplitude is per second).
        auto startsFrom = [&](const std::vector<TStart>& minima, int count, bool lagPair, int amplitudeTime) {
            std::vector<TParams> starts;
            for (const TStart& m : minima) {
                if (static_cast<int>(starts.size()) >= count) break;
                TParams p = m.Params;
                p[0] = m.Params[0] * ys / std::pow(ts, amplitudeTime);
                if (lagPair) {
                    // a2 = T1·T2, a1 = T1 + T2: real roots, or the double lag.
                    const double a2 = m.Params[2] * ts * ts, a1 = m.Params[3] * ts;
                    const double disc = a1 * a1 - 4.0 * a2;
                    const double root = disc > 0.0 ? std::sqrt(disc) : 0.0;
                    p[2] = a1 > 0.0 ? 0.5 * (a1 + root) : 0.1 * span;
                    p[3] = a1 > 0.0 && a2 > 0.0 ? std::max(0.5 * (a1 - root), 1e-3 * p[2]) : 1e-2 * p[2];
                } else {
                    p[2] = m.Params[2] * ts;
                    if (!(p[2] > 0.0)) p[2] = 0.1 * span;
                }
                starts.push_back(p);
            }
            return starts;
        };
        // The targets and regressors of the three equations in the header comment.
        const std::vector<TStart> pt1Minima = scan.Scan(scan.I1, false, 1);
        const std::vector<TStart> pt2Minima = scan.Scan(scan.I2, true, 2);
        const std::vector<TStart> it1Minima = scan.Scan(scan.I1, false, 2);

        const double step = scanData.step();
        const double scanStop = ScanStopShare;
        const int fullIterations = FullRecordIterations;
        // A lag this long makes a self-regulating model an integrator over the record.
        const double longLag = 1e3 * span;
        // The contained models' optima as starts of the richer ones.
        auto lagFromDeadTime = [&](const TParams& q, double lag) {
            TParams p = q; // I-Tt → I-T1-Tt: the lag takes its time from the dead time
            p[2] = std::max(lag, 1e-3 * span);
            p[1] = q[1] - lag + 1e-3 * span;
            return p;
        };
        auto secondLag = [](const TParams& q, double share) {
            TParams p = q; // PT1-Tt → PT2-Tt likewise, which keeps the response close
            p[3] = share * q[2];
            p[1] = std::max(q[1] - p[3], 0.0);
            return p;
        };
        // A self-regulating model with this long a lag is an integrator over the record.
        auto asLongLag = [&](const TParams& q, double second) {
            return TParams{q[0] * longLag, q[1], longLag, second};
        };

        // On the scanned points: I-Tt from its exact scan, the others from their brackets
        // and from the optima of the models they contain.
        auto itt = ScanModel<TITt>(scanData, {ExactIntegratorScan(scanData)}, bounds, step, scanStop);
        std::vector<TParams> it1Starts = startsFrom(it1Minima, BracketsPerModel - 2, false, 1);
        if (itt.Ok)
            for (double lag : {1e-3 * span, 0.3 * itt.ScanFit.Params[1]})
                it1Starts.push_back(lagFromDeadTime(itt.ScanFit.Params, lag));
        auto it1 = ScanModel<TIT1Tt>(scanData, it1Starts, bounds, step, scanStop);
        using TFloors = std::vector<std::pair<double, TParams>>;
        const std::vector<TParams> pt1Starts = startsFrom(pt1Minima, BracketsPerModel, false, 0);
        TFloors pt1Floors;
        if (itt.Ok) pt1Floors.emplace_back(itt.ScanFit.Sse, asLongLag(itt.ScanFit.Params, 0.0));
        auto pt1 = ScanModel<TPT1Tt>(scanData, pt1Starts, bounds, step, scanStop, pt1Floors);
        std::vector<TParams> pt2Starts = startsFrom(pt2Minima, BracketsPerModel - 2, true, 0);
        if (pt1.Ok)
            for (double share : {0.01, 0.1, 0.3}) pt2Starts.push_back(secondLag(pt1.ScanFit.Params, share));
        TFloors pt2Floors;
        if (it1.Ok) pt2Floors.emplace_back(it1.ScanFit.Sse, asLongLag(it1.ScanFit.Params, it1.ScanFit.Params[2]));
        auto pt2 = ScanModel<TPT2Tt>(scanData, pt2Starts, bounds, step, scanStop, pt2Floors);

        if (full) {
            double best = std::numeric_limits<double>::infinity();
            for (double sse : {itt.Fit.Sse, it1.Fit.Sse, pt1.Fit.Sse, pt2.Fit.Sse}) best = std::min(best, sse);
            auto thorough = [&](const auto& run) { return run.Fit.Sse <= 4.0 * best ? fullIterations : 0; };
            RefineOnEverySample(itt, *full, bounds, thorough(itt), {});
            RefineOnEverySample(it1, *full, bounds, thorough(it1),
                                itt.Ok ? TFloors{{itt.Fit.Sse, lagFromDeadTime(itt.Fit.Params, 1e-3 * span)}}
                                       : TFloors{});
            RefineOnEverySample(pt1, *full, bounds, thorough(pt1),
                                itt.Ok ? TFloors{{itt.Fit.Sse, asLongLag(itt.Fit.Params, 0.0)}} : TFloors{});
            TFloors pt2FullFloors;
            if (pt1.Ok) pt2FullFloors.emplace_back(pt1.Fit.Sse, secondLag(pt1.Fit.Params, 0.01));
            if (it1.Ok) pt2FullFloors.emplace_back(it1.Fit.Sse, asLongLag(it1.Fit.Params, it1.Fit.Params[2]));
            RefineOnEverySample(pt2, *full, bounds, thorough(pt2), pt2FullFloors);
        }
        // A few steps from a start near the contained model's optimum need not get back down to
        // it (on long records one step on every sample follows the bins' optimum), so where
        // the richer model is still not the better, that optimum is its own, exactly.
        TakeOverContained(pt2, pt1, [](const TParams& q) { return TParams{q[0], q[1], q[2], 0.0}; });
        TakeOverContained(it1, itt, [](const TParams& q) { return TParams{q[0], q[1], 0.0, 0.0}; });
        fits.Models[0] = Summarise(TFitModelKind::PT1Tt, pt1, stats, stepHeight, start);
        fits.Models[1] = Summarise(TFitModelKind::PT2Tt, pt2, stats, stepHeight, start);
        fits.Models[2] = Summarise(TFitModelKind::ITt, itt, stats, stepHeight, start);
        fits.Models[3] = Summarise(TFitModelKind::IT1Tt, it1, stats, stepHeight, start);
    };
    if (compress)
        fitOn(points);
    else
        fitOn(data);
}

} // namespace

TModelFits FitProcessModels(std::span<const float> time, std::span<const float> input, std::span<const float> output) {
    TModelFits fits;
    for (int i = 0; i < FitModelKindCount; ++i) {
        fits.Models[i].Kind = FitModelKinds[i];
        fits.Models[i].Failure = "Nicht angepasst.";
    }
    const std::size_t n = std::min({time.size(), input.size(), output.size()});
    auto refuse = [&](std::string reason) {
        fits.Failure = std::move(reason);
        for (auto& m : fits.Models) m.Failure = fits.Failure;
        return fits;
    };
    if (n < 10) return refuse("Zu wenige Messwerte für eine Modellanpassung (mindestens 10).");
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(time[i]) || !std::isfinite(input[i]) || !std::isfinite(output[i]))
            return refuse("Messwerte enthalten ungültige Zahlen; keine Modellanpassung.");
        if (i > 0 && time[i] < time[i - 1]) return refuse("Zeitwerte fallen; keine Modellanpassung.");
    }
    if (!(time[n - 1] > time[0])) return refuse("Alle Zeitwerte sind gleich; keine Modellanpassung.");

    std::vector<double> lateInputs(input.begin() + static_cast<std::ptrdiff_t>(n / 2),
                                   input.begin() + static_cast<std::ptrdiff_t>(n));
    fits.StepHeight = Median(std::move(lateInputs));
    if (fits.StepHeight == 0.0) return refuse("Eingangssprung ist 0; keine Modellanpassung.");

    TGlitchScan glitches = FindGlitches(output.first(n));
    fits.GlitchesDropped = glitches.Dropped;
    fits.NoiseEstimate = glitches.Noise;
    std::vector<float> keptTime, keptOutput;
    std::span<const float> t = time.first(n), y = output.first(n);
    if (glitches.Dropped > 0) {
        keptTime.reserve(n);
        keptOutput.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!glitches.Keep[i]) continue;
            keptTime.push_back(time[i]);
            keptOutput.push_back(output[i]);
        }
        t = keptTime;
        y = keptOutput;
    }
    TRecordSamples data{t, y, static_cast<double>(time[0])};
    data.Step = TypicalStep(data);
    fits.RecordSpan = static_cast<double>(time[n - 1]) - data.Start;
    if (data.size() < 10) return refuse("Zu wenige Messwerte für eine Modellanpassung (mindestens 10).");

    TRecordStats stats;
    stats.Count = static_cast<int>(data.size());
    double mean = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < data.size(); ++i) mean += data.y(i);
    mean /= static_cast<double>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double d = data.y(i) - mean;
        stats.SumOfSquaresAboutMean += d * d;
        largest = std::max(largest, std::abs(data.y(i)));
    }
    if (!(stats.SumOfSquaresAboutMean > 0.0)) return refuse("Ausgangssignal ist konstant; keine Modellanpassung.");
    stats.Resolution = 1e-7 * largest;

    FitAll(data, fits, fits.StepHeight, data.Start, stats);

    for (const TModelFit& m : fits.Models) {
        if (!m.Ok) continue;
        fits.Ok = true;
        if (!fits.Best || m.Bic < fits.Model(*fits.Best).Bic) fits.Best = m.Kind;
    }
    if (!fits.Ok) fits.Failure = "Kein Modell ließ sich anpassen.";
    return fits;
}

namespace {

// How far the model's step response has come at the record's end, as a fraction of its end
// value; 0 for a model without one.
double SettledFraction(const TModelFit& fit, double end) {
    if (IsIntegratingModel(fit.Kind) || fit.Parameters.Gain == 0.0) return 0.0;
    return fit.Response(end) / (fit.Parameters.Gain * fit.StepHeight);
}

const TModelFit* BestOf(const TModelFits& fits, bool integrating) {
    const TModelFit* best = nullptr;
    for (const TModelFit& m : fits.Models)
        if (m.Ok && IsIntegratingModel(m.Kind) == integrating && (!best || m.Bic < best->Bic)) best = &m;
    return best;
}

} // namespace

TProcessTypeSuggestion SuggestProcessType(const TModelFits& fits) {
    TProcessTypeSuggestion suggestion;
    const TModelFit* self = BestOf(fits, false);
    const TModelFit* integ = BestOf(fits, true);
    if (!self || !integ) return suggestion;
    // A self-regulating model's end value is only evidence when the record shows it.
    const double settled = SettledFraction(*self, self->StartTime + fits.RecordSpan);
    const double margin = self->Bic - integ->Bic; // > 0: the integrating model is better
    // An unsettled self-regulating fit is an integrator over the record: the integrating
    // model wins unless the other is better by the margin.
    if (margin > ProcessTypeBicMargin || (settled < 0.5 && margin > -ProcessTypeBicMargin)) {
        suggestion.Type = TProcessType::Integrating;
        suggestion.Model = integ->Kind;
        suggestion.FitPercent = integ->FitPercent;
        suggestion.BicMargin = margin;
    } else if (-margin > ProcessTypeBicMargin && settled >= 0.5) {
        suggestion.Type = TProcessType::SelfRegulating;
        suggestion.Model = self->Kind;
        suggestion.FitPercent = self->FitPercent;
        suggestion.BicMargin = -margin;
    }
    if (suggestion.FitPercent < UsableFitPercent) return {};
    return suggestion;
}

std::string TProcessTypeSuggestion::Text() const {
    if (Type == TProcessType::Unknown) return {};
    const char* type = Type == TProcessType::SelfRegulating ? "mit Ausgleich" : "ohne Ausgleich";
    const long double shown = std::floor(static_cast<long double>(std::max(FitPercent, 0.0)) + 0.5L);
    return std::string("Vorschlag: ") + type + " (Modell " + std::string(FitModelName(Model)) + " passt zu " +
           zx::FormatValue("%.0f", shown) + " %)";
}

int ModelFitLanes() {
    static const int lanes = [] {
#if defined(__x86_64__) || defined(__i386__)
        const char* asked = std::getenv("LOOPSMITH_FIT_LANES");
        if (asked && std::string_view(asked) == "2") return 2;
        return __builtin_cpu_supports("avx2") ? 4 : 2;
#else
        return 2;
#endif
    }();
    return lanes;
}

} // namespace loopsmith
