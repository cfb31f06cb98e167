#include "io/CsvFormatGuess.h"

#include "MessyLogs.h"

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

using Names = std::vector<std::string>;

struct TGuessCase {
    const char* Name;
    std::string_view Text;
    char Separator;
    char Decimal;
    int HeaderLines;
    Names ColumnNames;
    int Time, Input, Output;
};

TEST(CsvFormatGuess, GuessesTheDialectAndTheColumnsOfRealLogs) {
    const TGuessCase cases[] = {
        {"data frame", test::DataFrameLog, ',', '.', 1, {"", "time", "u", "y"}, 1, 2, 3},
        {"spreadsheet",
         test::SpreadsheetLog,
         ';',
         ',',
         2,
         {"Zeit",
          "Stellgr\xC3\xB6\xC3\x9F"
          "e",
          "Temperatur"},
         0,
         1,
         2},
        {"logger", test::LoggerLog, '\t', '.', 3, {"Time", "Q", "PV"}, 0, 1, 2},
        {"plain columns", test::PlainColumns, BlankSeparator, '.', 0, {"", "", ""}, 0, 1, 2},
    };
    for (const TGuessCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCsvFormat format = GuessCsvFormat(c.Text);
        ASSERT_TRUE(format.Ok()) << format.ErrorText;
        EXPECT_EQ(format.Separator, c.Separator);
        EXPECT_EQ(format.Decimal, c.Decimal);
        EXPECT_EQ(format.HeaderLines, c.HeaderLines);
        EXPECT_EQ(format.ColumnCount, static_cast<int>(c.ColumnNames.size()));
        EXPECT_EQ(format.ColumnNames, c.ColumnNames);
        EXPECT_EQ(format.TimeColumn, c.Time);
        EXPECT_EQ(format.InputColumn, c.Input);
        EXPECT_EQ(format.OutputColumn, c.Output);
    }
}

TEST(CsvFormatGuess, AUnitsRowUnderTheNamesIsKeptApart) {
    const TCsvFormat format = GuessCsvFormat(test::SpreadsheetLog);
    EXPECT_EQ(format.ColumnUnits, (Names{"s", "%",
                                         "\xC2\xB0"
                                         "C"}));
    const TCsvFormat logger = GuessCsvFormat(test::LoggerLog);
    EXPECT_TRUE(logger.ColumnUnits.empty());
}

TEST(CsvFormatGuess, ColumnNamesInTheUsualSpellings) {
    struct {
        const char* Text;
        int Time, Input, Output;
    } cases[] = {
        {"y,t,u\n0,1,2\n", 1, 2, 0},
        {"Zeit [s],Regelgr\xC3\xB6\xC3\x9F"
         "e [\xC2\xB0"
         "C],Stellgr\xC3\xB6\xC3\x9F"
         "e [%]\n0,1,2\n",
         0, 2, 1},
        {"t,T,Heizleistung\n0,1,2\n", 0, 2, 1},
        {"TIME;OUTPUT;INPUT\n0;1;2\n", 0, 2, 1},
        {"Zeitstempel,Ventil,Istwert\n0,1,2\n", 0, 1, 2},
        {"time_s,MV,PV\n0,1,2\n", 0, 1, 2},
        {"a,b,c\n0,1,2\n", 0, 1, 2},
        {"Zeit,Temperatur\n0,1\n", 0, -1, 1},
        {"Nr.,Druck,Zeit,Stellung\n1,5,0,1\n", 2, 3, 1},
        {"Time,T1,T2,Q1\n0,1,2,3\n", 0, 3, 1},
        {"Zeit;NiveauTank2;SollNiveauTank2;PumpeRechts\n0;1;2;3\n", 0, 3, 1},
        {"Zeitstempel,TIC101.PV,FIC-200.OP\n0,1,2\n", 0, 2, 1},
        {"Zeit,Kessel_PV,Kessel_MV\n0,1,2\n", 0, 2, 1},
        {"t,Sollwert,Drehzahl,Motorspannung\n0,1,2,3\n", 0, 3, 2},
        {"t,Geschwindigkeit,Heizung\n0,1,2\n", 0, 2, 1},
        {"t,Temperatur1,Kuehlventil\n0,1,2\n", 0, 2, 1},
    };
    for (const auto& c : cases) {
        const TCsvFormat format = GuessCsvFormat(c.Text);
        ASSERT_TRUE(format.Ok()) << c.Text << ": " << format.ErrorText;
        EXPECT_EQ(format.TimeColumn, c.Time) << c.Text;
        EXPECT_EQ(format.InputColumn, c.Input) << c.Text;
        EXPECT_EQ(format.OutputColumn, c.Output) << c.Text;
    }
}

TEST(CsvFormatGuess, WithoutAnInputColumnTheGuessSaysSo) {
    const TCsvFormat format = GuessCsvFormat("Zeit,Temperatur\n0,20\n1,21\n");
    ASSERT_TRUE(format.Ok());
    EXPECT_EQ(format.InputColumn, -1);
    ASSERT_EQ(format.Warnings.size(), 1u);
    EXPECT_EQ(format.Warnings[0], "Keine Spalte für das Eingangssignal erkannt; es wird 0 gesetzt.");
}

