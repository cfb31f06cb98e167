// "loopsmith analyse" and the fitted models: their JSON keys and table section, the notes
// where the measured values are carried by noise, and --rules-from-model.
#include "tests/cli/CommandRun.h"

#include <QJsonArray>

#include <cmath>
#include <cstdint>

namespace loopsmith::cli {
namespace {

using test::RunCommand;
using test::TRun;

QJsonObject Json(const std::vector<std::string>& arguments) {
    const TRun run = RunCommand(arguments);
    EXPECT_EQ(run.Status, ExitOk) << run.Err;
    const std::vector<QJsonObject> lines = test::JsonLines(run.Out);
    EXPECT_EQ(lines.size(), 1u) << run.Out;
    return lines.empty() ? QJsonObject() : lines.front();
}

QStringList Keys(std::initializer_list<const char*> keys) {
    QStringList list;
    for (const char* k : keys) list << k;
    list.sort();
    return list;
}

class ModelCommandTest : public test::TCommandTest {
protected:
    // A first-order lag (KS = 10, T1 = 50 s, Tt = 5 s after the step at 5 s), sampled every
    // 0.1 s; with noise (σ about 0.05, from a fixed sequence) and quantised to 0.1 as a level
    // logger writes it, or clean.
    std::string LagFile(const std::string& name, bool noisy) {
        std::string text = "t,u,y\n";
        std::uint32_t state = 12345;
        for (int k = 0; k < 3000; ++k) {
            const double t = 0.1 * k;
            double y = t > 10.0 ? 10.0 * (1.0 - std::exp(-(t - 10.0) / 50.0)) : 0.0;
            if (noisy) {
                double sum = 0.0; // twelve uniform numbers: about normal, σ 1
                for (int i = 0; i < 12; ++i) {
                    state = state * 1664525u + 1013904223u;
                    sum += state / 4294967296.0;
                }
                y = std::round((y + 0.05 * (sum - 6.0)) / 0.1) * 0.1;
            }
            text += std::to_string(t) + "," + (t < 5.0 ? "0" : "1") + "," + std::to_string(y) + "\n";
        }
        return Write(name, text);
    }
};

TEST_F(ModelCommandTest, JsonCarriesEveryModelUnderItsKeys) {
    const QJsonObject record = Json({"analyse", HeatingFile("heizung.csv"), "--json"});
    const QJsonArray models = record["models"].toArray();
    ASSERT_EQ(models.size(), 4);
    const std::pair<const char*, QStringList> expected[] = {
        {"PT1-Tt", Keys({"KS", "T1", "Tt"})},
        {"PT2-Tt", Keys({"KS", "T1", "T2", "Tt"})},
        {"I-Tt", Keys({"KIS", "Tt"})},
        {"I-T1-Tt", Keys({"KIS", "T1", "Tt"})},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject model = models[i].toObject();
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(model["model"].toString(), expected[i].first);
        QStringList keys = expected[i].second;
        EXPECT_EQ(model["uncertainty"].toObject().keys(), keys);
        keys << "model"
             << "fit_percent"
             << "rmse"
             << "uncertainty";
        keys.sort();
        EXPECT_EQ(model.keys(), keys);
    }
    // The heated process is a double lag of 20 s with gain 0.6 from the step on.
    EXPECT_EQ(record["best_model"].toString(), "PT2-Tt");
    const QJsonObject pt2 = models[1].toObject();
    EXPECT_NEAR(pt2["KS"].toDouble(), 0.6, 1e-4);
    EXPECT_NEAR(pt2["T1"].toDouble() + pt2["T2"].toDouble(), 40.0, 0.05);
    EXPECT_NEAR(pt2["Tt"].toDouble(), 0.0, 0.05);
    EXPECT_GT(pt2["fit_percent"].toDouble(), 99.9);
    const QJsonObject values = record["characteristics_from_model"].toObject();
    EXPECT_EQ(values.keys(), Keys({"KS", "T10", "T50", "T90", "TSum", "Ta", "Tg", "Tu"}));
    EXPECT_NEAR(values["TSum"].toDouble(), 40.0, 0.5);
    // A clean record: the classic methods agree with the model, and nothing is noted.
    EXPECT_NEAR(values["Tu"].toDouble(), record["Tu"].toDouble(), 0.05);
    EXPECT_TRUE(record["warnings"].toArray().isEmpty())
        << QJsonDocument(record["warnings"].toArray()).toJson().toStdString();
    EXPECT_FALSE(record.contains("rules_from_model"));
}

TEST_F(ModelCommandTest, TableShowsTheModelsSection) {
    const TRun run = RunCommand({"analyse", HeatingFile("heizung.csv")});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const std::size_t section = run.Out.find("\nModelle (kleinste Quadrate über ");
    ASSERT_NE(section, std::string::npos) << run.Out;
    EXPECT_LT(run.Out.find("\nKennwerte\n"), section);
    EXPECT_LT(section, run.Out.find("\nReglerparameter\n"));
    EXPECT_NE(run.Out.find("\n  PT2-Tt *  "), std::string::npos);
    EXPECT_NE(run.Out.find("\n  Vorschlag: mit Ausgleich (Modell PT2-Tt passt zu 100 %)\n"), std::string::npos);
    EXPECT_NE(run.Out.find("\n  Kennwerte am Modell PT2-Tt: KS = 0.6, Tu = "), std::string::npos);
}

// Quantised noise carries the inflection tangent away from the plant; the model is not.
TEST_F(ModelCommandTest, NoiseNotesNameTheValuesTheNoiseCarries) {
    const QJsonObject record = Json({"analyse", LagFile("rauschen.csv", true), "--json", "--type", "mit"});
    EXPECT_EQ(record["best_model"].toString(), "PT1-Tt");
    const QJsonObject pt1 = record["models"].toArray()[0].toObject();
    EXPECT_NEAR(pt1["KS"].toDouble(), 10.0, 0.1);
    EXPECT_NEAR(pt1["T1"].toDouble(), 50.0, 1.0);
    EXPECT_NEAR(pt1["Tt"].toDouble(), 5.0, 0.5);
    bool tangent = false;
    for (const QJsonValue w : record["warnings"].toArray())
        tangent = tangent || w.toString().startsWith("Wendetangente vom Rauschen bestimmt: Tu = " +
                                                     QString::number(record["Tu"].toDouble()) + " s gemessen, ");
    EXPECT_TRUE(tangent) << QJsonDocument(record["warnings"].toArray()).toJson().toStdString();
}

// The rules applied to the model of the noisy record give what they give applied to the
// model of the clean one, whose values are the plant's; the measured values stay in the
// record's keys.
TEST_F(ModelCommandTest, RulesFromModelGiveTheCleanRecordsParameters) {
    const std::string noisy = LagFile("rauschen.csv", true);
    const QJsonObject measured = Json({"analyse", noisy, "--json", "--type", "mit"});
    const QJsonObject fromModel = Json({"analyse", noisy, "--json", "--type", "mit", "--rules-from-model"});
    const QJsonObject clean =
        Json({"analyse", LagFile("sauber.csv", false), "--json", "--type", "mit", "--rules-from-model"});
    const QJsonObject plant = clean["characteristics_from_model"].toObject();
    EXPECT_NEAR(plant["KS"].toDouble(), 10.0, 1e-3);
    EXPECT_NEAR(plant["Tu"].toDouble(), 5.0, 0.05);
    EXPECT_NEAR(plant["Tg"].toDouble(), 50.0, 0.1);
    EXPECT_EQ(fromModel["rules_from_model"].toString(), "PT1-Tt");
    EXPECT_EQ(fromModel["Tu"], measured["Tu"]);
    EXPECT_EQ(fromModel["KS"], measured["KS"]);
    const QJsonArray rules = fromModel["rules"].toArray(), cleanRules = clean["rules"].toArray(),
                     measuredRules = measured["rules"].toArray();
    ASSERT_EQ(rules.size(), cleanRules.size());
    int compared = 0;
    for (int i = 0; i < rules.size(); ++i) {
        const QJsonObject rule = rules[i].toObject(), cleanRule = cleanRules[i].toObject();
        const std::string name = (rule["method"].toString() + " " + rule["controller"].toString()).toStdString();
        if (rule["method"].toString().startsWith("Chien") && rule.contains("KR")) {
            EXPECT_NEAR(rule["KR"].toDouble(), cleanRule["KR"].toDouble(), 0.02 * cleanRule["KR"].toDouble()) << name;
            EXPECT_NE(rule["KR"], measuredRules[i].toObject()["KR"]) << name;
            ++compared;
        }
    }
    EXPECT_GE(compared, 3);
    const TRun table = RunCommand({"analyse", noisy, "--type", "mit", "--rules-from-model"});
    EXPECT_NE(table.Out.find("\nReglerparameter (aus den Kennwerten am Modell PT1-Tt)\n"), std::string::npos);
}

} // namespace
} // namespace loopsmith::cli
