// The least-squares model fits against an independent fit of the same logs, on logs whose
// truth is known, and their refusals, glitch handling and type suggestion.
#include "analysis/ModelFit.h"

// The four-lane arithmetic is called here without AVX, inlined, so the calling convention that
// GCC and clang note never comes to be used.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#include "analysis/ModelFitLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loopsmith {
namespace {

struct TLog {
    std::vector<float> Time, Input, Output;
};

TLog ReadLog(const std::string& name) {
    TLog log;
    std::ifstream in(std::string(LOOPSMITH_REFERENCE_DIR) + "/" + name + ".csv");
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        float t = 0, u = 0, y = 0;
        char comma = 0;
        cells >> t >> comma >> u >> comma >> y;
        log.Time.push_back(t);
        log.Input.push_back(u);
        log.Output.push_back(y);
    }
    return log;
}

TModelFits Fit(const TLog& log) {
    return FitProcessModels(log.Time, log.Input, log.Output);
}

TFitModelKind KindNamed(const std::string& name) {
    for (TFitModelKind kind : FitModelKinds)
        if (FitModelName(kind) == name) return kind;
    ADD_FAILURE() << "no model " << name;
    return TFitModelKind::PT1Tt;
}

// The smallest sum of squares that SciPy's least_squares ("trf", tolerances 1e-12) reached
// from the true parameters and a spread of other starts, with its parameters (gain, time
// constants, dead time), for every model on every log; made by
// tests/analysis/reference/model_fit_references.py, which also wrote the logs.
struct TReference {
    const char* Log;
    const char* Model;
    double Sse;
    std::vector<double> Params;
};

