// "loopsmith design" for a typed model and today's rules, the optimum, the forms and the
// loop as it will run in "analyse --closed-loop": the JSON's keys and values, the table's
// sections, and the messages for arguments that do not fit.
#include "tests/cli/CommandRun.h"

#include <QJsonArray>

namespace loopsmith::cli {
namespace {

using test::RunCommand;
using test::TRun;

QJsonObject Json(const TRun& run) {
    const std::vector<QJsonObject> lines = test::JsonLines(run.Out);
    EXPECT_EQ(lines.size(), 1u) << run.Out << run.Err;
    return lines.empty() ? QJsonObject() : lines.front();
}

// The entry of rules with this method and controller.
QJsonObject Rule(const QJsonObject& record, const QString& method, const QString& controller) {
    for (const QJsonValue value : record["rules"].toArray()) {
        const QJsonObject rule = value.toObject();
        if (rule["method"].toString() == method && rule["controller"].toString() == controller) return rule;
    }
    ADD_FAILURE() << method.toStdString() << " " << controller.toStdString();
    return {};
}

const std::vector<std::string> Heater = {"design", "--model", "pt1tt", "--KS", "0.69", "--T1", "148", "--Tt", "16"};

std::vector<std::string> With(std::vector<std::string> arguments, std::initializer_list<std::string> more) {
    arguments.insert(arguments.end(), more);
    return arguments;
}

TEST(DesignCommand, TodaysRulesTheOptimumAndTheRecommendationForTheHeater) {
    const TRun run = RunCommand(With(Heater, {"--json"}));
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    // SIMC PI: 148/(0.69·(16 + 16)), TN = min(148, 4·32); the forms follow from it.
    const QJsonObject simc = Rule(record, "SIMC", "PI");
    EXPECT_NEAR(simc["KR"].toDouble(), 148.0 / (0.69 * 32.0), 1e-12);
    EXPECT_DOUBLE_EQ(simc["TN"].toDouble(), 128.0);
    EXPECT_EQ(simc["name"].toString(), "SIMC (τc = 16)");
    const QJsonObject forms = simc["forms"].toObject();
    EXPECT_EQ(forms.keys(),
              (QStringList{"TN_min", "TV_min", "Tf", "XP_percent", "ideal", "parallel", "repeats_per_min", "series"}));
    EXPECT_NEAR(forms["parallel"].toObject()["KI"].toDouble(), simc["KR"].toDouble() / 128.0, 1e-12);
    EXPECT_NEAR(forms["XP_percent"].toDouble(), 100.0 / simc["KR"].toDouble(), 1e-9);
    EXPECT_DOUBLE_EQ(forms["TN_min"].toDouble(), 128.0 / 60.0);
    EXPECT_TRUE(forms["Tf"].isNull());
    EXPECT_EQ(forms["series"].toObject()["KR"].toDouble(), simc["KR"].toDouble());
    // AMIGO's PID is outside its range on this plant (Tt/(Tt + T1) = 0.098) and says so.
    EXPECT_EQ(Rule(record, "AMIGO", "PID")["reason"].toString(),
              "AMIGO PID: gilt für Tt/(Tt + T1) ≥ 0.1, hier 0.09756");
    const QJsonObject optimum = Rule(record, "Optimum", "PID");
    EXPECT_NEAR(optimum["Ms"].toDouble(), 1.4, 0.014);
    EXPECT_FALSE(optimum["weakly_robust"].toBool());
    EXPECT_GT(optimum["forms"].toObject()["Tf"].toDouble(), 0.0);
    EXPECT_EQ(record["recommended"].toObject()["method"].toString(), "Optimum");
    EXPECT_EQ(record["recommended"].toObject()["controller"].toString(), "PI");
    EXPECT_TRUE(record["recommended"].toObject()["reason"].toString().startsWith("größte Integralverstärkung"));
    // The classic rules read the model's characteristic values: the T-sum PI is
    // KR = 0.5/KS, and Ziegler/Nichols PID on this plant is far from robust.
    EXPECT_EQ(Rule(record, "T-Summen-Regel", "PI")["KR"].toDouble(), 0.7246);
    EXPECT_TRUE(Rule(record, "Ziegler/Nichols", "PID")["weakly_robust"].toBool());
    EXPECT_EQ(record["closed_loop"].toObject()["T1"].toDouble(), 148.0);
    EXPECT_EQ(record["loop_as_run"].toObject()["derivative"].toString(), "measurement");
    EXPECT_EQ(record["loop_as_run"].toObject()["anti_windup"].toString(), "back-calculation");
}

// The oscillation test of the model: atan(148·ω) + 16·ω = π at ω180 = 0.10230 1/s (bisection
// in python3), KRkrit = √(1 + (148·ω180)²)/0.69 = 21.99, Tkrit = 2π/ω180 = 61.42 s; the rules
// read the displayed values, Ziegler/Nichols PI KR = 0.45·21.99, TN = 0.85·61.42.
TEST(DesignCommand, TheOscillationTestIsTheModelsPhaseCrossover) {
    const TRun run = RunCommand(With(Heater, {"--json"}));
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    EXPECT_EQ(record["KRkrit"].toDouble(), 21.99);
    EXPECT_EQ(record["Tkrit"].toDouble(), 61.42);
    EXPECT_FALSE(record["notes"].toObject().contains("Tkrit"));
    const QJsonObject pi = Rule(record, "Ziegler/Nichols (Schwingversuch)", "PI");
    EXPECT_NEAR(pi["KR"].toDouble(), 0.45 * 21.99, 1e-3);
    EXPECT_NEAR(pi["TN"].toDouble(), 0.85 * 61.42, 1e-2);
    // Without dead time a single lag never reaches −180°: no oscillation test, as before.
    const TRun lag = RunCommand({"design", "--model", "pt1tt", "--KS", "1", "--T1", "10", "--Tt", "0", "--json"});
    EXPECT_EQ(Json(lag)["KRkrit"].toDouble(), 0.0);
}

TEST(DesignCommand, ChoicesReachTheRulesTheOptimumAndTheLoopAsRun) {
    const TRun run =
        RunCommand(With(Heater, {"--json", "--ms",       "1.8",   "--tau-c",           "40",  "--lambda",
                                 "50",     "--limits",   "0,100", "--operating-point", "20",  "--span-in",
                                 "200",    "--span-out", "100",   "--setpoint-weight", "0.5", "--derivative",
                                 "error",  "--N",        "5"}));
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    const QJsonObject optimum = Rule(record, "Optimum", "PI");
    EXPECT_EQ(optimum["name"].toString(), "Optimum (Ms ≤ 1.8)");
    EXPECT_NEAR(optimum["Ms"].toDouble(), 1.8, 0.018);
    EXPECT_EQ(Rule(record, "SIMC", "PI")["name"].toString(), "SIMC (τc = 40)");
    EXPECT_EQ(Rule(record, "Lambda", "PI")["name"].toString(), "Lambda (λ = 50)");
    // KR in %/% = KR·200/100: XP = 50/KR.
    const QJsonObject lambda = Rule(record, "Lambda", "PI");
    EXPECT_NEAR(lambda["forms"].toObject()["XP_percent"].toDouble(), 50.0 / lambda["KR"].toDouble(), 1e-9);
    const QJsonObject settings = record["loop_as_run"].toObject();
    EXPECT_EQ(settings["limits"].toArray(), (QJsonArray{0.0, 100.0}));
    EXPECT_EQ(settings["operating_point"].toDouble(), 20.0);
    EXPECT_EQ(settings["setpoint_weight"].toDouble(), 0.5);
    EXPECT_EQ(settings["derivative"].toString(), "error");
    // The step is half the room: 0.69·80/2. The PID's derivative on the error kicks with
    // KR·N·27.6, far beyond 80; Lambda's proportional share 3.25·0.5·27.6 stays inside.
    const QJsonObject kick = Rule(record, "Optimum", "PID")["as_run"].toObject();
    EXPECT_DOUBLE_EQ(kick["setpoint_step"].toDouble(), 0.69 * 40.0);
    EXPECT_TRUE(kick["saturated"].toBool());
    EXPECT_TRUE(kick["noise_std_u"].isNull()) << "a typed model has no noise";
    EXPECT_FALSE(lambda["as_run"].toObject()["saturated"].toBool());
    // N = 5 is the loop's filter: Tf = TV/5.
    EXPECT_EQ(record["closed_loop"].toObject()["N"].toDouble(), 5.0);
    const QJsonObject pid = Rule(record, "Optimum", "PID");
    EXPECT_NEAR(pid["forms"].toObject()["Tf"].toDouble(), pid["TV"].toDouble() / 5.0, 1e-12);
}

TEST(DesignCommand, SecondOrderAndIntegratingModels) {
    const TRun pt2 =
        RunCommand({"design", "--model", "pt2tt", "--KS", "1.5", "--T1", "20", "--T2", "4", "--Tt", "2", "--json"});
    ASSERT_EQ(pt2.Status, ExitOk) << pt2.Err;
    const QJsonObject simc = Rule(Json(pt2), "SIMC", "PID");
    // Series 20/(1.5·4), min(20, 16), 4 in the ideal form: 4.1667, 20, 3.2.
    EXPECT_NEAR(simc["KR"].toDouble(), 25.0 / 6.0, 1e-12);
    EXPECT_NEAR(simc["TN"].toDouble(), 20.0, 1e-12);
    EXPECT_NEAR(simc["TV"].toDouble(), 3.2, 1e-12);
    EXPECT_NEAR(simc["forms"].toObject()["series"].toObject()["TV"].toDouble(), 4.0, 1e-9);
    EXPECT_EQ(Json(pt2)["closed_loop"].toObject()["T2"].toDouble(), 4.0);

    const TRun itt = RunCommand({"design", "--model", "itt", "--KIS", "0.05", "--Tt", "3", "--json"});
    ASSERT_EQ(itt.Status, ExitOk) << itt.Err;
    const QJsonObject record = Json(itt);
    EXPECT_EQ(record["type"].toString(), "ohne Ausgleich");
    EXPECT_NEAR(Rule(record, "SIMC", "PI")["KR"].toDouble(), 1.0 / (0.05 * 6.0), 1e-12);
    EXPECT_NEAR(Rule(record, "AMIGO", "PID")["TV"].toDouble(), 1.5, 1e-12);
    EXPECT_TRUE(Rule(record, "Optimum", "PI")["stable"].toBool());
}

TEST(DesignCommand, TableHasEverySection) {
    const TRun run = RunCommand(Heater);
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    for (const char* text : {"Modell: P-T1-Tt: KS = 0.69, T1 = 148, Tt = 16\n", "\nHeutige Regeln und Optimum\n",
                             "\nWie er laufen wird (Anti-Windup durch Rückrechnung)\n", "\nReglerformen\n",
                             "\nEmpfehlung: Optimum PI – größte Integralverstärkung", "wenig robust"})
        EXPECT_NE(run.Out.find(text), std::string::npos) << text << "\n" << run.Out;
}

TEST(DesignCommand, ArgumentsThatDoNotFitAreRefused) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"design"}, "design braucht --model pt1tt, pt2tt oder itt."},
        {{"design", "--model", "pt3"}, "Option --model: Modell \"pt3\" unbekannt (erlaubt: pt1tt, pt2tt, itt)."},
        {{"design", "--model", "pt1tt", "--KS", "1", "--T1", "5"}, "Das Modell braucht --Tt."},
        {With(Heater, {"--T2", "3"}), "--T2 gehört nicht zum Modell pt1tt."},
        {{"design", "--model", "pt2tt", "--KS", "1", "--T1", "2", "--T2", "5", "--Tt", "1"},
         "T2 darf nicht größer als T1 sein."},
        {{"design", "--model", "pt1tt", "--KS", "-1", "--T1", "5", "--Tt", "1"}, "KS muss positiv sein."},
        {{"design", "--model", "itt", "--KIS", "1", "--Tt", "-1"}, "Tt darf nicht negativ sein."},
        {With(Heater, {"--KS", "x"}), "Option --KS: \"x\" ist keine Zahl."},
        {With(Heater, {"--ms", "2.5"}),
         "Option --ms: die Schranke für Ms muss zwischen 1.2 und 2 liegen, nicht \"2.5\"."},
        {With(Heater, {"--limits", "100,0"}), "Option --limits: die untere Grenze muss kleiner als die obere sein."},
        {With(Heater, {"--limits", "0"}), "Option --limits: erwartet \"UNTEN,OBEN\" wie \"0,100\", nicht \"0\"."},
        {With(Heater, {"--derivative", "d"}),
         "Option --derivative: erwartet \"measurement\" oder \"error\", nicht \"d\"."},
        {With(Heater, {"--setpoint-weight", "2"}),
         "Option --setpoint-weight: b muss zwischen 0 und 1 liegen, nicht \"2\"."},
        {With(Heater, {"--tau-c"}), "Option --tau-c braucht einen Wert."},
        {With(Heater, {"datei.csv"}),
         "design liest keine Datei, sondern ein Modell: \"datei.csv\" (siehe loopsmith --help)."},
        {With(Heater, {"--N", "0.5"}), "Option --N: N muss zwischen 1 und 1000 liegen."},
    };
    for (const auto& [arguments, message] : cases) {
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitBadArguments) << message;
        EXPECT_EQ(run.Err, "loopsmith: " + message + "\n");
        EXPECT_TRUE(run.Out.empty());
    }
}

