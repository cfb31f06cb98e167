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
//     lowest sum of squares wins.
//  3. Long records (more than CompressedPoints samples) are bracketed and refined on the means
//     of CompressedPoints bins of consecutive samples, then refined once more on every sample.
//
// Single-sample glitches are found before any fit, the same for every model so that their
// information criteria compare the same samples: a sample whose distance from the median of
// itself and its two neighbours exceeds GlitchSigmas robust standard deviations of that
// distance (or of the output's quantisation step, whichever is larger) is left out.
#include "analysis/ModelFit.h"

#include "common/ZXFormat.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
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

constexpr std::size_t CompressedPoints = 512;
constexpr double GlitchSigmas = 5.0;
constexpr int LevenbergIterations = 60;
constexpr int BracketsPerModel = 3;
constexpr std::size_t ScanCandidates = 1024;

// Parameters inside the fit: p[0] the amplitude A = gain·U0, p[1] Tt, p[2] T1, p[3] T2.
using TParams = std::array<double, 4>;

// The samples a fit runs over: the record's own (unit weights), or bin means weighted by the
// number of samples they stand for. tau counts from the record's first time.
struct TRecordSamples {
    std::span<const float> Time, Output;
    double Start = 0.0;
    std::size_t size() const { return Time.size(); }
    double tau(std::size_t i) const { return static_cast<double>(Time[i]) - Start; }
    double y(std::size_t i) const { return Output[i]; }
    static double w(std::size_t) { return 1.0; }
    double samples() const { return static_cast<double>(size()); }
};

struct TWeightedPoints {
    std::vector<double> Tau, Y, W;
    std::size_t size() const { return Tau.size(); }
    double tau(std::size_t i) const { return Tau[i]; }
    double y(std::size_t i) const { return Y[i]; }
    double w(std::size_t i) const { return W[i]; }
    double samples() const { return Samples; }
    double Samples = 0.0;  // Σ W
};

// The four models' output and its derivatives by the parameters at s = t − Tt > 0.
struct TPT1Tt {
    static constexpr int P = 3;
    static double Eval(const TParams& p, double s, double* d) {
        const double e = DecayFactor(s / p[2]);
        const double g = 1.0 - e;
        if (d) {
            d[0] = g;
            d[1] = -p[0] * e / p[2];
            d[2] = -p[0] * e * s / (p[2] * p[2]);
        }
        return p[0] * g;
    }
};

struct TPT2Tt {
    static constexpr int P = 4;
    static double Eval(const TParams& p, double s, double* d) {
        const double t1 = p[2], t2 = p[3];
        const double diff = t1 - t2;
        if (std::abs(diff) > 1e-3 * std::max(t1, t2)) {
            const double e1 = DecayFactor(s / t1), e2 = DecayFactor(s / t2);
            const double g = 1.0 - (t1 * e1 - t2 * e2) / diff;
            if (d) {
                const double h = (e1 - e2) / diff;  // the impulse response
                d[0] = g;
                d[1] = -p[0] * h;
                d[2] = p[0] * (-e1 * s / (t1 * diff) + t2 * h / diff);
                d[3] = p[0] * (e2 * s / (t2 * diff) - t1 * h / diff);
            }
            return p[0] * g;
        }
        // Nearly equal lags: the response in its exact form, the derivatives of the double lag.
        const double g = DoubleLagStep(s, t1, t2);
        if (d) {
            const double t = 0.5 * (t1 + t2);
            const double e = DecayFactor(s / t);
            d[0] = g;
            d[1] = -p[0] * s * e / (t * t);
            d[2] = d[3] = -0.5 * p[0] * s * s * e / (t * t * t);
        }
        return p[0] * g;
    }
};

struct TITt {
    static constexpr int P = 2;
    static double Eval(const TParams& p, double s, double* d) {
        if (d) {
            d[0] = s;
            d[1] = -p[0];
        }
        return p[0] * s;
    }
};

struct TIT1Tt {
    static constexpr int P = 3;
    static double Eval(const TParams& p, double s, double* d) {
        const double em1 = std::expm1(-s / p[2]);  // e − 1
        const double g = s + p[2] * em1;
        if (d) {
            d[0] = g;
            d[1] = p[0] * em1;
            d[2] = p[0] * (em1 + (s / p[2]) * (em1 + 1.0));
        }
        return p[0] * g;
    }
};

template <int P> using TMatrix = Eigen::Matrix<double, P, P>;
template <int P> using TVectorP = Eigen::Matrix<double, P, 1>;

