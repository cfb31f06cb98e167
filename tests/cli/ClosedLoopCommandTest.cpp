// "loopsmith analyse --closed-loop": the figures of every rule's loop in the JSON under the
// names scripts rely on and in the table, the model given once, and the loop in --plot.
#include "tests/cli/CommandRun.h"

#include <QImage>
#include <QJsonArray>

namespace loopsmith::cli {
namespace {

using test::RunCommand;
using test::TRun;

QJsonObject Json(const TRun& run) {
    const std::vector<QJsonObject> lines = test::JsonLines(run.Out);
    EXPECT_EQ(lines.size(), 1u) << run.Out;
    return lines.empty() ? QJsonObject() : lines.front();
}

// The heated process of the command's tests: a PT2 with gain 0.6.
class ClosedLoopCommandTest : public test::TCommandTest {
protected:
    std::string HeatingFile() { return TCommandTest::HeatingFile("heizung.csv"); }
};

TEST_F(ClosedLoopCommandTest, ModelOptionNeedsClosedLoopAndAKnownName) {
    const std::string file = HeatingFile();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"analyse", file, "--model", "pt1tt"},
         "loopsmith: --model wählt das Prozessmodell von --closed-loop; --closed-loop fehlt.\n"},
        {{"analyse", file, "--closed-loop", "--model", "pt2"},
         "loopsmith: Option --model: Modell \"pt2\" unbekannt (erlaubt: pt1tt, ptn, tangent, fit-pt1tt, fit-pt2tt, "
         "fit-itt).\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitBadArguments);
        EXPECT_EQ(run.Err, message);
        EXPECT_TRUE(run.Out.empty());
    }
}

// Every rule with parameters carries the figures under exactly these keys; P rules on a
// process with self-regulation leave the remaining error 1/(1 + KR·KS).
TEST_F(ClosedLoopCommandTest, JsonCarriesTheFiguresOfEveryRule) {
    // At its operating point, so that the tangent measures a delay.
    const TRun run = RunCommand({"analyse", HeatingFile(), "--in-offset", "10", "--out-offset", "20", "--closed-loop",
                                 "--model", "pt1tt", "--json", "--no-step-search"});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    const QJsonObject model = record["closed_loop"].toObject();
    EXPECT_EQ(model["model"].toString(), "pt1tt");
    EXPECT_EQ(model.keys(), (QStringList{"KS", "N", "T1", "Tt", "model"}));
    EXPECT_DOUBLE_EQ(model["KS"].toDouble(), record["KS"].toDouble());
    EXPECT_DOUBLE_EQ(model["T1"].toDouble(), record["T1"].toDouble());
    const QStringList figures = {"overshoot_percent",
                                 "rise_time",
                                 "settling_time_2",
                                 "settling_time_5",
                                 "remaining_error",
                                 "iae_setpoint",
                                 "iae_disturbance",
                                 "peak_disturbance",
                                 "gain_margin",
                                 "phase_margin_deg",
                                 "delay_margin",
                                 "Ms",
                                 "stable"};
    int checked = 0;
    for (const QJsonValue value : record["rules"].toArray()) {
        const QJsonObject rule = value.toObject();
        const std::string name = (rule["method"].toString() + " " + rule["controller"].toString()).toStdString();
        if (rule.contains("reason")) {
            for (const QString& key : figures) EXPECT_FALSE(rule.contains(key)) << name;
            continue;
        }
        if (rule.contains("closed_loop_reason")) {
            EXPECT_TRUE(rule.contains("KR")) << name;
            for (const QString& key : figures) EXPECT_FALSE(rule.contains(key)) << name;
            continue;
        }
        for (const QString& key : figures) EXPECT_TRUE(rule.contains(key)) << name << " " << key.toStdString();
        EXPECT_TRUE(rule["stable"].isBool()) << name;
        if (!rule["stable"].toBool()) {
            EXPECT_TRUE(rule["overshoot_percent"].isNull()) << name;
            EXPECT_TRUE(rule["Ms"].isDouble()) << name << ": the margins of an unstable loop are given";
            continue;
        }
        ++checked;
        if (rule["controller"].toString() == "P") {
            // KR is the displayed %12.4g text, the figure was computed from the rule's value.
            const double expected = 1.0 / (1.0 + rule["KR"].toDouble() * model["KS"].toDouble());
            EXPECT_NEAR(rule["remaining_error"].toDouble(), expected, 1e-3 * expected) << name;
        } else if (rule["controller"].toString() == "PI" || rule["controller"].toString() == "PID") {
            EXPECT_EQ(rule["remaining_error"].toDouble(), 0.0) << name;
        }
        EXPECT_GT(rule["settling_time_5"].toDouble(), 0.0) << name;
        EXPECT_LE(rule["settling_time_5"].toDouble(), rule["settling_time_2"].toDouble()) << name;
    }
    EXPECT_GT(checked, 10);
}

// Without --model the loop is checked on the best of the fitted models, with its parameters.
TEST_F(ClosedLoopCommandTest, BestFittedModelByDefault) {
    const TRun run = RunCommand({"analyse", HeatingFile(), "--closed-loop", "--json"});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    const QJsonObject model = record["closed_loop"].toObject();
    ASSERT_EQ(record["best_model"].toString(), "PT2-Tt");
    EXPECT_EQ(model["model"].toString(), "fit-pt2tt");
    QJsonObject fitted;
    for (const QJsonValue m : record["models"].toArray())
        if (m.toObject()["model"] == record["best_model"]) fitted = m.toObject();
    for (const char* key : {"KS", "T1", "T2", "Tt"})
        EXPECT_DOUBLE_EQ(model[key].toDouble(), fitted[key].toDouble()) << key;
    const TRun table = RunCommand({"analyse", HeatingFile(), "--closed-loop", "--model", "fit-pt1tt"});
    EXPECT_NE(table.Out.find("\nRegelkreis (Modell Angepasst: PT1-Tt, KS = "), std::string::npos) << table.Out;
}