class ClosedLoopChoicesTest : public test::TCommandTest {};

// On a record: the limits come from the input's range (10 … 60), with the input's value before
// the step as the operating point where its offset (0 here) lies outside; the output's noise
// is given.
TEST_F(ClosedLoopChoicesTest, AnalyseAddsTodaysRowsAndTheLoopAsRun) {
    const std::string file = HeatingFile("heizung.csv");
    // The record's PT1-Tt approximation has no dead time; the tangent has one.
    const TRun run = RunCommand({"analyse", file, "--closed-loop", "--model", "tangent", "--json"});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const QJsonObject record = Json(run);
    EXPECT_TRUE(Rule(record, "Optimum", "PI")["stable"].toBool());
    EXPECT_TRUE(Rule(record, "AMIGO", "PI").contains("forms"));
    EXPECT_TRUE(record["recommended"].toObject().contains("reason"));
    const QJsonObject settings = record["loop_as_run"].toObject();
    EXPECT_EQ(settings["limits"].toArray(), (QJsonArray{10.0, 60.0}));
    EXPECT_EQ(settings["operating_point"].toDouble(), 10.0);
    EXPECT_TRUE(settings["noise_std_y"].isDouble());
    // The classic rules get the forms and the loop as run as well.
    const QJsonObject chr = Rule(record, "Chien, Hrones und Reswick", "PI");
    EXPECT_TRUE(chr["as_run"].toObject().contains("saturated"));
    EXPECT_TRUE(chr["forms"].toObject().contains("parallel"));

    const TRun refused = RunCommand({"analyse", file, "--ms", "1.6"});
    EXPECT_EQ(refused.Status, ExitBadArguments);
    EXPECT_EQ(refused.Err, "loopsmith: Die Wahl der heutigen Regeln und des Regelkreises gilt für --closed-loop; "
                           "--closed-loop fehlt.\n");
    const TRun tight = RunCommand({"analyse", file, "--closed-loop", "--model", "tangent", "--json", "--ms", "1.2"});
    EXPECT_NEAR(Rule(Json(tight), "Optimum", "PID")["Ms"].toDouble(), 1.2, 0.012);
}

} // namespace
} // namespace loopsmith::cli
