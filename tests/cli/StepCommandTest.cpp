// "loopsmith analyse FILE" without options on logs shaped like real step tests: the step
// found and applied, told above the table and in the JSON's "step", its warnings, the
// direction and the sign of a reverse-acting process; --step, the values given and
// --no-step-search.
#include "cli/AuditTable.h"
#include "tests/cli/CommandRun.h"
#include "tests/common/StepTestLogs.h"

#include <QJsonArray>
#include <cmath>

namespace loopsmith::cli {
namespace {

using test::RunCommand;
using test::TRun;

class StepCommandTest : public test::TCommandTest {
protected:
    std::string LogFile(const loopsmith::test::TStepLog& log) {
        std::string name = log.Name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return Write(name + ".csv", log.Text);
    }
    QJsonObject Json(const std::vector<std::string>& arguments) {
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitOk) << run.Err;
        const std::vector<QJsonObject> lines = test::JsonLines(run.Out);
        return lines.empty() ? QJsonObject() : lines.front();
    }
};

TEST_F(StepCommandTest, TheStepIsFoundAndAppliedWithoutOptions) {
    for (const loopsmith::test::TStepLog& log : loopsmith::test::StepTestLogs()) {
        SCOPED_TRACE(log.Name);
        const QJsonObject record = Json({"analyse", LogFile(log), "--json"});
        const QJsonObject step = record["step"].toObject();
        EXPECT_EQ(step.keys(),
                  (QStringList{"direction", "drift", "input_after", "input_before", "noise", "output_before",
                               "reverse_acting", "settled", "source", "steps", "time", "window_end"}));
        EXPECT_NEAR(step["time"].toDouble(), log.StepTime, 1e-3);
        EXPECT_NEAR(step["window_end"].toDouble(), log.WindowEnd, 1e-3);
        EXPECT_EQ(step["input_before"].toDouble(), log.InputBefore);
        EXPECT_EQ(step["input_after"].toDouble(), log.InputAfter);
        EXPECT_EQ(step["direction"].toString(), log.Downward ? "down" : "up");
        EXPECT_EQ(step["reverse_acting"].toBool(), log.ReverseActing);
        EXPECT_EQ(step["source"].toString(), log.RecordStart ? "record start" : "found");
        EXPECT_EQ(step["settled"].toBool(), log.Settled);
        EXPECT_EQ(step["steps"].toArray().size(), static_cast<qsizetype>(log.Steps));
        EXPECT_GT(step["noise"].toDouble(), 0.0);
        // The fields show the window and the operating point rounded as ever.
        const QJsonObject normalisation = record["normalisation"].toObject();
        EXPECT_NEAR(normalisation["t1"].toDouble(), log.StepTime, 5e-3 * log.StepTime);
        EXPECT_NEAR(normalisation["InOffset"].toDouble(), log.InputBefore, 5e-3 * log.InputBefore);
        EXPECT_FALSE(record["columns"].toString().isEmpty());
        // The type an engineer picks: the detection's, or the models' where it fails.
        EXPECT_EQ(record["type"].toString().toStdString(), log.Integrating ? "ohne Ausgleich" : "mit Ausgleich");
        EXPECT_EQ(record["type_source"].toString(), record["type"] == record["type_detected"] ? "detected" : "models");
        // The gain with its sign, where the record holds a settled response without drift.
        if (log.Integrating) {
            EXPECT_NEAR(record["KIS"].toDouble(), log.Gain, 0.03 * log.Gain);
            // It never settles, and that is no lack of the record.
            for (const QJsonValue warning : record["warnings"].toArray())
                EXPECT_FALSE(warning.toString().startsWith("nicht eingeschwungen"));
        } else if (log.Settled && !log.Drift) {
            EXPECT_NEAR(record["KS"].toDouble(), log.Gain, 0.03 * std::fabs(log.Gain));
        }
    }
}

// With the type given, the gains carry the process's sign: a downward step is an ordinary
// step mirrored, a cooler's gain is negative and so are its controllers'.
TEST_F(StepCommandTest, DownwardStepsAndReverseActingProcessesKeepTheirSigns) {
    const struct {
        loopsmith::test::TStepLog Log;
        double Low, High;
    } cases[] = {
        {loopsmith::test::LabExportLog(), 0.24, 0.26},
        {loopsmith::test::ReverseCoolerLog(), -0.31, -0.29},
        {loopsmith::test::MotorLog(), 40.0, 43.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Log.Name);
        const QJsonObject record = Json({"analyse", LogFile(c.Log), "--json", "--type", "mit"});
        EXPECT_GE(record["KS"].toDouble(), c.Low);
        EXPECT_LE(record["KS"].toDouble(), c.High);
        EXPECT_EQ(record["type_source"].toString(), "by hand");
        for (const QJsonValue rule : record["rules"].toArray()) {
            if (!rule.toObject().contains("KR") || rule.toObject()["KR"].toDouble() == 0.0) continue;
            EXPECT_EQ(rule.toObject()["KR"].toDouble() < 0.0, c.Log.ReverseActing)
                << rule.toObject()["method"].toString().toStdString();
        }
    }
    // Mirrored, the downward step is no longer refused for a negative gain.
    const QJsonObject downward =
        Json({"analyse", LogFile(loopsmith::test::DownwardDriftLog()), "--json", "--type", "mit"});
    EXPECT_GT(downward["KS"].toDouble(), 0.0);
    EXPECT_FALSE(downward["notes"].toObject().contains("KS"));
    const QJsonObject unmirrored =
        Json({"analyse", LogFile(loopsmith::test::DownwardDriftLog()), "--json", "--type", "mit", "--no-step-search",
              "--t1", "300", "--in-offset", "255", "--out-offset", "60"});
    EXPECT_EQ(unmirrored["notes"].toObject()["KS"].toString().toStdString(),
              "Parameter konnten nicht ermittelt werden: Strecke besitzt vermutlich negative Verstärkung.");
}

// What the closed-loop check hands out for the real plant: the loops are simulated on the
// mirrored record, but every controller of a reverse-acting process (the page's rules and
// today's, their forms, the recommendation, the audit's row) acts in reverse.
TEST_F(StepCommandTest, TheCheckedControllersOfAReverseActingProcessKeepTheirSign) {
    const loopsmith::test::TStepLog logs[] = {loopsmith::test::LabExportLog(), loopsmith::test::ReverseCoolerLog()};
    for (const auto& log : logs) {
        SCOPED_TRACE(log.Name);
        const std::string file = LogFile(log);
        const QJsonObject record = Json({"analyse", file, "--json", "--type", "mit", "--closed-loop"});
        int modern = 0, checked = 0;
        for (const QJsonValue value : record["rules"].toArray()) {
            const QJsonObject rule = value.toObject();
            if (!rule.contains("forms")) continue;
            SCOPED_TRACE(rule["method"].toString().toStdString() + " " + rule["controller"].toString().toStdString());
            const double kr = rule["KR"].toDouble();
            const QJsonObject parallel = rule["forms"].toObject()["parallel"].toObject();
            ASSERT_NE(kr, 0.0);
            EXPECT_EQ(kr < 0.0, log.ReverseActing);
            EXPECT_NEAR(parallel["KP"].toDouble(), kr, 1e-3 * std::fabs(kr));
            if (rule.contains("TN")) { EXPECT_EQ(parallel["KI"].toDouble() < 0.0, log.ReverseActing); }
            EXPECT_EQ(rule["forms"].toObject()["ideal"].toObject()["KR"].toDouble() < 0.0, log.ReverseActing);
            ++checked;
            if (rule["method"].toString() == "SIMC" || rule["method"].toString() == "Optimum") ++modern;
        }
        EXPECT_GE(modern, 2);
        EXPECT_GE(checked, 10);

        const std::filesystem::path audit = Folder.Path() / ("audit-" + std::to_string(log.ReverseActing));
        const TRun run = RunCommand({"audit", file, "--type", "mit", "--out", audit.string()});
        ASSERT_EQ(run.Status, ExitOk) << run.Err;
        const TAuditCsvRead summary = ReadAuditCsv(zx::test::ReadFileBytes(audit / "summary.csv"));
        ASSERT_TRUE(summary.Error.empty()) << summary.Error;
        ASSERT_EQ(summary.Rows.size(), 1u);
        const std::string& kr = summary.Rows[0][TAuditColumn::KR];
        ASSERT_FALSE(kr.empty());
        EXPECT_EQ(kr.front() == '-', log.ReverseActing) << kr;

        const std::filesystem::path report = Folder.Path() / ("bericht-" + std::to_string(log.ReverseActing) + ".html");
        ASSERT_EQ(RunCommand({"analyse", file, "--type", "mit", "--report", report.string()}).Status, ExitOk);
        const std::string html = zx::test::ReadFileBytes(report);
        const std::string gain = "<tr><td>KS</td><td class=\"number\">";
        const std::size_t at = html.find(gain);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(html[at + gain.size()] == '-', log.ReverseActing) << html.substr(at, 80);
    }
}

TEST_F(StepCommandTest, TheTableSaysWhatWasFoundAndStderrWhatTheRecordLacks) {
    const TRun run = RunCommand({"analyse", LogFile(loopsmith::test::ThreeStepsLog())});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    EXPECT_NE(run.Out.find("\nSpalten: Eingang: u (Sprung 0 \xE2\x86\x92 150 bei t = 50); Ausgang: y\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\nGefunden: Sprung 0 \xE2\x86\x92 150 bei t = 50 s (1. von 3), Fenster bis 249 s"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\nHinweis: nicht eingeschwungen: die letzten 10 % ändern sich noch um "),
              std::string::npos);
    EXPECT_NE(run.Err.find("three_steps.csv: nicht eingeschwungen: die letzten 10 % ändern sich noch um "),
              std::string::npos)
        << run.Err;
    EXPECT_LT(run.Out.find("Gefunden:"), run.Out.find("Kennwerte"));

    const QJsonObject record = Json({"analyse", LogFile(loopsmith::test::ThreeStepsLog()), "--json"});
    QStringList warnings;
    for (const QJsonValue warning : record["warnings"].toArray()) warnings << warning.toString();
    EXPECT_TRUE(warnings.filter(QStringLiteral("nicht eingeschwungen")).size() == 1)
        << warnings.join('\n').toStdString();
    EXPECT_TRUE(
        warnings.filter(QStringLiteral("Streckentyp aus den angepassten Modellen: mit Ausgleich (Modell ")).size() == 1)
        << warnings.join('\n').toStdString();
}

TEST_F(StepCommandTest, AStepOfTheListTheValuesGivenAndNoSearch) {
    const std::string file = LogFile(loopsmith::test::ThreeStepsLog());
    const QJsonObject second = Json({"analyse", file, "--json", "--step", "2"})["step"].toObject();
    EXPECT_EQ(second["time"].toDouble(), 250.0);
    EXPECT_EQ(second["window_end"].toDouble(), 449.0);
    EXPECT_EQ(second["direction"].toString(), "down");
    EXPECT_EQ(second["source"].toString(), "found");

    const QJsonObject given = Json({"analyse", file, "--json", "--t2", "200", "--out-offset", "0"});
    EXPECT_EQ(given["step"].toObject()["source"].toString(), "given");
    EXPECT_EQ(given["step"].toObject()["time"].toDouble(), 50.0);
    EXPECT_EQ(given["step"].toObject()["window_end"].toDouble(), 200.0);
    EXPECT_EQ(given["normalisation"].toObject()["t2"].toDouble(), 200.0);
    EXPECT_EQ(given["normalisation"].toObject()["OutOffset"].toDouble(), 0.0);

    const QJsonObject none = Json({"analyse", file, "--json", "--no-step-search"});
    EXPECT_TRUE(none["step"].isNull());
    EXPECT_EQ(none["normalisation"].toObject()["t1"].toDouble(), 0.0);
    EXPECT_EQ(none["normalisation"].toObject()["InOffset"].toDouble(), 0.0);

    const TRun beyond = RunCommand({"analyse", file, "--json", "--step", "4"});
    EXPECT_NE(beyond.Out.find("Sprung 4 gibt es nicht; es gibt 3, genommen wird der gr\xC3\xB6\xC3\x9F"
                              "te."),
              std::string::npos);
    EXPECT_EQ(RunCommand({"analyse", file, "--step", "0"}).Err,
              "loopsmith: Option --step: \"0\" ist keine Sprungnummer (1, 2, ...).\n");
    EXPECT_EQ(RunCommand({"analyse", file, "--step", "2", "--no-step-search"}).Status, ExitBadArguments);
}

} // namespace
} // namespace loopsmith::cli