// One pass: the weighted sum of squares, and with normal != nullptr also JᵀJ and Jᵀr.
template <class M, class D>
double Accumulate(const D& data, const TParams& p, TMatrix<M::P>* normal, TVectorP<M::P>* gradient) {
    constexpr int P = M::P;
    double sse = 0.0;
    double a[P][P] = {};
    double g[P] = {};
    double d[P];
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double s = data.tau(i) - p[1];
        const double y = data.y(i);
        const double w = data.w(i);
        if (!(s > 0.0)) {
            sse += w * y * y;
            continue;
        }
        const double r = y - M::Eval(p, s, normal ? d : nullptr);
        sse += w * r * r;
        if (normal) {
            for (int j = 0; j < P; ++j) {
                const double wd = w * d[j];
                g[j] += wd * r;
                for (int k = 0; k <= j; ++k) a[j][k] += wd * d[k];
            }
        }
    }
    if (normal) {
        for (int j = 0; j < P; ++j) {
            (*gradient)(j) = g[j];
            for (int k = 0; k <= j; ++k) (*normal)(j, k) = (*normal)(k, j) = a[j][k];
        }
    }
    return sse;
}

struct TBounds {
    TParams Low, High;
};

template <int P> struct TLocalFit {
    TParams Params{};
    double Sse = std::numeric_limits<double>::infinity();
    TMatrix<P> Normal = TMatrix<P>::Zero();
};