const std::vector<TReference>& References() {
    static const std::vector<TReference> rows = {
        {"pt1_noise", "PT1-Tt", 4.41206920238, {1.300869279, 39.97395825, 12.41755845}},
        {"pt1_noise", "PT2-Tt", 4.4103793957, {1.300855606, 39.96261728, 0.4630840163, 11.96193107}},
        {"pt1_noise", "I-Tt", 7373.76775735, {0.004751782503, 2.463242819e-18}},
        {"pt1_noise", "I-T1-Tt", 7373.76778478, {0.004751782509, 3.99e-07, 3.102227604e-32}},
        {"pt1_jitter", "PT1-Tt", 0.745433239827, {0.7006485795, 25.18059735, 6.513765816}},
        {"pt1_jitter", "PT2-Tt", 0.745433239827, {0.7006485796, 25.18059737, 2.001196277e-05, 6.513745792}},
        {"pt1_jitter", "I-Tt", 1900.39908079, {0.003444846595, 9.301543802e-21}},
        {"pt1_jitter", "I-T1-Tt", 1900.39908761, {0.003444846599, 2.991709595e-07, 3.345855458e-22}},
        {"pt1_quantised", "PT1-Tt", 1.51141294604, {2.001168217, 30.09944187, 4.118619321}},
        {"pt1_quantised", "PT2-Tt", 1.51141294604, {2.001168217, 30.09944188, 0.001734019245, 4.116885241}},
        {"pt1_quantised", "I-Tt", 14386.831044, {0.009789828086, 4.820323352e-19}},
        {"pt1_quantised", "I-T1-Tt", 14386.8310978, {0.009789828097, 2.990000003e-07, 8.615690451e-29}},
        {"pt1_glitches", "PT1-Tt", 3.53450978821, {1.101386539, 50.58034356, 19.76343534}},
        {"pt1_glitches", "PT2-Tt", 3.53148491455, {1.101331055, 50.5327129, 1.009266417, 18.78453749}},
        {"pt1_glitches", "I-Tt", 3790.5009085, {0.003938318186, 1.099985296e-18}},
        {"pt1_glitches", "I-T1-Tt", 3790.50092336, {0.003938318191, 3.99e-07, 1.069148234e-23}},
        {"pt2_noise", "PT1-Tt", 6.53597298224, {0.8036660922, 64.85743926, 19.52951882}},
        {"pt2_noise", "PT2-Tt", 5.1973689425, {0.8013999639, 60.82236733, 13.38943893, 8.765841316}},
        {"pt2_noise", "I-Tt", 2693.83878122, {0.002303086157, 4.719966084e-22}},
        {"pt2_noise", "I-T1-Tt", 2693.8387919, {0.00230308616, 4.99e-07, 6.683060149e-29}},
        {"pt2_fast", "PT1-Tt", 6.69097116802, {1.518260192, 3.6206823, 1.244336337}},
        {"pt2_fast", "PT2-Tt", 0.0716413717331, {1.500234567, 3.008147338, 1.189467082, 0.4542682308}},
        {"pt2_fast", "I-Tt", 2184.85118452, {0.1037989975, 3.283690264e-17}},
        {"pt2_fast", "I-T1-Tt", 2184.85119404, {0.1037989976, 1.989969063e-08, 2.291562044e-25}},
        {"itt_noise", "PT1-Tt", 3.65356585786, {59.19551723, 14587.09423, 21.46472909}},
        {"itt_noise", "PT2-Tt", 3.64160914479, {54.63983856, 13446.74627, 4.147508055, 17.44316763}},
        {"itt_noise", "I-Tt", 3.73223160009, {0.004005603081, 20.62763889}},
        {"itt_noise", "I-T1-Tt", 3.72824302618, {0.004005929708, 2.650994875, 17.99732978}},
        {"itt_level", "PT1-Tt", 0.00175764468337, {1913.64, 298999.9962, 0.7086343378}},
        {"itt_level", "PT2-Tt", 0.00175901300208, {596.6708351, 93217.69413, 3.110715291e-05, 0.7091474496}},
        {"itt_level", "I-Tt", 0.00175706805813, {0.006399820506, 0.7083951639}},
        {"itt_level", "I-T1-Tt", 0.00175706805813, {0.006399820506, 1.329321044e-05, 0.7083818696}},
        {"it1_noise", "PT1-Tt", 6.10078189207, {15727.96102, 3989150.085, 47.04244712}},
        {"it1_noise", "PT2-Tt", 3.91871122564, {132.721159, 29.22644074, 33004.82371, 21.66007096}},
        {"it1_noise", "I-Tt", 6.09944009392, {0.003940732594, 46.93383754}},
        {"it1_noise", "I-T1-Tt", 3.92181741665, {0.003995304474, 28.20578446, 22.08813466}},
    };
    return rows;
}

// Our sum of squares may exceed SciPy's only by what its own convergence test leaves open:
// both stop once a step gains less than about 1e-9 of the sum.
constexpr double SseSlack = 1e-8;

TEST(ModelFit, SumOfSquaresNoLargerThanTheReferenceFit) {
    for (const TReference& row : References()) {
        SCOPED_TRACE(std::string(row.Log) + " " + row.Model);
        const TModelFits fits = Fit(ReadLog(row.Log));
        ASSERT_TRUE(fits.Ok) << fits.Failure;
        const TModelFit& m = fits.Model(KindNamed(row.Model));
        ASSERT_TRUE(m.Ok) << m.Failure;
        EXPECT_LE(m.SumOfSquares, row.Sse * (1.0 + SseSlack)) << "K " << m.Parameters.Gain << " T1 " << m.Parameters.T1
                                                              << " T2 " << m.Parameters.T2 << " Tt " << m.Parameters.Tt;
    }
}

// The true model's parameters lie within what the noise allows: four of the fit's own
// standard deviations, which also shows that the uncertainty is not understated.
struct TTruth {
    const char* Log;
    TFitModelKind Model;
    TFitModelParameters Truth;
    int Glitches;
    TProcessType Type;
};

