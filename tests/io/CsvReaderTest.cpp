#include "io/CsvReader.h"

#include "../common/TestFiles.h"
#include "MessyLogs.h"
#include "SameMeasuredData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace loopsmith {
namespace {

using Samples = std::vector<float>;

TMeasuredData ReadOk(std::string_view text, const TCsvOptions& options = {}) {
    TMeasuredDataResult result = ReadCsvText(text, options);
    EXPECT_TRUE(result.Ok()) << result.Error.Text;
    return std::move(result.Data);
}

TEST(CsvReader, ReadsTheSamplesOfRealLogs) {
    const TMeasuredData frame = ReadOk(test::DataFrameLog);
    EXPECT_EQ(frame.Time, (Samples{0.0f, 0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(frame.Input, (Samples{0.0f, 40.0f, 40.0f, 40.0f}));
    EXPECT_EQ(frame.Output, (Samples{20.1f, 20.1f, 20.4f, 21.0f}));
    EXPECT_TRUE(frame.HasInput && frame.HasOutput);

    const TMeasuredData sheet = ReadOk(test::SpreadsheetLog);
    EXPECT_EQ(sheet.Time, (Samples{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sheet.Input, (Samples{0.0f, 40.0f, 40.0f, 40.0f}));
    EXPECT_EQ(sheet.Output, (Samples{20.0f, 20.0f, 20.5f, 21.5f}));
    EXPECT_TRUE(sheet.Warnings.empty());

    const TMeasuredData logger = ReadOk(test::LoggerLog);
    EXPECT_EQ(logger.Output, (Samples{20.0f, 20.0f, 20.02f}));
}

TEST(CsvReader, TheLaterRowOfATimeStampLoggedTwiceReplacesTheEarlier) {
    const TMeasuredData data = ReadOk("t,u,y\n0,0,20\n1,0,20\n1,40,20\n2,40,20.5\n2,40,20.6\n3,40,21\n");
    EXPECT_EQ(data.Time, (Samples{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(data.Input, (Samples{0.0f, 40.0f, 40.0f, 40.0f}));
    EXPECT_EQ(data.Output, (Samples{20.0f, 20.0f, 20.6f, 21.0f}));
    EXPECT_EQ(data.MergedRows, 2u);
    EXPECT_EQ(data.Warnings,
              std::vector<std::string>{"2 Zeilen mit der Zeit der Zeile davor zusammengefasst (die spätere gilt)."});
}

TEST(CsvReader, RowsWithEmptyOrNaNCellsAreLeftOutAndCounted) {
    const TMeasuredData data = ReadOk("t;u;y;note\n0;0;20;\n1;;20;x\n2;40;NaN;\n3;40;21;ok\n");
    EXPECT_EQ(data.Time, (Samples{0.0f, 3.0f}));
    EXPECT_EQ(data.DroppedRows, 2u);
    EXPECT_EQ(data.Warnings, std::vector<std::string>{"2 Zeilen mit leeren Zellen oder NaN übersprungen."});
}

TEST(CsvReader, JitteredTimesAndTimesFarFromZeroAreKeptAsTheyAre) {
    const TMeasuredData data = ReadOk("t,u,y\n3600.0,0,1\n3601.01,1,1\n3601.99,1,2\n3603.02,1,3\n");
    EXPECT_EQ(data.Time, (Samples{3600.0f, 3601.01f, 3601.99f, 3603.02f}));
}

TEST(CsvReader, TimesInOtherUnitsBecomeSeconds) {
    struct {
        const char* Text;
        float SecondTime;
    } cases[] = {
        {"Zeit [ms];u;y\n0;0;1\n250;1;2\n", 0.25f},     {"t (min),u,y\n0,0,1\n1.5,1,2\n", 90.0f},
        {"Zeit;u;y\nh;%;K\n0;0;1\n0,5;1;2\n", 1800.0f}, {"time_ms,u,y\n0,0,1\n20,1,2\n", 0.02f},
        {"Zeit/s,u,y\n0,0,1\n3,1,2\n", 3.0f},
    };
    for (const auto& c : cases) {
        const TMeasuredData data = ReadOk(c.Text);
        ASSERT_EQ(data.Time.size(), 2u) << c.Text;
        EXPECT_EQ(data.Time[1], c.SecondTime) << c.Text;
    }
    TCsvOptions options;
    options.TimeScale = 1.0;
    EXPECT_EQ(ReadOk("Zeit [ms];u;y\n0;0;1\n250;1;2\n", options).Time[1], 250.0f);
    options.TimeScale = -1.0;
    EXPECT_EQ(ReadCsvText("t,u,y\n0,0,1\n1,1,2\n", options).Error.Text, "Der Zeitfaktor muss eine positive Zahl sein.");
}

// Historians write date and clock time; the time then counts from the first stamp.
TEST(CsvReader, TimeStampsCountFromTheFirst) {
    const TMeasuredDataResult result = ReadCsvText("Zeitstempel;Ventil;Durchfluss\n"
                                                   "30.11.2026 23:59:59,5;0;1,5\n"
                                                   "01.12.2026 00:00:00,0;10;1,5\n"
                                                   "01.12.2026 00:00:00,75;10;2,5\n");
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    EXPECT_EQ(result.Data.Time, (Samples{0.0f, 0.5f, 1.25f}));
    EXPECT_EQ(result.Data.Output, (Samples{1.5f, 1.5f, 2.5f}));
    EXPECT_EQ(result.Data.Warnings,
              std::vector<std::string>{"Die Zeitstempel werden ab dem ersten in Sekunden gezählt."});
    // Whatever the names, a column of time stamps is the time.
    const TMeasuredData unnamed = ReadOk("a,b,c\n5,2026-12-01 08:00:00,7\n6,2026-12-01 08:00:01,8\n");
    EXPECT_EQ(unnamed.Time, (Samples{0.0f, 1.0f}));
    EXPECT_EQ(unnamed.Input, (Samples{5.0f, 6.0f}));
    EXPECT_EQ(unnamed.Output, (Samples{7.0f, 8.0f}));
    EXPECT_EQ(ReadCsvText("t,u,y\n2026-12-01 08:00:00,1,2\n2026-12-01 08:00:xx,1,2\n").Error.Text,
              "Zeile 3, Spalte 1: \"2026-12-01 08:00:xx\" ist kein Zeitstempel.");
}

TEST(CsvReader, BadLinesAreRefusedWithLineAndColumn) {
    struct {
        const char* Text;
        const char* Message;
        std::uint64_t Line;
        int Column;
    } cases[] = {
        {"t,u,y\n0,0,1\n1,0,1.2.3\n", "Zeile 3, Spalte 3: \"1.2.3\" ist keine Zahl.", 3, 3},
        {"t,u,y\n0,0,1\n1,0\n", "Zeile 3: Die Zeile hat 2 Spalten statt 3.", 3, 0},
        {"t,u,y\n0,0,1\n1,0,1,7\n", "Zeile 3: Die Zeile hat 4 Spalten statt 3.", 3, 0},
        {"t,u,y\n0,0,1\n2,0,1\n1.5,0,1\n",
         "Zeile 4, Spalte 1: Die Zeit 1.5 ist kleiner als die Zeit in Zeile 3; die Zeit darf nicht abnehmen.", 4, 1},
        {"t,u,y\n0,0,1\n1,1e39,1\n",
         "Zeile 3, Spalte 2: Der Wert 1e+39 liegt außerhalb des Bereichs einfacher Genauigkeit (Betrag bis 3.4E+38).",
         3, 2},
        {"t,u,y\n0,0,1\n1,0,inf\n", "Zeile 3, Spalte 3: \"inf\" ist keine Zahl.", 3, 3},
        {"t,u,y\n0,0,1\n", "Die Datei enthält weniger als zwei Messwerte.", 0, 0},
        {"t,u,y\n0,0,1\n1,0,\n",
         "Die Datei enthält weniger als zwei Messwerte. 1 Zeile mit fehlenden Werten wurden übersprungen.", 0, 0},
        {"\xFF\xFEt\0", "Die Datei ist als UTF-16 gespeichert; bitte als UTF-8 oder ANSI speichern.", 0, 0},
    };
    for (const auto& c : cases) {
        const TMeasuredDataResult result = ReadCsvText(c.Text);
        EXPECT_EQ(result.Error.Text, c.Message);
        EXPECT_EQ(result.Error.Line, c.Line) << c.Message;
        EXPECT_EQ(result.Error.Column, c.Column) << c.Message;
        EXPECT_TRUE(result.Data.Time.empty()) << c.Message;
    }
}

// The data lines read straight from the buffer give what reading every line cell by cell
// gives: the logs of real devices, and files refused at a data line.
TEST(CsvReader, TheQuickReadingGivesWhatTheCellByCellReadingGives) {
    const std::string_view texts[] = {
        test::DataFrameLog,
        test::SpreadsheetLog,
        test::LoggerLog,
        test::PlainColumns,
        "t,u,y\n0,0,1\n1,0,1.2.3\n",
        "t,u,y\n0,0,1\n2,0,1\n1.5,0,1\n",
        "t,u,y\n0,0,1\n1,1e39,1\n",
        "t,u,y\n0,0,1\n1,0,\n2,5,6\n2,7,8\n",
        "t;y\n0,5;-1e-3\n1;+2,25\r\n# 2;3\n3;4\n",
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        test::ExpectSameResult(ReadCsvText(text), ReadCsvText(text, {}, TCsvLineReading::CellByCell));
    }
}

// A quoted cell may hold the separator; it still counts as one cell, so that a line that
// has one cell too few is refused and not read with its signals taken from other columns.
TEST(CsvReader, AQuotedCellHoldingTheSeparatorIsOneCell) {
    TCsvOptions options;
    options.Separator = ',';
    options.Decimal = '.';
    options.HeaderLines = 1;
    options.TimeColumn = "t";
    options.InputColumn = "u";
    options.OutputColumn = "y";
    const TMeasuredDataResult result = ReadCsvText("Kennung,Ort,t,u,y\n7,8,0,0,1\n\"7,8\",1,0,2\n7,8,2,0,3\n", options);
    EXPECT_EQ(result.Error.Text, "Zeile 3: Die Zeile hat 4 Spalten statt 5.");
    const TMeasuredData quoted = ReadOk("Kennung,Ort,t,u,y\n7,8,0,0,1\n\"7,8\",9,1,0,2\n", options);
    EXPECT_EQ(quoted.Time, (Samples{0.0f, 1.0f}));
    EXPECT_EQ(quoted.Output, (Samples{1.0f, 2.0f}));
}

// A time beyond the range of a double is refused with its line, also when the time counts
// from the first sample, which is then as far out (the difference would be no number).
TEST(CsvReader, ATimeBeyondTheDoubleRangeIsRefusedAlsoCountedFromTheFirstSample) {
    TCsvOptions fromZero;
    fromZero.TimeFromZero = true;
    for (const TCsvOptions& options : {TCsvOptions{}, fromZero}) {
        const TMeasuredDataResult result = ReadCsvText("t,u,y\n1e400,0,1\n1e401,0,2\n", options);
        EXPECT_EQ(
            result.Error.Text,
            "Zeile 2, Spalte 1: Der Wert inf liegt außerhalb des Bereichs einfacher Genauigkeit (Betrag bis 3.4E+38).");
        EXPECT_TRUE(result.Data.Time.empty());
    }
}

// Seconds since 1970 keep only steps of 128 s in single precision.
TEST(CsvReader, ATimeTooFarFromZeroForSinglePrecisionIsRefusedOrCountedFromTheFirstSample) {
    const char* const text = "t,u,y\n1767225600.0,0,20\n1767225601.0,40,20\n1767225602.0,40,20.5\n1767225603.0,40,21\n";
    const TMeasuredDataResult refused = ReadCsvText(text);
    EXPECT_EQ(refused.Error.Text,
              "Zeile 5, Spalte 1: Die Zeit 1767225603 lässt sich in einfacher Genauigkeit nur in Schritten "
              "von 128 s halten, der kleinste Zeitschritt der Datei ist aber 1 s. Die Zeit ab dem ersten Wert zu "
              "zählen behebt das, wenn sie weit von 0 beginnt.");

    TCsvOptions options;
    options.TimeFromZero = true;
    const TMeasuredData data = ReadOk(text, options);
    EXPECT_EQ(data.Time, (Samples{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(data.Output, (Samples{20.0f, 20.0f, 20.5f, 21.0f}));
}

TEST(CsvReader, ReadsFilesInChunksAcrossLineEnds) {
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "long.csv";
    std::string text = "Zeit;Stellgr\xF6\xDF"
                       "e;Temperatur\r\n";
    const int rows = 300000;
    for (int k = 0; k < rows; ++k)
        text += std::to_string(k) + ",5;" + std::to_string(k % 7) + ";" + std::to_string(k % 11) + ",25\r\n";
    std::ofstream(path, std::ios::binary) << text;

    std::uint64_t lastProgress = 0;
    std::uint64_t total = 0;
    const TMeasuredDataResult result = ReadCsvFile(path, {}, [&](std::uint64_t done, std::uint64_t all) {
        EXPECT_GE(done, lastProgress);
        lastProgress = done;
        total = all;
    });
    ASSERT_TRUE(result.Ok()) << result.Error.Text;
    ASSERT_EQ(result.Data.Time.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(total, text.size());
    EXPECT_EQ(lastProgress, text.size());
    for (int k = 0; k < rows; k += 4999) {
        EXPECT_EQ(result.Data.Time[static_cast<std::size_t>(k)], static_cast<float>(k + 0.5));
        EXPECT_EQ(result.Data.Input[static_cast<std::size_t>(k)], static_cast<float>(k % 7));
        EXPECT_EQ(result.Data.Output[static_cast<std::size_t>(k)], static_cast<float>(k % 11 + 0.25));
    }
}

TEST(CsvReader, FilesThatCannotBeReadAreNamed) {
    zx::test::TempFolder folder;
    EXPECT_EQ(ReadCsvFile(folder.Path() / "fehlt.csv").Error.Text,
              "\"" + (folder.Path() / "fehlt.csv").string() + "\" lässt sich nicht lesen: Die Datei existiert nicht.");
    EXPECT_EQ(ReadCsvFile(folder.Path()).Error.Text,
              "\"" + folder.Path().string() + "\" lässt sich nicht lesen: Unter diesem Namen gibt es einen Ordner.");
    EXPECT_EQ(ReadFileStart(folder.Path() / "fehlt.csv").ErrorText,
              "\"" + (folder.Path() / "fehlt.csv").string() + "\" lässt sich nicht lesen: Die Datei existiert nicht.");
}

TEST(CsvReader, TheFileStartEndsAtALineEnd) {
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "start.csv";
    std::string text = "t,u,y\n";
    while (text.size() < 2 * CsvSampleBytes) text += "1234.5,6.25,7.125\n";
    std::ofstream(path, std::ios::binary) << text;
    const TFileStart start = ReadFileStart(path);
    EXPECT_TRUE(start.ErrorText.empty());
    ASSERT_FALSE(start.Text.empty());
    EXPECT_LE(start.Text.size(), CsvSampleBytes);
    EXPECT_EQ(start.Text.back(), '\n');
    EXPECT_EQ(text.substr(0, start.Text.size()), start.Text);
}

} // namespace
} // namespace loopsmith
