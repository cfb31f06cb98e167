// Shapes of real logs that the guess once took the wrong way: date and clock in two cells,
// rows of numbers before the common data start, an empty column after a trailing
// separator, a comment as the first line, line ends of a carriage return alone, and numbers
// with long runs of zeros. Each is read the quick way and cell by cell alike.
#include "io/CsvReader.h"

#include "SameMeasuredData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace loopsmith {
namespace {

using Samples = std::vector<float>;

struct TShapeCase {
    const char* Name;
    std::string Text;
    Samples Time, Input, Output;
    bool HasInput;
    // A note the reading must give, empty for none to look for.
    std::string Note;
};

void ExpectReadAs(const TShapeCase& c) {
    SCOPED_TRACE(c.Name);
    const TMeasuredDataResult result = ReadCsvText(c.Text);
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    EXPECT_EQ(result.Data.Time, c.Time);
    EXPECT_EQ(result.Data.Input, c.Input);
    EXPECT_EQ(result.Data.Output, c.Output);
    EXPECT_EQ(result.Data.HasInput, c.HasInput);
    if (!c.Note.empty()) {
        std::string notes;
        for (const std::string& warning : result.Data.Warnings) notes += warning + "\n";
        EXPECT_NE(notes.find(c.Note), std::string::npos) << notes;
    }
    test::ExpectSameResult(result, ReadCsvText(c.Text, {}, TCsvLineReading::CellByCell));
}

// In every separator; the blank-separated one is a time stamp split at its blank. The
// last rows cross midnight, so that a day without its date would go back in time.
TEST(LoggerShapes, DateAndClockInTwoCellsMakeOneTimeStamp) {
    const char* const note = "Datum (Spalte 1) und Uhrzeit (Spalte 2) bilden zusammen die Zeit.";
    const TShapeCase cases[] = {
        {"semicolons",
         "Datum;Uhrzeit;Stellgr\xC3\xB6\xC3\x9F"
         "e;Temperatur\n01.12.2026;23:59:58;0;20,0\n"
         "01.12.2026;23:59:59;5;20,5\n02.12.2026;00:00:00,5;5;21,0\n",
         {0.0f, 1.0f, 2.5f},
         {0.0f, 5.0f, 5.0f},
         {20.0f, 20.5f, 21.0f},
         true,
         note},
        {"commas",
         "Date,Time,u,y\n2026-12-01,23:59:58,0,20\n2026-12-01,23:59:59,5,20.5\n2026-12-02,00:00:00.5,5,21\n",
         {0.0f, 1.0f, 2.5f},
         {0.0f, 5.0f, 5.0f},
         {20.0f, 20.5f, 21.0f},
         true,
         note},
        {"tabs",
         "2026-12-01\t23:59:58\t0\t20\n2026-12-01\t23:59:59\t5\t20.5\n2026-12-02\t00:00:00.5\t5\t21\n",
         {0.0f, 1.0f, 2.5f},
         {0.0f, 5.0f, 5.0f},
         {20.0f, 20.5f, 21.0f},
         true,
         note},
        {"blanks",
         "2026-12-01 23:59:58 0 20.00\n2026-12-01 23:59:59 5 20.50\n2026-12-02 00:00:00.5 5 21.00\n",
         {0.0f, 1.0f, 2.5f},
         {0.0f, 5.0f, 5.0f},
         {20.0f, 20.5f, 21.0f},
         true,
         note},
        {"blanks, one day, no input",
         "2026-12-01 20:00:00 20.00\n2026-12-01 20:00:10 20.50\n",
         {0.0f, 10.0f},
         {0.0f, 0.0f},
         {20.0f, 20.5f},
         false,
         note},
        {"a stamp in one cell stays one",
         "t;u;y\n2026-12-01 20:00:00;0;1\n2026-12-01 20:00:02;1;2\n",
         {0.0f, 2.0f},
         {0.0f, 1.0f},
         {1.0f, 2.0f},
         true,
         ""},
    };
    for (const TShapeCase& c : cases) ExpectReadAs(c);
}

// The import dialog hands every choice over by name; the date column chosen as the time
// still takes the clock beside it.
TEST(LoggerShapes, DateAndClockChosenByNameMakeOneTimeStamp) {
    const std::string text = "Datum;Uhrzeit;u;y\n01.12.2026;23:59:59;0;20,5\n02.12.2026;00:00:01;1;21\n";
    TCsvOptions options;
    options.Separator = ';';
    options.Decimal = ',';
    options.HeaderLines = 1;
    options.TimeColumn = "Datum";
    options.InputColumn = "u";
    options.OutputColumn = "y";
    options.TimeFromZero = true;
    const TMeasuredDataResult result = ReadCsvText(text, options);
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    EXPECT_EQ(result.Data.Time, (Samples{0.0f, 2.0f}));
    options.InputColumn = "Uhrzeit";
    EXPECT_FALSE(ReadCsvText(text, options).Ok()) << "the clock taken for a signal is no clock of the time";
}

TEST(LoggerShapes, ACellOfTheSplitTimeStampThatIsNeitherIsNamed) {
    const struct {
        std::string Text, Message;
    } cases[] = {
        {"Datum;Uhrzeit;y\n01.12.2026;08:00:00;1\n01.13.2026;08:00:01;2\n",
         "Zeile 3, Spalte 1: \"01.13.2026\" ist kein Datum."},
        {"Datum;Uhrzeit;y\n01.12.2026;08:00:00;1\n01.12.2026;8 Uhr;2\n",
         "Zeile 3, Spalte 2: \"8 Uhr\" ist keine Uhrzeit."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCsvText(c.Text).Error.Text, c.Message);
        EXPECT_EQ(ReadCsvText(c.Text, {}, TCsvLineReading::CellByCell).Error.Text, c.Message);
    }
    const TMeasuredDataResult missing = ReadCsvText("Datum;Uhrzeit;y\n01.12.2026;08:00:00;1\n;08:00:01;2\n"
                                                    "01.12.2026;;3\n01.12.2026;08:00:03;4\n");
    ASSERT_TRUE(missing.Ok()) << missing.Error.Text;
    EXPECT_EQ(missing.Data.Time, (Samples{0.0f, 3.0f}));
    EXPECT_EQ(missing.Data.DroppedRows, 2u);
}

// A logger whose channels start late writes its first rows with fewer cells; one that
// notes an event beside a row, with more. Those rows are data, their missing cells
// missing; rows of numbers that stay header lines are named.
TEST(LoggerShapes, RowsOfNumbersBeforeTheCommonDataStartAreDataOrNamed) {
    const TShapeCase cases[] = {
        {"first rows lack the output",
         "t;u;y\n0;1\n1;1\n2;1;20\n3;1;21\n4;1;22\n",
         {2.0f, 3.0f, 4.0f},
         {1.0f, 1.0f, 1.0f},
         {20.0f, 21.0f, 22.0f},
         true,
         "Zeilen 2 bis 3 haben nicht die 3 Zellen der Daten; sie werden als Messwerte gelesen"},
        {"first rows lack the output, no header",
         "0 1\n1 1\n2 1 20\n3 1 21\n4 1 22\n",
         {2.0f, 3.0f, 4.0f},
         {1.0f, 1.0f, 1.0f},
         {20.0f, 21.0f, 22.0f},
         true,
         "Zeilen 1 bis 2 haben nicht die 3 Zellen der Daten"},
        {"an event beside the first row",
         "t;u;y\n0;0;20;Start\n1;0;20\n2;5;20,5\n3;5;21\n",
         {0.0f, 1.0f, 2.0f, 3.0f},
         {0.0f, 0.0f, 5.0f, 5.0f},
         {20.0f, 20.0f, 20.5f, 21.0f},
         true,
         "Zeile 2 hat nicht die 3 Zellen der Daten"},
        {"numbers apart from the data",
         "100;2\nt;u;y\n0;0;20\n1;5;21\n",
         {0.0f, 1.0f},
         {0.0f, 5.0f},
         {20.0f, 21.0f},
         true,
         "Zeile 1 enthält Zahlen, gilt aber als Kopfzeile und wird nicht gelesen."},
        // A preamble of numbers whose times do not lead up to the data's stays header lines.
        {"a preamble of numbers",
         "3;0.5\n0;0;20\n1;5;21\n2;5;22\n",
         {0.0f, 1.0f, 2.0f},
         {0.0f, 5.0f, 5.0f},
         {20.0f, 21.0f, 22.0f},
         true,
         "Zeile 1 enthält Zahlen, gilt aber als Kopfzeile und wird nicht gelesen."},
    };
    for (const TShapeCase& c : cases) ExpectReadAs(c);

    // The first rows lacking the output are left out as rows with missing cells, and said so.
    EXPECT_EQ(ReadCsvText(cases[0].Text).Data.DroppedRows, 2u);
    // Header lines the user counts beyond the data start are named as well.
    TCsvOptions options;
    options.HeaderLines = 3;
    const TMeasuredDataResult counted = ReadCsvText("t;u;y\n0;0;20\n1;5;21\n2;5;22\n3;5;23\n", options);
    ASSERT_TRUE(counted.Ok()) << counted.Error.Text;
    EXPECT_EQ(counted.Data.Time, (Samples{2.0f, 3.0f}));
    EXPECT_NE(std::find(counted.Data.Warnings.begin(), counted.Data.Warnings.end(),
                        "Zeilen 2 bis 3 enthalten Zahlen, gelten aber als Kopfzeilen und werden nicht gelesen."),
              counted.Data.Warnings.end());
    // A row of another count after the ragged rows is still refused.
    EXPECT_EQ(ReadCsvText("t;u;y\n0;1\n1;1;20\n2;1;21\n3;1;22\n4;1\n").Error.Text,
              "Zeile 6: Die Zeile hat 2 Spalten statt 3.");
}

TEST(LoggerShapes, GuessTrapsOfSmallShapes) {
    const std::string zeros(400, '0');
    const TShapeCase cases[] = {
        // Every line ends with the separator: the empty column is no signal.
        {"trailing separator",
         "0;20;\n1;21;\n2;22;\n",
         {0.0f, 1.0f, 2.0f},
         {0.0f, 0.0f, 0.0f},
         {20.0f, 21.0f, 22.0f},
         false,
         ""},
        {"trailing separator, three signals",
         "t;u;y;\n0;1;20;\n1;2;21;\n",
         {0.0f, 1.0f},
         {1.0f, 2.0f},
         {20.0f, 21.0f},
         true,
         ""},
        // A comment line is no row of names, however many words it has.
        {"comment first",
         "# Kommentar\n0 20\n1 21\n2 22\n",
         {0.0f, 1.0f, 2.0f},
         {0.0f, 0.0f, 0.0f},
         {20.0f, 21.0f, 22.0f},
         false,
         ""},
        {"names behind the mark", "# y t u\n20 0 1\n21 1 2\n", {0.0f, 1.0f}, {1.0f, 2.0f}, {20.0f, 21.0f}, true, ""},
        // Leading zeros make a small number, not an infinite one.
        {"long run of zeros",
         "t,y\n0,1\n1,0." + zeros + "1\n2,1\n",
         {0.0f, 1.0f, 2.0f},
         {0.0f, 0.0f, 0.0f},
         {1.0f, 0.0f, 1.0f},
         false,
         ""},
    };
    for (const TShapeCase& c : cases) ExpectReadAs(c);
}

TEST(LoggerShapes, LineEndsOfACarriageReturnAloneAreNamed) {
    const std::string small = "t,u,y\r0,0,0\r1,1,1\r2,1,2\r";
    std::string large = "t,u,y\r";
    while (large.size() < 2 * CsvSampleBytes) large += "1234.5,6.25,7.125\r";
    for (const std::string& text : {small, large}) {
        const TMeasuredDataResult result = ReadCsvText(text);
        EXPECT_NE(result.Error.Text.find("Wagenr\xC3\xBC"
                                         "cklauf (CR) allein"),
                  std::string::npos)
            << result.Error.Text;
    }
    // A carriage return before each line feed, or one inside a line, is no such line end.
    EXPECT_TRUE(ReadCsvText("t,u,y\r\n0,0,0\r\n1,1,1\r\n").Ok());
}

} // namespace
} // namespace loopsmith