const TTruth Truths[] = {
    {"pt1_noise", TFitModelKind::PT1Tt, {1.3, 40.0, 0.0, 12.3}, 0, TProcessType::SelfRegulating},
    {"pt1_jitter", TFitModelKind::PT1Tt, {0.7, 25.0, 0.0, 6.6}, 0, TProcessType::SelfRegulating},
    {"pt1_quantised", TFitModelKind::PT1Tt, {2.0, 30.0, 0.0, 4.2}, 0, TProcessType::SelfRegulating},
    {"pt1_glitches", TFitModelKind::PT1Tt, {1.1, 50.0, 0.0, 20.0}, 4, TProcessType::SelfRegulating},
    {"pt2_noise", TFitModelKind::PT2Tt, {0.8, 60.0, 15.0, 7.4}, 0, TProcessType::SelfRegulating},
    {"pt2_fast", TFitModelKind::PT2Tt, {1.5, 3.0, 1.2, 0.45}, 0, TProcessType::SelfRegulating},
    {"itt_noise", TFitModelKind::ITt, {0.004, 0.0, 0.0, 20.5}, 0, TProcessType::Integrating},
    {"itt_level", TFitModelKind::ITt, {0.0064, 0.0, 0.0, 0.71}, 1, TProcessType::Integrating},
    {"it1_noise", TFitModelKind::IT1Tt, {0.004, 30.0, 0.0, 20.5}, 0, TProcessType::Integrating},
};

TEST(ModelFit, TrueModelRecoveredWithinItsUncertainty) {
    for (const TTruth& c : Truths) {
        SCOPED_TRACE(c.Log);
        const TModelFits fits = Fit(ReadLog(c.Log));
        const TModelFit& m = fits.Model(c.Model);
        ASSERT_TRUE(m.Ok);
        ASSERT_TRUE(m.Uncertainty.has_value());
        const TFitModelParameters& p = m.Parameters;
        const TFitModelParameters& u = *m.Uncertainty;
        EXPECT_NEAR(p.Gain, c.Truth.Gain, 4.0 * u.Gain);
        EXPECT_NEAR(p.Tt, c.Truth.Tt, 4.0 * u.Tt);
        EXPECT_NEAR(p.T1, c.Truth.T1, 4.0 * u.T1);
        EXPECT_NEAR(p.T2, c.Truth.T2, 4.0 * u.T2);
        EXPECT_GE(p.T1, p.T2);
        EXPECT_EQ(fits.GlitchesDropped, c.Glitches);
        EXPECT_EQ(SuggestProcessType(fits).Type, c.Type);
    }
}

TEST(ModelFit, QualityFiguresFollowTheirDefinitions) {
    const TLog log = ReadLog("pt2_noise");
    const TModelFits fits = Fit(log);
    double mean = 0.0;
    for (float y : log.Output) mean += y;
    mean /= static_cast<double>(log.Output.size());
    for (const TModelFit& m : fits.Models) {
        SCOPED_TRACE(std::string(FitModelName(m.Kind)));
        double sse = 0.0, sst = 0.0;
        for (std::size_t i = 0; i < log.Output.size(); ++i) {
            const double r = log.Output[i] - m.Response(log.Time[i]);
            sse += r * r;
            sst += (log.Output[i] - mean) * (log.Output[i] - mean);
        }
        const double n = static_cast<double>(log.Output.size());
        EXPECT_NEAR(m.SumOfSquares, sse, 1e-9 * sse);
        EXPECT_NEAR(m.FitPercent, 100.0 * (1.0 - std::sqrt(sse / sst)), 1e-9);
        EXPECT_NEAR(m.Rmse, std::sqrt(sse / n), 1e-12);
        EXPECT_NEAR(m.Noise, std::sqrt(sse / (n - m.ParameterCount)), 1e-12);
        EXPECT_NEAR(m.Bic, n * std::log(sse / n) + m.ParameterCount * std::log(n), 1e-9);
    }
    ASSERT_TRUE(fits.Best.has_value());
    EXPECT_EQ(*fits.Best, TFitModelKind::PT2Tt);
    // The noise was 0.1.
    EXPECT_NEAR(fits.Model(TFitModelKind::PT2Tt).Noise, 0.1, 0.01);
    EXPECT_NEAR(fits.NoiseEstimate, 0.1, 0.015);
}

