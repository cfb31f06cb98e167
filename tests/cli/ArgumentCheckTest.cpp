// What "loopsmith analyse" refuses before it reads a file: switches given a value, column
// numbers and values that no field holds, an empty time window, a picture name of a format
// it cannot write; and what a file's own time window or time stamps refuse.
#include "cli/AnalyseOptions.h"
#include "tests/cli/CommandRun.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace loopsmith::cli {
namespace {

using ArgumentCheckTest = test::TCommandTest;
using test::JsonLines;
using test::RunCommand;
using test::TRun;

TEST_F(ArgumentCheckTest, ValuesNoFieldHoldsExitWithTwoAndSayWhy) {
    const std::string file = HeatingFile("a.csv");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const TCase cases[] = {
        // A switch is on by being named; "=no" must not switch it on.
        {{"--json=no"}, "Option --json ist ein Schalter und nimmt keinen Wert an (\"--json=no\")"},
        {{"--closed-loop=false"}, "Option --closed-loop ist ein Schalter und nimmt keinen Wert an"},
        {{"--time-from-zero=1"}, "Option --time-from-zero ist ein Schalter"},
        {{"--time", "0"}, "Option --time: die Spalten werden ab 1 gezählt, \"0\" ist keine Spalte."},
        {{"--output=00"}, "Option --output: die Spalten werden ab 1 gezählt, \"00\" ist keine Spalte."},
        {{"--time", "-"}, "Option --time: ohne Zeitspalte lassen sich keine Messdaten lesen."},
        {{"--time="}, "Option --time braucht einen Wert."},
        {{"--sample-time", "-1"}, "Option --sample-time: \"-1\" darf nicht negativ sein."},
        {{"--sample-time", "1e999"},
         "Option --sample-time: \"1e999\" liegt außerhalb des Wertebereichs (höchstens 1E30)."},
        {{"--sample-time", "2e30"}, "Option --sample-time: \"2e30\" liegt außerhalb des Wertebereichs"},
        {{"--t1", "1e999"}, "Option --t1: \"1e999\" liegt außerhalb des Wertebereichs (Betrag höchstens 1E30)."},
        {{"--t2=-1e31"}, "Option --t2: \"-1e31\" liegt außerhalb des Wertebereichs"},
        {{"--out-offset", "1e39"}, "Option --out-offset: \"1e39\" liegt außerhalb des Wertebereichs"},
        {{"--t1", "500", "--t2", "100"}, "Das Zeitfenster ist leer: --t1 500 liegt nicht vor --t2 100."},
        {{"--t1", "7", "--t2", "7"}, "Das Zeitfenster ist leer: --t1 7 liegt nicht vor --t2 7."},
        {{"--plot", "x.gif"}, "Option --plot: \"x.gif\" endet weder auf .png noch auf .jpg oder .jpeg"},
        {{"--plot", "bild"}, "Option --plot: \"bild\" endet weder auf .png"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> arguments{"analyse", file};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TRun run = RunCommand(arguments);
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(run.Status, ExitBadArguments);
        EXPECT_EQ(run.Err.rfind("loopsmith: " + c.Message, 0), 0u) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}

TEST_F(ArgumentCheckTest, ValuesAtTheLimitsAreTaken) {
    const std::string file = HeatingFile("a.csv");
    const std::vector<std::string> accepted[] = {
        {"--sample-time", "0"}, {"--sample-time", "1e30"}, {"--t1", "-1e30"}, {"--time", "1"}, {"--t2", "1e30"}};
    for (const std::vector<std::string>& option : accepted) {
        std::vector<std::string> arguments{"analyse", file, "--json"};
        arguments.insert(arguments.end(), option.begin(), option.end());
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitOk) << option[0] << " " << option[1] << ": " << run.Err;
    }
}

// A window between two samples, or beyond the record, leaves nothing to analyse.
TEST_F(ArgumentCheckTest, AWindowWithoutTwoSamplesRefusesTheFile) {
    const std::string file = HeatingFile("a.csv");
    const TRun run = RunCommand({"analyse", file, "--json", "--t1", "500", "--t2", "600"});
    EXPECT_EQ(run.Status, ExitUnreadable);
    EXPECT_NE(run.Err.find("liegen 0 Messwerte, für eine Auswertung sind mindestens zwei nötig; die Aufzeichnung "
                           "reicht von 0 bis 299.5."),
              std::string::npos)
        << run.Err;
    const QJsonObject line = JsonLines(run.Out).at(0);
    EXPECT_TRUE(line["error"].toString().startsWith(QStringLiteral("Im Zeitfenster t1 = 500 bis t2 = 600"))) << run.Out;
    EXPECT_FALSE(line.contains(QStringLiteral("rules")));
}

TEST_F(ArgumentCheckTest, PlotWritesTheFormatItsNameSays) {
    const std::string file = HeatingFile("a.csv");
    struct TCase {
        const char* Name;
        std::string Magic;
    };
    const TCase cases[] = {{"bild.png", "\x89PNG"}, {"bild.jpg", "\xFF\xD8\xFF"}, {"BILD.JPEG", "\xFF\xD8\xFF"}};
    for (const TCase& c : cases) {
        const std::string picture = (Folder.Path() / c.Name).string();
        ASSERT_EQ(RunCommand({"analyse", file, "--plot", picture}).Status, ExitOk) << c.Name;
        EXPECT_EQ(zx::test::ReadFileBytes(picture).substr(0, c.Magic.size()), c.Magic) << c.Name;
    }
}

// Seconds since 1970 in steps of 10 ms: single precision holds them only 128 s apart.
TEST_F(ArgumentCheckTest, EpochSecondsAreReadCountedFromTheFirstAndTheMessageNamesTheOption) {
    std::string text = "t;u;y\n";
    for (int k = 0; k < 400; ++k)
        text += std::to_string(1767225600 + k / 100) + "." + (k % 100 < 10 ? "0" : "") + std::to_string(k % 100) + ";" +
                (k < 50 ? "0" : "1") + ";" + (k < 50 ? "0" : std::to_string(1.0 - std::exp(-(k - 50) / 40.0))) + "\n";
    const std::string file = Write("epoch.csv", text);
    const TRun refused = RunCommand({"analyse", file});
    EXPECT_EQ(refused.Status, ExitUnreadable);
    EXPECT_NE(refused.Err.find("in einfacher Genauigkeit nur in Schritten von 128 s"), std::string::npos)
        << refused.Err;
    EXPECT_NE(refused.Err.find("Auf der Befehlszeile zählt --time-from-zero die Zeit ab dem ersten Wert."),
              std::string::npos)
        << refused.Err;

    const TRun read = RunCommand({"analyse", file, "--time-from-zero", "--json"});
    ASSERT_EQ(read.Status, ExitOk) << read.Err;
    const QJsonObject line = JsonLines(read.Out).at(0);
    EXPECT_EQ(line["samples"].toInt(), 400);
    EXPECT_DOUBLE_EQ(line["normalisation"].toObject()["t2"].toDouble(), 3.99);
}

} // namespace
} // namespace loopsmith::cli
