// The characteristic values of a fitted model's response, found by the classic analyses,
// and the notes where measured values stray from them.
#include "analysis/ModelCharacteristics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loopsmith {
namespace {

TModelFit Fitted(TFitModelKind kind, TFitModelParameters p, double stepHeight = 4.0) {
    TModelFit fit;
    fit.Kind = kind;
    fit.Ok = true;
    fit.Parameters = p;
    fit.StepHeight = stepHeight;
    return fit;
}

// A first-order lag with dead time has its steepest point at the end of the dead time, so its
// tangent gives Tu = Tt and Tg = T1; TΣ = T1 + Tt; the level x is reached at Tt − T1·ln(1 − x).
TEST(ModelCharacteristics, FirstOrderLagGivesItsKnownValues) {
    const double K = 1.3, T1 = 40.0, Tt = 12.0;
    const TModelCharacteristics c = CharacteristicsOfModel(Fitted(TFitModelKind::PT1Tt, {K, T1, 0.0, Tt}), 300.0);
    ASSERT_TRUE(c.Ok);
    EXPECT_EQ(c.Type, TProcessType::SelfRegulating);
    const double dt = (Tt + 12.0 * T1) / (ModelResponseSamples - 1); // the response's step
    const TCharacteristicValues& v = c.Values;
    ASSERT_TRUE(v.KS && v.TSum && v.Tu && v.Tg && v.T10 && v.T50 && v.T90 && v.Ta && v.T1 && v.Tt);
    EXPECT_FALSE(v.KIS);
    EXPECT_NEAR(*v.KS, K, 1e-4 * K);
    EXPECT_NEAR(*v.TSum, T1 + Tt, dt);
    EXPECT_NEAR(*v.Tu, Tt, 2.0 * dt);
    EXPECT_NEAR(*v.Tg, T1, 0.02 * T1);
    EXPECT_NEAR(*v.T10, Tt - T1 * std::log(0.9), dt);
    EXPECT_NEAR(*v.T50, Tt - T1 * std::log(0.5), dt);
    EXPECT_NEAR(*v.T90, Tt - T1 * std::log(0.1), dt);
    // The classic PT1-Tt approximation sees the same model, on its grid of dead times.
    EXPECT_NEAR(*v.T1, T1, 0.1 * T1);
    EXPECT_NEAR(*v.Tt, Tt, 0.5 * (Tt + 12.0 * T1) / 49.0);
    EXPECT_GE(v.n, 1);
    EXPECT_FALSE(c.Spread.Tu); // no uncertainty given
}

TEST(ModelCharacteristics, IntegratorGivesItsGainAndDelay) {
    const TModelCharacteristics c =
        CharacteristicsOfModel(Fitted(TFitModelKind::IT1Tt, {0.064, 3.0, 0.0, 0.71}), 100.0);
    ASSERT_TRUE(c.Ok);
    EXPECT_EQ(c.Type, TProcessType::Integrating);
    ASSERT_TRUE(c.Values.KIS && c.Values.Tu);
    EXPECT_NEAR(*c.Values.KIS, 0.064, 1e-4);
    // The end asymptote of the integrator with lag crosses zero at Tt + T1.
    EXPECT_NEAR(*c.Values.Tu, 3.71, 0.05);
    EXPECT_FALSE(c.Values.KS || c.Values.TSum || c.Values.Tg || c.Values.T50);
}

TEST(ModelCharacteristics, SpreadFollowsTheParametersUncertainty) {
    TModelFit fit = Fitted(TFitModelKind::PT1Tt, {2.0, 20.0, 0.0, 5.0});
    fit.Uncertainty = TFitModelParameters{0.0, 0.0, 0.0, 1.5}; // only the dead time is uncertain
    const TModelCharacteristics c = CharacteristicsOfModel(fit, 200.0);
    ASSERT_TRUE(c.Spread.Tu && c.Spread.TSum && c.Spread.KS);
    EXPECT_NEAR(*c.Spread.Tu, 1.5, 0.3);
    EXPECT_NEAR(*c.Spread.TSum, 1.5, 0.3);
    EXPECT_NEAR(*c.Spread.KS, 0.0, 1e-6);
}

TEST(ModelCharacteristics, UnfittedModelHasNoValues) {
    TModelFit fit;
    EXPECT_FALSE(CharacteristicsOfModel(fit, 10.0).Ok);
    EXPECT_FALSE(CharacteristicsOfModel(Fitted(TFitModelKind::PT1Tt, {1.0, 1.0, 0.0, 0.0}), 0.0).Ok);
}

TEST(ModelCharacteristics, NotesWhereTheMeasuredValueStrays) {
    TModelCharacteristics model;
    model.Ok = true;
    model.Values.Tu = 0.1;
    model.Values.Tg = 100.0;
    model.Values.KIS = 0.064;
    model.Spread.Tg = 2.0;
    struct TCase {
        const char* What;
        TCharacteristicValues Measured;
        std::vector<std::string> Notes;
    };
    TCharacteristicValues noisy;
    noisy.Tu = 499.6;
    noisy.Tg = 1.25;
    noisy.KIS = -0.27;
    TCharacteristicValues close;
    close.Tu = 1.05;  // within one sampling step (1 s) and a tenth
    close.Tg = 116.5; // within three spreads, a tenth and a step: 6 + 10 + 1
    close.KIS = 0.07; // within a tenth
    TCharacteristicValues unmeasured;
    const TCase cases[] = {
        {"noisy",
         noisy,
         {"Streckenverstärkung vom Rauschen bestimmt: KIS = -0.27 gemessen, 0.064 am Modell",
          "Wendetangente vom Rauschen bestimmt: Tu = 499.6 s gemessen, 0.1 s am Modell",
          "Wendetangente vom Rauschen bestimmt: Tg = 1.25 s gemessen, 100 s am Modell"}},
        {"close", close, {}},
        {"unmeasured", unmeasured, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ModelDeviationNotes(model, c.Measured, 1.0), c.Notes);
    }
    TCharacteristicValues beyond = close;
    beyond.Tg = 117.5;
    EXPECT_EQ(ModelDeviationNotes(model, beyond, 1.0).size(), 1u);
}

// The notes from the values alone, the spread added only where it decides a note, are the
// notes of the values with their whole spread.
TEST(ModelCharacteristics, SpreadComputedWhereItDecidesGivesTheSameNotes) {
    TModelFit fit = Fitted(TFitModelKind::PT1Tt, {2.0, 20.0, 0.0, 5.0});
    fit.Uncertainty = TFitModelParameters{0.01, 0.5, 0.0, 1.5};
    const TModelCharacteristics whole = CharacteristicsOfModel(fit, 200.0);
    ASSERT_TRUE(whole.Ok && whole.Values.Tu && whole.Spread.Tu && whole.Values.KS && whole.Values.TSum);
    const double tu = *whole.Values.Tu, spread = *whole.Spread.Tu;
    ASSERT_GT(spread, 1.0);
    const double withoutSpread = 0.1 * tu + 1.0; // the allowance of a time at a step of 1 s
    struct TCase {
        const char* What;
        double TuOffset;
        bool Noted;
    };
    const TCase cases[] = {
        {"within the allowance without the spread", 0.5 * withoutSpread, false},
        {"beyond it, within three spreads more", withoutSpread + 2.0 * spread, false},
        {"beyond both", withoutSpread + 4.0 * spread, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TCharacteristicValues measured;
        measured.Tu = tu + c.TuOffset;
        measured.KS = *whole.Values.KS;
        measured.TSum = *whole.Values.TSum + 0.5;
        TModelCharacteristics values = ValuesOfModel(fit, 200.0);
        EXPECT_FALSE(values.Spread.Tu);
        const std::vector<std::string> notes = ModelDeviationNotes(values, fit, 200.0, measured, 1.0);
        EXPECT_EQ(notes, ModelDeviationNotes(whole, measured, 1.0));
        EXPECT_EQ(notes.size(), c.Noted ? 1u : 0u);
        // The spread only where the note depended on it.
        EXPECT_EQ(values.Spread.Tu.has_value(), c.TuOffset > withoutSpread);
        EXPECT_FALSE(values.Spread.KS || values.Spread.TSum || values.Spread.Tt);
        if (values.Spread.Tu) { EXPECT_EQ(*values.Spread.Tu, spread); }
    }
}

} // namespace
} // namespace loopsmith