// Levenberg–Marquardt with Marquardt's scaling, steps clipped to the bounds; a step is kept
// only when it lowers the sum of squares, so the result is never worse than the start.
template <class M, class D>
TLocalFit<M::P> Refine(const D& data, TParams p, const TBounds& bounds, int iterations) {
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
        // A step whose predicted gain is a millionth of the noise variance moves no parameter
        // by anything its uncertainty could show.
        const double predicted = 2.0 * step.dot(gradient) - step.dot(normal * step);
        const double count = data.samples();
        if (count > P && predicted < 1e-6 * sse / (count - P)) break;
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
        const double trialSse = Accumulate<M>(data, trial, &trialNormal, &trialGradient);
        if (trialSse < sse) {
            const bool small = sse - trialSse <= 1e-10 * sse;
            p = trial;
            sse = trialSse;
            normal = trialNormal;
            gradient = trialGradient;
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

// Solves m·x = rhs for the symmetric n × n matrix m (n ≤ 3, lower triangle given) by
// Cholesky; false when m is not positive definite.
bool SolvePositiveDefinite(const double (&m)[3][3], const double (&rhs)[3], int n, double (&x)[3]) {
    Eigen::Matrix3d a = Eigen::Matrix3d::Identity();
    Eigen::Vector3d b = Eigen::Vector3d::Zero();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) a(i, j) = a(j, i) = m[i][j];
        b(i) = rhs[i];
    }
    const Eigen::LLT<Eigen::Matrix3d> llt(a);
    if (llt.info() != Eigen::Success) return false;
    const Eigen::Vector3d solution = llt.solve(b);
    if (!solution.allFinite()) return false;
    for (int i = 0; i < 3; ++i) x[i] = solution(i);
    return true;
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
template <class D> struct TBracketScan {
    const D& Data;
    std::size_t N;
    double TimeScale, OutputScale;
    std::vector<double> Tau, Y, I1, I2;  // scaled; I1 = ∫y, I2 = ∬y from the first sample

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
        const int fixed = withIntegral ? 3 : 2;  // columns: −y, [−∫y], target
        const int stateCols = fixed - 1;
        const int unknowns = fixed;              // the state columns and the amplitude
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
            auto shifted = [tt](const double* momentsOfU, int order) {
                double sum = 0.0, binom = 1.0, ttPow = 1.0;
                for (int q = order; q >= 0; --q) {
                    sum += binom * ttPow * momentsOfU[q];
                    binom = binom * q / (order - q + 1);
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
            if ((k > 0 && candidates[k - 1].Cost < cost) || (k + 1 < candidates.size() && candidates[k + 1].Cost < cost))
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

template <class D> TParams ExactIntegratorScan(const D& data) {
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
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

double MedianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

struct TGlitchScan {
    std::vector<std::uint8_t> Keep;  // empty when every sample is kept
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
    double quantum = std::numeric_limits<double>::infinity(), largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        largest = std::max(largest, std::abs(static_cast<double>(y[i])));
        if (i > 0) {
            const double step = std::abs(static_cast<double>(y[i]) - y[i - 1]);
            if (step > 0.0) quantum = std::min(quantum, step);
        }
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

// The means of bins of consecutive samples, weighted by their counts. Bins start equal in
// count; a bin whose halves' means differ by more than 1/64 of the output's range is split
// in two, and so on, so that a transient short against the record is still resolved.
template <class D> TWeightedPoints Compress(const D& data, std::size_t bins) {
    const std::size_t n = data.size();
    std::vector<double> prefixTau(n + 1, 0.0), prefixY(n + 1, 0.0);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (std::size_t i = 0; i < n; ++i) {
        prefixTau[i + 1] = prefixTau[i] + data.tau(i);
        prefixY[i + 1] = prefixY[i] + data.y(i);
    }
    auto meanY = [&](std::size_t from, std::size_t to) { return (prefixY[to] - prefixY[from]) / static_cast<double>(to - from); };
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
        if (to <= from) continue;
        low = std::min(low, meanY(from, to));
        high = std::max(high, meanY(from, to));
    }
    const double limit = (high - low) / 64.0;
    TWeightedPoints points;
    auto add = [&](auto& self, std::size_t from, std::size_t to) -> void {
        const std::size_t mid = from + (to - from) / 2;
        if (to - from >= 8 && points.size() < 4 * bins && std::abs(meanY(from, mid) - meanY(mid, to)) > limit) {
            self(self, from, mid);
            self(self, mid, to);
            return;
        }
        const double count = static_cast<double>(to - from);
        points.Tau.push_back((prefixTau[to] - prefixTau[from]) / count);
        points.Y.push_back(meanY(from, to));
        points.W.push_back(count);
        points.Samples += count;
    };
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
        if (to > from) add(add, from, to);
    }
    return points;
}

// --- One model ------------------------------------------------------------------------------

template <class M> struct TModelRun {
    TLocalFit<M::P> ScanFit;  // on the points of the scan
    TLocalFit<M::P> Fit;      // on every sample
    bool Ok = false;
};

// The best local fit from the starts on scanData, then restarted with its dead time one
// sampling step earlier and later: the cost has a kink at every sample time, and a local
// fit can come to rest on one. On a long record (full given) the best is refined on every
// sample, and so are fullStarts (the optimum of a contained model on every sample, so that
// the richer model is never the worse there).
template <class M, class Scan, class Full>
TModelRun<M> RunModel(const Scan& scanData, const Full* full, const std::vector<TParams>& starts,
                      const TBounds& bounds, double sampleStep, const std::vector<TParams>& fullStarts = {}) {
    TModelRun<M> run;
    auto clamped = [&](TParams p) {
        for (int j = 0; j < 4; ++j) p[j] = std::clamp(p[j], bounds.Low[j], bounds.High[j]);
        return p;
    };
    auto tryFrom = [&](const auto& data, const TParams& start, TLocalFit<M::P>& best) {
        auto fit = Refine<M>(data, clamped(start), bounds, LevenbergIterations);
        if (fit.Sse < best.Sse) best = fit;
    };
    for (const TParams& s : starts) tryFrom(scanData, s, run.Fit);
    if (std::isfinite(run.Fit.Sse)) {
        for (double shift : {-sampleStep, sampleStep}) {
            TParams p = run.Fit.Params;
            p[1] += shift;
            tryFrom(scanData, p, run.Fit);
        }
    }
    run.ScanFit = run.Fit;
    if (full && std::isfinite(run.Fit.Sse)) {
        TLocalFit<M::P> best;
        tryFrom(*full, run.Fit.Params, best);
        for (const TParams& s : fullStarts) tryFrom(*full, s, best);
        run.Fit = best;
    }
    run.Ok = std::isfinite(run.Fit.Sse);
    for (int j = 0; j < M::P; ++j) run.Ok = run.Ok && std::isfinite(run.Fit.Params[j]);
    return run;
}

struct TRecordStats {
    int Count = 0;
    double SumOfSquaresAboutMean = 0.0;
    double Resolution = 0.0;  // what single-precision samples can resolve, for ln(SSE)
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
    if (compress) points = Compress(data, CompressedPoints);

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

        // The typical sampling step of the scanned points.
        std::vector<double> steps;
        for (std::size_t i = 1; i < scanData.size(); ++i) steps.push_back(scanData.tau(i) - scanData.tau(i - 1));
        const double step = Median(std::move(steps));
        // A lag this long makes a self-regulating model an integrator over the record.
        const double longLag = 1e3 * span;
        // Both levels of a start: on the scanned points and, for a long record, on every sample.
        struct TStarts {
            std::vector<TParams> Scan, Full;
        };
        auto startsFromRun = [](TStarts& starts, const auto& run, auto make) {
            if (!run.Ok) return;
            for (const TParams& p : make(run.ScanFit.Params)) starts.Scan.push_back(p);
            for (const TParams& p : make(run.Fit.Params)) starts.Full.push_back(p);
        };

        // I-Tt: the exact scan.
        auto itt = RunModel<TITt>(scanData, full, {ExactIntegratorScan(scanData)}, bounds, step);
        fits.Models[2] = Summarise(TFitModelKind::ITt, itt, stats, stepHeight, start);

        // I-T1-Tt from its brackets and from I-Tt's optimum with a short lag taken from its
        // dead time.
        TStarts it1;
        it1.Scan = startsFrom(it1Minima, BracketsPerModel - 2, false, 1);
        startsFromRun(it1, itt, [&](const TParams& q) {
            std::vector<TParams> out;
            for (double lag : {1e-3 * span, 0.3 * q[1]}) {
                TParams p = q;
                p[2] = std::max(lag, 1e-3 * span);
                p[1] = q[1] - lag + 1e-3 * span;
                out.push_back(p);
            }
            return out;
        });
        auto it1Run = RunModel<TIT1Tt>(scanData, full, it1.Scan, bounds, step, it1.Full);
        fits.Models[3] = Summarise(TFitModelKind::IT1Tt, it1Run, stats, stepHeight, start);

        // PT1-Tt from its brackets and from I-Tt as the limit of a very long lag.
        TStarts pt1;
        pt1.Scan = startsFrom(pt1Minima, BracketsPerModel, false, 0);
        startsFromRun(pt1, itt, [&](const TParams& q) { return std::vector<TParams>{{q[0] * longLag, q[1], longLag, 0.0}}; });
        auto pt1Run = RunModel<TPT1Tt>(scanData, full, pt1.Scan, bounds, step, pt1.Full);
        fits.Models[0] = Summarise(TFitModelKind::PT1Tt, pt1Run, stats, stepHeight, start);

        // PT2-Tt from its bracket; from PT1-Tt's optimum with a second lag taken from the dead
        // time (which keeps the response close); and from I-T1-Tt with a very long first lag.
        TStarts pt2;
        pt2.Scan = startsFrom(pt2Minima, BracketsPerModel - 2, true, 0);
        startsFromRun(pt2, pt1Run, [&](const TParams& q) {
            std::vector<TParams> out;
            for (double share : {0.01, 0.1, 0.3}) {
                TParams p = q;
                p[3] = share * q[2];
                p[1] = std::max(q[1] - p[3], 0.0);
                out.push_back(p);
            }
            return out;
        });
        startsFromRun(pt2, it1Run, [&](const TParams& q) { return std::vector<TParams>{{q[0] * longLag, q[1], longLag, q[2]}}; });
        auto pt2Run = RunModel<TPT2Tt>(scanData, full, pt2.Scan, bounds, step, pt2.Full);
        fits.Models[1] = Summarise(TFitModelKind::PT2Tt, pt2Run, stats, stepHeight, start);
    };
    if (compress)
        fitOn(points);
    else
        fitOn(data);
}

} // namespace

TModelFits FitProcessModels(std::span<const float> time, std::span<const float> input,
                            std::span<const float> output) {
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
        if (i > 0 && time[i] < time[i - 1])
            return refuse("Zeitwerte fallen; keine Modellanpassung.");
    }
    if (!(time[n - 1] > time[0])) return refuse("Alle Zeitwerte sind gleich; keine Modellanpassung.");

    std::vector<double> lateInputs(input.begin() + static_cast<std::ptrdiff_t>(n / 2), input.begin() + static_cast<std::ptrdiff_t>(n));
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
    const double margin = self->Bic - integ->Bic;  // > 0: the integrating model is better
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
    return suggestion;
}

std::string TProcessTypeSuggestion::Text() const {
    if (Type == TProcessType::Unknown) return {};
    const char* type = Type == TProcessType::SelfRegulating ? "mit Ausgleich" : "ohne Ausgleich";
    const long double shown = std::floor(static_cast<long double>(std::max(FitPercent, 0.0)) + 0.5L);
    return std::string("Vorschlag: ") + type + " (Modell " + std::string(FitModelName(Model)) + " passt zu " +
           zx::FormatValue("%.0f", shown) + " %)";
}

} // namespace loopsmith