// Without noise the fit is exact whatever the spacing of the samples, also for a dead time
// between two samples and for lags that are nearly equal.
TEST(ModelFit, NoiseFreeUnevenRecordFittedExactly) {
    struct TCase {
        TFitModelKind Kind;
        TFitModelParameters Truth;
    };
    const TCase cases[] = {
        {TFitModelKind::PT1Tt, {2.5, 7.0, 0.0, 3.3}},   {TFitModelKind::PT2Tt, {0.6, 9.0, 4.0, 1.7}},
        {TFitModelKind::PT2Tt, {0.6, 6.0, 5.999, 1.7}}, {TFitModelKind::ITt, {0.05, 0.0, 0.0, 4.4}},
        {TFitModelKind::IT1Tt, {0.05, 6.0, 0.0, 2.2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(FitModelName(c.Kind)) + " T2 " + std::to_string(c.Truth.T2));
        TLog log;
        double t = 0.0;
        for (int k = 0; k < 150; ++k) {
            log.Time.push_back(static_cast<float>(t));
            log.Input.push_back(4.0f);
            log.Output.push_back(static_cast<float>(ModelStepResponse(c.Kind, c.Truth, 4.0, log.Time.back())));
            t += k % 3 == 0 ? 0.13 : 0.41; // uneven
        }
        const TModelFits fits = Fit(log);
        const TModelFit& m = fits.Model(c.Kind);
        ASSERT_TRUE(m.Ok);
        EXPECT_EQ(fits.GlitchesDropped, 0);
        EXPECT_GT(m.FitPercent, 99.999);
        EXPECT_NEAR(m.Parameters.Gain, c.Truth.Gain, 1e-4 * c.Truth.Gain);
        EXPECT_NEAR(m.Parameters.Tt, c.Truth.Tt, 1e-3);
        // Nearly equal lags are determined only together: their sum and product.
        if (c.Truth.T2 > 0.99 * c.Truth.T1) {
            EXPECT_NEAR(m.Parameters.T1 + m.Parameters.T2, c.Truth.T1 + c.Truth.T2, 1e-2);
        } else {
            EXPECT_NEAR(m.Parameters.T1, c.Truth.T1, 1e-3 * (1.0 + c.Truth.T1));
            EXPECT_NEAR(m.Parameters.T2, c.Truth.T2, 1e-3 * (1.0 + c.Truth.T2));
        }
    }
}

// A long record is fitted on bin means first and finished on every sample, several samples at
// a time; the sum of squares it reports is still that of the model's exact response at every
// sample, also for nearly equal lags (their own form of the response), a lag shorter than the
// sampling step, and times jittered off their grid.
TEST(ModelFit, LongRecordReportsTheSumOfSquaresOfEverySample) {
    struct TCase {
        const char* What;
        TFitModelKind Kind;
        TFitModelParameters Truth;
    };
    const TCase cases[] = {
        {"nearly equal lags", TFitModelKind::PT2Tt, {0.9, 60.0, 59.99, 12.0}},
        {"short second lag", TFitModelKind::PT2Tt, {1.4, 80.0, 0.3, 7.0}},
        {"integrator with lag", TFitModelKind::IT1Tt, {0.002, 40.0, 0.0, 15.0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLog log;
        std::mt19937 generator(17);
        std::normal_distribution<double> noise(0.0, 0.01);
        std::uniform_real_distribution<double> jitter(-0.05, 0.05); // a tenth of the step
        for (int k = 0; k < 6001; ++k) {
            const double t = k == 0 ? 0.0 : 0.5 * k + jitter(generator);
            log.Time.push_back(static_cast<float>(t));
            log.Input.push_back(2.0f);
            log.Output.push_back(static_cast<float>(ModelStepResponse(c.Kind, c.Truth, 2.0, t) + noise(generator)));
        }
        const TModelFits fits = Fit(log);
        ASSERT_TRUE(fits.Ok) << fits.Failure;
        ASSERT_EQ(fits.GlitchesDropped, 0);                // every sample counts
        EXPECT_NEAR(fits.Model(c.Kind).Rmse, 0.01, 0.001); // the noise
        for (const TModelFit& m : fits.Models) {
            SCOPED_TRACE(std::string(FitModelName(m.Kind)));
            ASSERT_TRUE(m.Ok) << m.Failure;
            double sse = 0.0;
            for (std::size_t i = 0; i < log.Output.size(); ++i) {
                const double r = log.Output[i] - m.Response(log.Time[i]);
                sse += r * r;
            }
            EXPECT_NEAR(m.SumOfSquares, sse, 1e-9 * sse);
        }
    }
}

// PT2-Tt with T2 = 0 is PT1-Tt and I-T1-Tt with T1 = 0 is I-Tt, so on the same samples the
// richer model can always fit at least as well as the one it contains. On long records, fitted
// on bin means first and then refined on every sample, it must still do so: its sum of squares,
// taken here from its reported parameters over every sample, is no larger. A few noisy logs of
// an hour at 1 s of a heater (PT1-Tt) and of a level (I-Tt), and one jittered off its grid.
TEST(ModelFit, RicherModelNeverFitsWorseThanTheOneItContains) {
    struct TCase {
        const char* What;
        TFitModelKind Kind;
        TFitModelParameters Truth;
        double Step, Noise, Jitter;
        unsigned Seed;
    };
    const TCase cases[] = {
        {"heater", TFitModelKind::PT1Tt, {0.8, 240.0, 0.0, 35.0}, 10.0, 0.05, 0.0, 1},
        {"heater, short lag", TFitModelKind::PT1Tt, {1.2, 60.0, 0.0, 8.0}, 5.0, 0.05, 0.0, 2},
        {"heater, jittered", TFitModelKind::PT1Tt, {0.5, 400.0, 0.0, 20.0}, 20.0, 0.05, 0.1, 3},
        {"level", TFitModelKind::ITt, {0.004, 0.0, 0.0, 25.0}, 10.0, 0.05, 0.0, 4},
        {"level, slow", TFitModelKind::ITt, {0.0005, 0.0, 0.0, 3.0}, 10.0, 0.02, 0.0, 5},
    };
    const std::pair<TFitModelKind, TFitModelKind> containing[] = {{TFitModelKind::PT2Tt, TFitModelKind::PT1Tt},
                                                                  {TFitModelKind::IT1Tt, TFitModelKind::ITt}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLog log;
        std::mt19937 generator(c.Seed);
        std::normal_distribution<double> noise(0.0, c.Noise);
        std::uniform_real_distribution<double> jitter(-c.Jitter, c.Jitter);
        for (int k = 0; k < 3600; ++k) {
            const double t = k == 0 ? 0.0 : k + jitter(generator);
            log.Time.push_back(static_cast<float>(t));
            log.Input.push_back(static_cast<float>(c.Step));
            log.Output.push_back(static_cast<float>(ModelStepResponse(c.Kind, c.Truth, c.Step, t) + noise(generator)));
        }
        const TModelFits fits = Fit(log);
        ASSERT_TRUE(fits.Ok) << fits.Failure;
        ASSERT_EQ(fits.GlitchesDropped, 0); // every sample counts
        auto sumOfSquares = [&](const TModelFit& m) {
            double sse = 0.0;
            for (std::size_t i = 0; i < log.Output.size(); ++i) {
                const double r = log.Output[i] - m.Response(log.Time[i]);
                sse += r * r;
            }
            return sse;
        };
        for (const auto& [richKind, containedKind] : containing) {
            const TModelFit &rich = fits.Model(richKind), &contained = fits.Model(containedKind);
            SCOPED_TRACE(std::string(FitModelName(richKind)));
            ASSERT_TRUE(rich.Ok && contained.Ok);
            const double richSse = sumOfSquares(rich), containedSse = sumOfSquares(contained);
            // Beyond the rounding of two ways of writing the same response.
            EXPECT_LE(richSse, containedSse * (1.0 + 1e-12)) << "above by " << richSse / containedSse - 1.0;
            EXPECT_LE(rich.FitPercent, 100.0);
            EXPECT_GE(rich.FitPercent, contained.FitPercent - 1e-9);
            EXPECT_GE(rich.Parameters.T1, rich.Parameters.T2);
        }
    }
}

// The fits' own arithmetic in lanes (two and four wide) against the library's functions, over
// the arguments a pass meets: 0, the tiny, the small where a difference would lose digits, and
// on to where the decay is 0 for the fits.
TEST(ModelFit, LaneArithmeticAgreesWithTheLibrary) {
    using namespace fitlanes;
    std::vector<double> arguments = {0.0, 1e-300, 1e-12, 1e-6, 9.99e-4, 1e-3,  0.05,  0.0999,
                                     0.1, 0.3466, 1.0,   3.0,  45.5,    300.0, 699.99};
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> spread(0.0, 700.0);
    for (int k = 0; k < 2000; ++k) arguments.push_back(spread(generator));
    auto ulps = [](double got, double want) {
        return want == 0.0 ? std::abs(got) : std::abs(got - want) / (std::nextafter(want, 1e300) - want);
    };
    for (double u : arguments) {
        SCOPED_TRACE(u);
        const double decay = std::exp(-u);
        EXPECT_LE(ulps(Decay(Splat<TLane2>(u))[1], decay), 3.0);
        EXPECT_LE(ulps(Decay(Splat<TLane4>(u))[3], decay), 3.0);
        // The difference is only ever asked for with e^(−u) from the chain beside it.
        EXPECT_LE(ulps(-DecayMinusOne(Splat<TLane2>(u), Splat<TLane2>(decay))[0], -std::expm1(-u)), 4.0);
        if (u <= 0.1 && u > 0.0) { EXPECT_LE(ulps(RelativeDecaySmall(Splat<TLane4>(u))[0], -std::expm1(-u) / u), 4.0); }
    }
    EXPECT_EQ(Decay(Splat<TLane2>(DecayLimit))[0], 0.0);
    EXPECT_EQ(Decay(Splat<TLane4>(1e6))[2], 0.0);
    EXPECT_EQ(RelativeDecaySmall(Splat<TLane2>(0.0))[1], 1.0);
}

// The ctest entry ModelFitTwoLanes runs this binary again with LOOPSMITH_FIT_LANES=2, so
// that the two-lane passes of a processor without AVX2 meet the same references.
TEST(ModelFit, PassesAsWideAsTheProcessorAndTheEnvironmentAllow) {
    const char* asked = std::getenv("LOOPSMITH_FIT_LANES");
    if (asked && std::string_view(asked) == "2")
        EXPECT_EQ(ModelFitLanes(), 2);
    else
        EXPECT_EQ(ModelFitLanes(), __builtin_cpu_supports("avx2") ? 4 : 2);
}

TEST(ModelFit, RecordsThatCannotBeFittedAreRefusedWithAReason) {
    const float nan = std::nanf("");
    struct TCase {
        const char* What;
        TLog Log;
        const char* Reason;
    };
    auto ramp = [](int n) {
        TLog log;
        for (int k = 0; k < n; ++k) {
            log.Time.push_back(static_cast<float>(k));
            log.Input.push_back(1.0f);
            log.Output.push_back(1.0f - std::exp(-static_cast<float>(k) / 3.0f));
        }
        return log;
    };
    std::vector<TCase> cases;
    cases.push_back({"9 samples", ramp(9), "Zu wenige Messwerte"});
    TLog withNan = ramp(20);
    withNan.Output[5] = nan;
    cases.push_back({"NaN", withNan, "ungültige Zahlen"});
    TLog falling = ramp(20);
    falling.Time[7] = 3.0f;
    cases.push_back({"falling times", falling, "Zeitwerte fallen"});
    TLog sameTime = ramp(20);
    for (float& t : sameTime.Time) t = 5.0f;
    cases.push_back({"one time", sameTime, "Alle Zeitwerte sind gleich"});
    TLog noStep = ramp(20);
    for (float& u : noStep.Input) u = 0.0f;
    cases.push_back({"no step", noStep, "Eingangssprung ist 0"});
    TLog flat = ramp(20);
    for (float& y : flat.Output) y = 0.25f;
    cases.push_back({"flat output", flat, "Ausgangssignal ist konstant"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TModelFits fits = Fit(c.Log);
        EXPECT_FALSE(fits.Ok);
        EXPECT_FALSE(fits.Best.has_value());
        EXPECT_NE(fits.Failure.find(c.Reason), std::string::npos) << fits.Failure;
        for (const TModelFit& m : fits.Models) EXPECT_FALSE(m.Ok);
        EXPECT_EQ(SuggestProcessType(fits).Type, TProcessType::Unknown);
    }
    EXPECT_TRUE(Fit(ramp(10)).Ok);
}

// A record too short to show the bend of a self-regulating response cannot tell the two
// types apart; a settled one can, and says so in the suggestion's words.
TEST(ModelFit, SuggestionNeedsTheRecordToShowTheType) {
    auto record = [](double length) {
        TLog log;
        const TFitModelParameters truth{1.0, 20.0, 0.0, 2.0};
        for (double t = 0.0; t <= length; t += 0.5) {
            log.Time.push_back(static_cast<float>(t));
            log.Input.push_back(1.0f);
            // A fixed pattern of ±0.002 in place of noise.
            const double wobble = 0.002 * ((static_cast<int>(t * 2.0) * 7919) % 5 - 2) / 2.0;
            log.Output.push_back(static_cast<float>(ModelStepResponse(TFitModelKind::PT1Tt, truth, 1.0, t) + wobble));
        }
        return log;
    };
    const TProcessTypeSuggestion settled = SuggestProcessType(Fit(record(150.0)));
    EXPECT_EQ(settled.Type, TProcessType::SelfRegulating);
    EXPECT_GT(settled.BicMargin, ProcessTypeBicMargin);
    EXPECT_EQ(settled.Model, TFitModelKind::PT1Tt);
    EXPECT_EQ(settled.Text(), "Vorschlag: mit Ausgleich (Modell PT1-Tt passt zu " +
                                  std::to_string(static_cast<int>(std::lround(settled.FitPercent))) + " %)");
    // 5 s of a 20 s lag after 2 s dead time: barely bent.
    EXPECT_NE(SuggestProcessType(Fit(record(5.0))).Type, TProcessType::SelfRegulating);
}

TEST(ModelFit, SuggestionTextRoundsTheFit) {
    TProcessTypeSuggestion s;
    EXPECT_EQ(s.Text(), "");
    s.Type = TProcessType::Integrating;
    s.Model = TFitModelKind::IT1Tt;
    s.FitPercent = 97.5;
    EXPECT_EQ(s.Text(), "Vorschlag: ohne Ausgleich (Modell I-T1-Tt passt zu 98 %)");
    s.Type = TProcessType::SelfRegulating;
    s.Model = TFitModelKind::PT2Tt;
    s.FitPercent = -12.0;
    EXPECT_EQ(s.Text(), "Vorschlag: mit Ausgleich (Modell PT2-Tt passt zu 0 %)");
}

} // namespace
} // namespace loopsmith