TEST(CsvFormatGuess, EveryGuessGivesWayToTheUsersChoice) {
    TCsvOptions options;
    options.Separator = ';';
    options.Decimal = '.';
    options.HeaderLines = 1;
    options.TimeColumn = "2";
    options.InputColumn = "-";
    options.OutputColumn = "temp";
    const TCsvFormat format = GuessCsvFormat("A;Zeit;Temp\n1;0.5;3\n2;1.5;4\n", options);
    ASSERT_TRUE(format.Ok()) << format.ErrorText;
    EXPECT_EQ(format.Separator, ';');
    EXPECT_EQ(format.HeaderLines, 1);
    EXPECT_EQ(format.TimeColumn, 1);
    EXPECT_EQ(format.InputColumn, -1);
    EXPECT_EQ(format.OutputColumn, 2);
    EXPECT_TRUE(format.Warnings.empty());
}

TEST(CsvFormatGuess, ChoicesOfColumnsThatDoNotExistAreRefusedInGerman) {
    struct {
        std::string TimeColumn;
        std::string OutputColumn;
        const char* Message;
    } cases[] = {
        {"4", "", "Spalte 4 gibt es nicht; die Datei hat 3 Spalten."},
        {"0", "", "Spalte 0 gibt es nicht; die Datei hat 3 Spalten."},
        {"", "Druck", "Keine Spalte heißt \"Druck\"; die Spalten sind \"t\", \"u\", \"y\"."},
        {"-", "", "Ohne Zeitspalte lassen sich keine Messdaten lesen."},
    };
    for (const auto& c : cases) {
        TCsvOptions options;
        options.TimeColumn = c.TimeColumn;
        options.OutputColumn = c.OutputColumn;
        EXPECT_EQ(GuessCsvFormat("t,u,y\n0,1,2\n", options).ErrorText, c.Message);
    }
}

TEST(CsvFormatGuess, ChoicesThatCannotBeUsedAreRefusedInGerman) {
    const auto refusal = [](auto choose) {
        TCsvOptions options;
        choose(options);
        return GuessCsvFormat("t,u,y\n0,1,2\n", options).ErrorText;
    };
    EXPECT_EQ(refusal([](TCsvOptions& o) { o.Decimal = ';'; }), "Als Dezimalzeichen gehen nur Punkt und Komma.");
    EXPECT_EQ(refusal([](TCsvOptions& o) { o.Separator = '5'; }), "Das Zeichen \"5\" taugt nicht als Trennzeichen.");
    EXPECT_EQ(refusal([](TCsvOptions& o) { o.Separator = '\n'; }), "Das Zeichen \"?\" taugt nicht als Trennzeichen.");
    EXPECT_EQ(refusal([](TCsvOptions& o) { o.Separator = '.'; }), "Das Zeichen \".\" taugt nicht als Trennzeichen.");
    EXPECT_EQ(refusal([](TCsvOptions& o) {
                  o.Separator = ',';
                  o.Decimal = ',';
              }),
              "Trennzeichen und Dezimalzeichen müssen verschieden sein.");
    EXPECT_EQ(refusal([](TCsvOptions& o) { o.HeaderLines = -1; }), "Die Zahl der Kopfzeilen darf nicht negativ sein.");
    EXPECT_EQ(refusal([](TCsvOptions& o) {
                  o.TimeColumn = "1";
                  o.InputColumn = "t";
              }),
              "Zeit, Eingangs- und Ausgangssignal brauchen verschiedene Spalten.");
    EXPECT_EQ(refusal([](TCsvOptions& o) {
                  o.InputColumn = "3";
                  o.OutputColumn = "y";
              }),
              "Zeit, Eingangs- und Ausgangssignal brauchen verschiedene Spalten.");
    // A point separates the cells of a file with decimal commas.
    TCsvOptions points;
    points.Separator = '.';
    points.Decimal = ',';
    EXPECT_TRUE(GuessCsvFormat("t.u.y\n0,5.1.2\n", points).Ok());
}

TEST(CsvFormatGuess, TextWithoutNumbersIsRefused) {
    const TCsvFormat format = GuessCsvFormat("Hallo Welt\nnur Text\n");
    EXPECT_EQ(format.ErrorText, "In den ersten Zeilen steht keine Zeile mit Zahlen in mindestens zwei Spalten; "
                                "Trennzeichen und Dezimalzeichen lassen sich nicht erkennen.");
}

TEST(CsvFormatGuess, ThePreviewShowsTheFirstLinesSplitIntoCells) {
    const TCsvFormat format = GuessCsvFormat(test::SpreadsheetLog);
    ASSERT_GE(format.Preview.size(), 4u);
    EXPECT_EQ(format.Preview[0].Line, 1u);
    EXPECT_EQ(format.Preview[0].Cells, (Names{"Zeit",
                                              "Stellgr\xC3\xB6\xC3\x9F"
                                              "e",
                                              "Temperatur"}));
    EXPECT_EQ(format.Preview[2].Line, 3u);
    EXPECT_EQ(format.Preview[2].Cells, (Names{"0,0", "0", "20,0"}));
}

} // namespace
} // namespace loopsmith
