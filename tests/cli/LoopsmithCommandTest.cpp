// "loopsmith analyse" as a user runs it: its options, its exit status with the message on
// stderr, the table and the JSON Lines of several files in the order given.
#include "cli/AnalyseOptions.h"
#include "cli/LoopsmithCommand.h"
#include "cli/ProgressBar.h"
#include "tests/cli/CommandRun.h"
#include "tests/common/TestFiles.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace loopsmith::cli {
namespace {

using LoopsmithCommandTest = test::TCommandTest;
using test::JsonLines;
using test::RunCommand;
using test::TRun;

TEST_F(LoopsmithCommandTest, BadArgumentsExitWithTwoAndSayWhy) {
    const std::string file = HeatingFile("a.csv");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const TCase cases[] = {
        {{}, "loopsmith: Kein Befehl angegeben."},
        {{"auswerten", file}, "loopsmith: Unbekannter Befehl \"auswerten\"."},
        {{"analyse"}, "loopsmith: Keine Datei angegeben"},
        {{"analyse", "--gibtsnicht", file}, "loopsmith: Unbekannte Option --gibtsnicht"},
        {{"analyse", file, "--t1"}, "loopsmith: Option --t1 braucht einen Wert."},
        {{"analyse", file, "--t1", "fünf"}, "loopsmith: Option --t1: \"fünf\" ist keine Zahl."},
        {{"analyse", file, "--sep", "|"}, "loopsmith: Option --sep: unbekanntes Trennzeichen \"|\""},
        {{"analyse", file, "--decimal=;"}, "loopsmith: Option --decimal: Dezimaltrennzeichen muss"},
        {{"analyse", file, "--type", "schnell"}, "loopsmith: Option --type: Streckentyp \"schnell\" unbekannt"},
        {{"analyse", file, "--chr", "gut"}, "loopsmith: Option --chr: erwartet \"fuehrung\" oder \"stoer\""},
        {{"analyse", file, "--krkrit", "-2"}, "loopsmith: Option --krkrit: \"-2\" darf nicht negativ sein."},
        {{"analyse", file, "--sample-time", "1x"}, "loopsmith: Option --sample-time: \"1x\" ist keine gültige Zahl."},
        {{"analyse", file, file, "--plot", "b.png"}, "loopsmith: --plot zeichnet die Ansichten einer einzigen Datei"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunCommand(c.Arguments);
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(run.Status, ExitBadArguments);
        EXPECT_EQ(run.Err.rfind(c.Message, 0), 0u) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}

TEST_F(LoopsmithCommandTest, HelpIsGermanAndSucceeds) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"analyse", "--help"}}) {
        const TRun run = RunCommand(arguments);
        EXPECT_EQ(run.Status, ExitOk);
        EXPECT_EQ(run.Out, HelpText());
        EXPECT_NE(run.Out.find("Rückgabewert: 0 Erfolg, 1 Datei nicht lesbar, 2 falsche Argumente."),
                  std::string::npos);
    }
}

TEST_F(LoopsmithCommandTest, SeveralFilesGiveJsonLinesInTheirOrderAndAnUnreadableOneExitsWithOne) {
    const std::string first = HeatingFile("erste.csv");
    const std::string broken = Write("kaputt.csv", "t;u;y\n0;0;0\n1;1;x\n2;1;2\n");
    const std::string third = HeatingFile("dritte.csv", 300);
    const TRun run =
        RunCommand({"analyse", "--json", first, broken, third, "--t1", "5", "--in-offset", "10", "--out-offset=20"});
    EXPECT_EQ(run.Status, ExitUnreadable);
    EXPECT_NE(run.Err.find("loopsmith: " + broken + ": Zeile 3"), std::string::npos) << run.Err;

    const std::vector<QJsonObject> lines = JsonLines(run.Out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["file"].toString().toStdString(), first);
    EXPECT_EQ(lines[1]["file"].toString().toStdString(), broken);
    EXPECT_TRUE(lines[1]["error"].toString().startsWith(QStringLiteral("Zeile 3")));
    EXPECT_EQ(lines[2]["file"].toString().toStdString(), third);
    EXPECT_EQ(lines[2]["samples"].toInt(), 300);

    const QJsonObject& heating = lines[0];
    EXPECT_EQ(heating["type"].toString(), QStringLiteral("mit Ausgleich"));
    EXPECT_EQ(heating["normalisation"].toObject()["InOffset"].toDouble(), 10.0);
    // Gain 30/50 of the process, the end values of the window's fields.
    EXPECT_DOUBLE_EQ(heating["KS"].toDouble(), 0.6);
    EXPECT_TRUE(heating["KIS"].isNull()) << "a self-regulating process has no KIS";
    for (const char* key : {"TSum", "Tu", "Tg", "T1", "Tt", "T10", "T50", "T90", "Ta", "n"})
        EXPECT_GT(heating[key].toDouble(), 0.0) << key;
    EXPECT_TRUE(heating["notes"].toObject().contains(QStringLiteral("Tkrit")));
    const QJsonArray rules = heating["rules"].toArray();
    ASSERT_FALSE(rules.isEmpty());
    bool sawReason = false;
    for (const QJsonValue& value : rules) {
        const QJsonObject rule = value.toObject();
        EXPECT_FALSE(rule["method"].toString().isEmpty());
        if (rule.contains(QStringLiteral("reason"))) {
            sawReason = true;
            EXPECT_FALSE(rule.contains(QStringLiteral("KR")));
        } else {
            EXPECT_TRUE(rule["KR"].isDouble());
            EXPECT_GT(rule["picture"].toInt(), 0);
            const QString controller = rule["controller"].toString();
            EXPECT_EQ(rule.contains(QStringLiteral("TN")), controller.contains(QLatin1Char('I')))
                << controller.toStdString();
            EXPECT_EQ(rule.contains(QStringLiteral("TV")), controller.contains(QLatin1Char('D')))
                << controller.toStdString();
        }
    }
    EXPECT_TRUE(sawReason) << "PD has no rule in several methods";
}