TEST_F(ClosedLoopCommandTest, ModelByNameAndTheTable) {
    const TRun json = RunCommand({"analyse", HeatingFile(), "--closed-loop", "--model", "tangent", "--json"});
    ASSERT_EQ(json.Status, ExitOk) << json.Err;
    const QJsonObject record = Json(json);
    const QJsonObject model = record["closed_loop"].toObject();
    EXPECT_EQ(model.keys(), (QStringList{"KS", "N", "Tg", "Tu", "model"}));
    EXPECT_EQ(model["model"].toString(), "tangent");
    EXPECT_DOUBLE_EQ(model["Tg"].toDouble(), record["Tg"].toDouble());
    EXPECT_DOUBLE_EQ(model["Tu"].toDouble(), record["Tu"].toDouble());

    // The PTn approximation finds nothing on the whole record with offsets 0: the model says so.
    const TRun missing =
        RunCommand({"analyse", HeatingFile(), "--closed-loop", "--model", "ptn", "--json", "--no-step-search"});
    EXPECT_EQ(Json(missing)["closed_loop"].toObject(),
              (QJsonObject{{"model", "ptn"}, {"error", "PTn-Approximation (n) fehlt"}}));

    const TRun table = RunCommand({"analyse", HeatingFile(), "--closed-loop", "--model", "tangent"});
    ASSERT_EQ(table.Status, ExitOk) << table.Err;
    EXPECT_NE(table.Out.find("\nRegelkreis (Modell Wendetangente, KS = "), std::string::npos) << table.Out;
    EXPECT_NE(table.Out.find("Überschwingen/%"), std::string::npos);
    EXPECT_NE(table.Out.find("Totzeitreserve"), std::string::npos);
}

// Each figure of the closed-loop tables stands under its heading, however long the heading:
// in the classic rules' section and in today's rules' (both after the column "Regler").
TEST_F(ClosedLoopCommandTest, TheTablesFiguresStandUnderTheirHeadings) {
    const TRun run = RunCommand({"analyse", HeatingFile(), "--closed-loop"});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QStringList lines = QString::fromStdString(run.Out).split('\n');
    int sections = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& heading = lines[i];
        if (!heading.startsWith(QStringLiteral("  Verfahren")) || !heading.contains(QStringLiteral("Überschwingen/%")))
            continue;
        ++sections;
        const QString& row = lines[i + 1];
        SCOPED_TRACE(heading.toStdString() + "\n" + row.toStdString());
        for (const char* name : {"Überschwingen/%", "Anstiegszeit", "Ausregelzeit 2%", "IAE Führung",
                                 "Amplitudenreserve", "Phasenreserve/°", "Totzeitreserve", "Ms", "Stabil"}) {
            const qsizetype at = heading.indexOf(QString::fromUtf8(name) + ' ');
            ASSERT_GT(at, 0) << name;
            ASSERT_LT(at, row.size()) << name;
            EXPECT_EQ(row[at - 1], ' ') << name;
            EXPECT_NE(row[at], ' ') << name;
        }
    }
    EXPECT_EQ(sections, 2);
}

// Without a process type there is no model: the reason is given once, no rule has figures.
TEST_F(ClosedLoopCommandTest, WithoutModelTheReasonIsGiven) {
    // An output that oscillates on its own after the step: the detection finds no type.
    std::ostringstream waving;
    waving << "t,u,y\n";
    for (int k = 0; k < 200; ++k) waving << k << "," << (k < 20 ? 0 : 1) << "," << std::sin(k / 3.0) << "\n";
    const TRun run = RunCommand({"analyse", Write("welle.csv", waving.str()), "--closed-loop", "--json"});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    EXPECT_EQ(record["closed_loop"].toObject(),
              (QJsonObject{{"model", "pt1tt"}, {"error", "Prozesstyp nicht bestimmt"}}));
    for (const QJsonValue rule : record["rules"].toArray()) {
        EXPECT_FALSE(rule.toObject().contains("stable"));
        EXPECT_FALSE(rule.toObject().contains("closed_loop_reason"));
    }
}

// With --closed-loop the picture gets a fourth part: the page's rule's loop in its colours.
TEST_F(ClosedLoopCommandTest, PlotDrawsTheLoopBelowTheViews) {
    const std::string png = (Folder.Path() / "kreis.png").string();
    ASSERT_EQ(RunCommand({"analyse", HeatingFile(), "--closed-loop", "--plot", png}).Status, ExitOk);
    const QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    const int quarter = picture.height() / 4;
    auto count = [&](int from, int to, const QColor& colour) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(3 * quarter, picture.height(), QColor(0, 0, 160)), 200) << "controlled variable";
    EXPECT_GT(count(3 * quarter, picture.height(), QColor(0, 128, 0)), 200) << "controller output";
    EXPECT_EQ(count(0, 3 * quarter, QColor(0, 0, 160)), 0) << "the views above are the window's";
}

} // namespace
} // namespace loopsmith::cli
