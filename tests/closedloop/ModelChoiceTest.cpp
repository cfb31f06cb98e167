// Which process models the dialog offers for the analysis results, and why the others not.
#include "closedloop/ClosedLoopModel.h"
#include "closedloop/ModelChoice.h"
#include "tests/closedloop/SampleProcess.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using test::SampleCharacteristics;

struct TChoiceCase {
    const char* Name;
    TProcessType Process;
    void (*Change)(TCharacteristics&);
    std::array<const char*, ProcessModelKindCount> Reasons; // "" where the model is offered
    TProcessModelKind Default;                              // the model a check starts with
};

void PrintTo(const TChoiceCase& c, std::ostream* os) {
    *os << c.Name;
}

// Without fits every fitted model says so.
constexpr const char* NotFitted = "Modell nicht angepasst";

const TChoiceCase Cases[] = {
    {"SelfRegulating",
     TProcessType::SelfRegulating,
     [](TCharacteristics&) {},
     {"", "", "", "nur für Prozesse ohne Ausgleich", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PT1Tt},
    {"Integrating",
     TProcessType::Integrating,
     [](TCharacteristics&) {},
     {"nur für Prozesse mit Ausgleich", "nur für Prozesse mit Ausgleich", "nur für Prozesse mit Ausgleich", "",
      NotFitted, NotFitted, NotFitted},
     TProcessModelKind::Integrating},
    {"Unknown",
     TProcessType::Unknown,
     [](TCharacteristics&) {},
     {"Prozesstyp nicht bestimmt", "Prozesstyp nicht bestimmt", "Prozesstyp nicht bestimmt",
      "Prozesstyp nicht bestimmt", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PT1Tt},
    {"NoFitNoOrder",
     TProcessType::SelfRegulating,
     [](TCharacteristics& v) {
         v.T1 = 0.0L;
         v.n = 0;
     },
     {"PT1-Tt-Approximation (T1) fehlt", "PTn-Approximation (n) fehlt", "", "nur für Prozesse ohne Ausgleich",
      NotFitted, NotFitted, NotFitted},
     TProcessModelKind::Tangent},
    {"NoGain",
     TProcessType::SelfRegulating,
     [](TCharacteristics& v) { v.KS = 0.0L; },
     {"KS fehlt", "KS fehlt", "KS fehlt", "nur für Prozesse ohne Ausgleich", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PT1Tt},
    {"NoTangentZeroDelays",
     TProcessType::SelfRegulating,
     [](TCharacteristics& v) {
         v.Tg = 0.0L;
         v.Tt = 0.0L;
         v.Tu = 0.0L;
     },
     {"", "", "Wendetangente (Tg) fehlt", "nur für Prozesse ohne Ausgleich", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PT1Tt},
    {"IntegratingWithoutKIS",
     TProcessType::Integrating,
     [](TCharacteristics& v) { v.KIS = 0.0L; },
     {"nur für Prozesse mit Ausgleich", "nur für Prozesse mit Ausgleich", "nur für Prozesse mit Ausgleich", "KIS fehlt",
      NotFitted, NotFitted, NotFitted},
     TProcessModelKind::Integrating},
    {"OrderBeyondTable",
     TProcessType::SelfRegulating,
     [](TCharacteristics& v) { v.n = 11; },
     {"", "PTn-Approximation (n) fehlt", "", "nur für Prozesse ohne Ausgleich", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PT1Tt},
    {"NoFit",
     TProcessType::SelfRegulating,
     [](TCharacteristics& v) { v.T1 = 0.0L; },
     {"PT1-Tt-Approximation (T1) fehlt", "", "", "nur für Prozesse ohne Ausgleich", NotFitted, NotFitted, NotFitted},
     TProcessModelKind::PTn},
};

class ModelChoice : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(ModelChoice, OffersWhatTheValuesAllow) {
    const TChoiceCase& c = GetParam();
    TCharacteristics values = SampleCharacteristics();
    c.Change(values);
    const auto models = AvailableModels(c.Process, values);
    for (int i = 0; i < ProcessModelKindCount; ++i) {
        EXPECT_EQ(models[i].MissingReason, c.Reasons[i]) << ProcessModelName(models[i].Model.Kind);
        EXPECT_EQ(models[i].Available(), std::string(c.Reasons[i]).empty());
    }
    EXPECT_EQ(DefaultModelKind(c.Process, models), c.Default);
    EXPECT_EQ(ChooseModel(c.Process, values, std::nullopt).Model.Kind, c.Default);
    // A model asked for is taken even when the values do not allow it; its reason says why.
    EXPECT_EQ(ChooseModel(c.Process, values, TProcessModelKind::Tangent).MissingReason, c.Reasons[2]);
}

INSTANTIATE_TEST_SUITE_P(Values, ModelChoice, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The parameters each model takes from the fields.
TEST(ModelChoice, ModelsCarryTheirFields) {
    const auto self = AvailableModels(TProcessType::SelfRegulating, SampleCharacteristics());
    const auto integrating = AvailableModels(TProcessType::Integrating, SampleCharacteristics());
    struct TExpected {
        TProcessModel Model;
        double Gain, Lag;
        int Order;
        double DeadTime;
    };
    const TExpected expected[] = {{self[0].Model, 2.0, 7.0, 1, 1.5},
                                  {self[1].Model, 2.0, 2.0, 4, 0.0},
                                  {self[2].Model, 2.0, 8.0, 1, 1.0},
                                  {integrating[3].Model, 0.5, 0.0, 0, 1.0}};
    for (const TExpected& e : expected) {
        SCOPED_TRACE(ProcessModelName(e.Model.Kind));
        EXPECT_DOUBLE_EQ(e.Model.Gain, e.Gain);
        EXPECT_DOUBLE_EQ(e.Model.Lag, e.Lag);
        EXPECT_EQ(e.Model.Order, e.Order);
        EXPECT_DOUBLE_EQ(e.Model.DeadTime, e.DeadTime);
    }
}

// What the dialog's buttons and the command line's table show of a model.
TEST(ModelChoice, CaptionsNameTheParameters) {
    const auto self = AvailableModels(TProcessType::SelfRegulating, SampleCharacteristics());
    const auto integrating = AvailableModels(TProcessType::Integrating, SampleCharacteristics());
    EXPECT_EQ(ModelCaption(self[0]), "P-T1-Tt: KS = 2, T1 = 7, Tt = 1.5");
    EXPECT_EQ(ModelCaption(self[1]), "P-Tn: KS = 2, T = 2, n = 4");
    EXPECT_EQ(ModelCaption(self[2]), "Wendetangente: KS = 2, Tg = 8, Tu = 1");
    EXPECT_EQ(ModelCaption(self[3]), "I-Tt (ohne Ausgleich) – nur für Prozesse ohne Ausgleich");
    EXPECT_EQ(ModelCaption(integrating[3]), "I-Tt (ohne Ausgleich): KIS = 0.5, Tu = 1");
}

// The fits of a record offer three models, take the best as the default whatever the process
// type says, and give the fit's reason where a model could not be fitted.
TEST(ModelChoice, FittedModelsComeFromTheFits) {
    TModelFits fits;
    fits.Ok = true;
    auto set = [&](TFitModelKind kind, TFitModelParameters p, double bic) {
        TModelFit& m = fits.Models[static_cast<int>(kind)];
        m.Kind = kind;
        m.Ok = true;
        m.Parameters = p;
        m.Bic = bic;
        m.FitPercent = 95.0;
    };
    set(TFitModelKind::PT1Tt, {1.3, 40.0, 0.0, 12.0}, -100.0);
    set(TFitModelKind::PT2Tt, {1.2, 30.0, 9.0, 5.0}, -120.0);
    set(TFitModelKind::IT1Tt, {0.01, 5.0, 0.0, 3.0}, -500.0); // better, but not offered
    fits.Models[static_cast<int>(TFitModelKind::ITt)].Failure = "Modell ließ sich nicht anpassen.";
    using K = TProcessModelKind;
    for (TProcessType type : {TProcessType::SelfRegulating, TProcessType::Unknown}) {
        const auto models = AvailableModels(type, SampleCharacteristics(), &fits);
        const auto& pt1 = models[static_cast<int>(K::FittedPT1Tt)];
        const auto& pt2 = models[static_cast<int>(K::FittedPT2Tt)];
        const auto& itt = models[static_cast<int>(K::FittedITt)];
        ASSERT_TRUE(pt1.Available());
        ASSERT_TRUE(pt2.Available());
        EXPECT_EQ(itt.MissingReason, "Modell ließ sich nicht anpassen.");
        EXPECT_FALSE(pt1.Best);
        EXPECT_TRUE(pt2.Best);
        EXPECT_EQ(DefaultModelKind(type, models), K::FittedPT2Tt);
        EXPECT_EQ(ModelCaption(pt2), "Angepasst: PT2-Tt: KS = 1.2, T1 = 30, T2 = 9, Tt = 5");
        EXPECT_EQ(ModelCaption(pt1), "Angepasst: PT1-Tt: KS = 1.3, T1 = 40, Tt = 12");
        EXPECT_EQ(ChooseModel(type, SampleCharacteristics(), std::nullopt, &fits).Model.Kind, K::FittedPT2Tt);
        EXPECT_EQ(ChooseModel(type, SampleCharacteristics(), K::PTn, &fits).Model.Kind, K::PTn);
    }
    // An integrating fit is an integrating loop; a fit with a negative gain is not offered.
    set(TFitModelKind::ITt, {0.02, 0.0, 0.0, 4.0}, -130.0);
    set(TFitModelKind::PT2Tt, {-1.2, 30.0, 9.0, 5.0}, -200.0);
    const auto models = AvailableModels(TProcessType::Integrating, SampleCharacteristics(), &fits);
    const auto& itt = models[static_cast<int>(K::FittedITt)];
    EXPECT_TRUE(itt.Model.IsIntegrating());
    EXPECT_TRUE(itt.Best);
    EXPECT_EQ(ModelCaption(itt), "Angepasst: I-Tt: KIS = 0.02, Tt = 4");
    EXPECT_FALSE(models[static_cast<int>(K::FittedPT2Tt)].Available());
    EXPECT_EQ(ProcessModelKey(K::FittedITt), "fit-itt");
    // A model that explains the record too little does not stand in for the plant.
    fits.Models[static_cast<int>(TFitModelKind::ITt)].FitPercent = 31.6;
    EXPECT_EQ(AvailableModels(TProcessType::Integrating, SampleCharacteristics(), &fits)[static_cast<int>(K::FittedITt)]
                  .MissingReason,
              "angepasstes Modell passt nur zu 32 %");
}

} // namespace
} // namespace loopsmith