TEST_F(LoopsmithCommandTest, TableShowsTheSameFieldsAsTheJson) {
    const std::string file = HeatingFile("a.csv");
    const TRun table = RunCommand({"analyse", file, "--t1", "5", "--in-offset", "10", "--out-offset", "20"});
    const TRun json = RunCommand({"analyse", file, "--t1", "5", "--in-offset", "10", "--out-offset", "20", "--json"});
    ASSERT_EQ(table.Status, ExitOk);
    const QJsonObject record = JsonLines(json.Out).at(0);
    for (const char* key : {"KS", "TSum", "Tu", "Tg", "T1", "Tt"}) {
        const std::string line = "  " + std::string(key) + std::string(8 - std::string(key).size(), ' ') + "= " +
                                 QString::number(record[key].toDouble(), 'g', 4).toStdString() + "\n";
        EXPECT_NE(table.Out.find(line), std::string::npos) << line << table.Out;
    }
    EXPECT_NE(table.Out.find("Streckentyp: mit Ausgleich\n"), std::string::npos);
}

TEST_F(LoopsmithCommandTest, MissingFileExitsWithOne) {
    const TRun run = RunCommand({"analyse", (Folder.Path() / "fehlt.csv").string()});
    EXPECT_EQ(run.Status, ExitUnreadable);
    EXPECT_NE(run.Err.find("fehlt.csv"), std::string::npos);
    EXPECT_TRUE(run.Out.empty());
}

TEST_F(LoopsmithCommandTest, PlotDrawsTheThreeViewsIntoOnePicture) {
    const std::string file = HeatingFile("a.csv");
    const std::string png = (Folder.Path() / "ansichten.png").string();
    ASSERT_EQ(RunCommand({"analyse", file, "--plot", png}).Status, ExitOk);
    const QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // Three views one above the other, each with its curves in the window's red and maroon.
    const int third = picture.height() / 3;
    for (int view = 0; view < 3; ++view) {
        int coloured = 0;
        for (int y = view * third; y < (view + 1) * third; ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                if (colour.red() > 100 && colour.green() < 60 && colour.blue() < 60) ++coloured;
            }
        EXPECT_GT(coloured, 50) << "view " << view;
    }
    const TRun unwritable = RunCommand({"analyse", file, "--plot", (Folder.Path() / "fehlt" / "x.png").string()});
    EXPECT_EQ(unwritable.Status, ExitUnreadable);
    EXPECT_NE(unwritable.Err.find("konnte nicht geschrieben werden"), std::string::npos);
}

TEST(ProgressBar, LineShowsShareAndFiles) {
    EXPECT_EQ(ProgressLine(0.5, 1, 3),
              "Lesen [" + std::string(20, '#') + std::string(20, '.') + "] 50 % (1/3 Dateien)");
    EXPECT_EQ(ProgressLine(1.5, 3, 3), "Lesen [" + std::string(40, '#') + "] 100 % (3/3 Dateien)");
}

// The installed program itself: its exit status reaches the shell.
TEST(LoopsmithProgram, ExitStatusReachesTheCaller) {
    const std::string program = LOOPSMITH_PROGRAM;
    EXPECT_EQ(WEXITSTATUS(std::system((program + " analyse --gibtsnicht 2>/dev/null").c_str())), ExitBadArguments);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " analyse /nicht/vorhanden.csv 2>/dev/null").c_str())),
              ExitUnreadable);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " --help >/dev/null").c_str())), ExitOk);
}

} // namespace
} // namespace loopsmith::cli
