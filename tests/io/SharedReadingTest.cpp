// A large file is read in shares by several threads; whatever the rows at the seams of the
// shares, the result must be that of reading the same text line by line.
#include "io/CsvReader.h"
#include "io/MeasuredRows.h"

#include "../common/TestFiles.h"
#include "SameMeasuredData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <stdexcept>

namespace loopsmith {
namespace {

constexpr std::size_t RowWidth = 32;
// A file of an even number of the smallest shares and a little more (18.4 of them), read
// by at least two threads (more than twice the least a thread reads): whatever the number
// of threads, the number of shares is even, and two shares meet in the middle.
static_assert(SharesPerThread % 2 == 0);
constexpr std::size_t Rows = 184 * MinShareBytes / 10 / RowWidth;
static_assert(Rows * RowWidth / MinThreadBytes >= 2);

std::string Row(double t, double u, double y) {
    char text[RowWidth + 1];
    std::snprintf(text, sizeof text, "%012.4f,%6.2f,%011.4f\n", t, u, y);
    return text;
}

// The rows of a ramp, with a header as long as a row, so that the middle of the file is
// the start of a row when the count of rows and header is even.
std::string RampFile(std::size_t rows) {
    std::string text = "Zeit,Stellgroesse,Temperatur";
    text.append(RowWidth - 1 - text.size(), ' ').append("\n");
    for (std::size_t k = 0; k < rows; ++k)
        text += Row(0.01 * static_cast<double>(k), 1.0, 0.5 * static_cast<double>(k));
    return text;
}

// Replaces the text of row k (0 = first data row) by cells of the same width.
void ReplaceRow(std::string& text, std::size_t k, const std::string& row) {
    ASSERT_EQ(row.size(), RowWidth);
    text.replace((k + 1) * RowWidth, RowWidth, row);
}

void ExpectSameAsLineByLine(const std::string& text, const std::string& what) {
    SCOPED_TRACE(what);
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "shares.csv";
    std::ofstream(path, std::ios::binary) << text;
    test::ExpectSameResult(ReadCsvFile(path), ReadCsvText(text));
}

TEST(SharedReading, RowsAtTheSeamReadAsLineByLine) {
    // With an odd number of data rows the seam is at a row's start, with an even one in its
    // middle.
    for (const std::size_t rows : {Rows - Rows % 2 + 1, Rows - Rows % 2}) {
        const std::size_t seam = (rows + 1) / 2 - 1; // the data row at or around the seam
        const std::string ramp = RampFile(rows);
        ExpectSameAsLineByLine(ramp, "plain ramp");
        for (const int at : {-1, 0, 1}) {
            const std::size_t k = seam + static_cast<std::size_t>(at);
            const double t = 0.01 * static_cast<double>(k);
            const std::string where = " at row " + std::to_string(k) + " of " + std::to_string(rows);

            std::string repeated = ramp;
            ReplaceRow(repeated, k + 1, Row(t, 2.0, 7.0));
            ExpectSameAsLineByLine(repeated, "time repeated" + where);

            std::string decreasing = ramp;
            ReplaceRow(decreasing, k + 1, Row(t - 0.005, 2.0, 7.0));
            ExpectSameAsLineByLine(decreasing, "time decreasing" + where);

            std::string missing = ramp;
            ReplaceRow(missing, k, Row(t, 2.0, 7.0).replace(20, 11, "        NaN"));
            ExpectSameAsLineByLine(missing, "missing value" + where);

            std::string malformed = ramp;
            ReplaceRow(malformed, k, Row(t, 2.0, 7.0).replace(20, 11, "    1.2.3.4"));
            ExpectSameAsLineByLine(malformed, "malformed value" + where);

            std::string blank = ramp;
            ReplaceRow(blank, k, std::string(RowWidth - 1, ' ') + "\n");
            ExpectSameAsLineByLine(blank, "blank line" + where);
        }
    }
}

// The joined lists are sized from the rows of the file's start; rows much longer or much
// shorter after it make them too long or too short, whatever the count of threads.
TEST(SharedReading, RowsOfAnotherLengthAfterTheStartReadAsLineByLine) {
    for (const auto& [startWidth, restWidth] : {std::pair{60, 20}, std::pair{20, 60}}) {
        std::string text = "Zeit,Stellgroesse,Temperatur\n";
        const auto row = [](int width, int k) {
            char cells[80];
            const int length = std::snprintf(cells, sizeof cells, "%.2f,1,%.3f\n", 0.01 * k, 0.5 * k);
            // Leading zeros pad the output cell to the width; they change no value.
            std::string padded(cells, static_cast<std::size_t>(length));
            padded.insert(padded.rfind(',') + 1, static_cast<std::size_t>(std::max(0, width - length)), '0');
            return padded;
        };
        int k = 0;
        while (text.size() < CsvSampleBytes * 2) text += row(startWidth, k++);
        while (text.size() < 2600 * 1024) text += row(restWidth, k++);
        ExpectSameAsLineByLine(text,
                               "rows of width " + std::to_string(startWidth) + " then " + std::to_string(restWidth));
    }
}

// The last shares are cut into pieces shorter than a long line can be: pieces in which no
// line starts, and a line that starts in one piece and ends pieces later, read as line by line.
TEST(SharedReading, ALineLongerThanTheLastPiecesReadsAsLineByLine) {
    const std::string ramp = RampFile(Rows);
    for (const double at : {0.8, 0.9, 0.97}) {
        std::string text = ramp;
        const std::size_t row = static_cast<std::size_t>(at * static_cast<double>(Rows));
        // Leading zeros pad the output cell of one row to several pieces' length.
        text.insert((row + 1) * RowWidth + 20, 3 * MinShareBytes / LastSharePieces, '0');
        ExpectSameAsLineByLine(text, "long row at " + std::to_string(at) + " of the file");
    }
}

// The same edits at rows drawn at random, several to a file, so that they meet the seams of
// the equal shares and of the pieces at the end wherever those fall for the threads there are.
TEST(SharedReading, EditsAtRandomRowsReadAsLineByLine) {
    const std::string ramp = RampFile(Rows);
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::size_t> anyRow(1, Rows - 2);
    std::uniform_int_distribution<int> anyEdit(0, 4);
    for (int file = 0; file < 12; ++file) {
        std::string text = ramp;
        std::string what = "edits";
        for (int edit = 0; edit < 6; ++edit) {
            const std::size_t k = anyRow(random);
            const double t = 0.01 * static_cast<double>(k);
            switch (anyEdit(random)) {
                case 0:
                    ReplaceRow(text, k, Row(t - 0.01, 2.0, 7.0));
                    what += " repeated";
                    break;
                case 1:
                    ReplaceRow(text, k, Row(t, 2.0, 7.0).replace(20, 11, "        NaN"));
                    what += " missing";
                    break;
                case 2:
                    ReplaceRow(text, k, std::string(RowWidth - 1, ' ') + "\n");
                    what += " blank";
                    break;
                case 3:
                    ReplaceRow(text, k, Row(t, 2.0, 7.0).replace(RowWidth - 2, 2, "\r\n"));
                    what += " CR LF";
                    break;
                // Rare, since the first refusal decides: a decreasing time.
                default:
                    if (edit == 0) {
                        ReplaceRow(text, k, Row(t - 0.02, 2.0, 7.0));
                        what += " decreasing";
                    }
            }
            what += "@" + std::to_string(k);
        }
        ExpectSameAsLineByLine(text, what);
    }
}

// A file whose writer crashed: many valid rows, then zero bytes to its end. The message
// says where the bad part starts, read in shares or line by line; a tail shorter than a
// line may be is named at its line.
TEST(SharedReading, ValidRowsThenZeroBytesAreRefusedWhereTheZerosStart) {
    const std::string ramp = RampFile(Rows);
    const std::string longTail = ramp + std::string(MaxLineBytes + MinShareBytes, '\0');
    const std::string expected =
        "Zeile " + std::to_string(Rows + 2) + ": Die Zeile ist länger als 16 MiB; ab ihrem Beginn bei Byte " +
        std::to_string(ramp.size()) + " enthält die Datei keine Messwerte in Zeilen mehr; ab Byte " +
        std::to_string(ramp.size()) +
        " stehen Nullbytes, wie sie ein beim Schreiben abgebrochenes Programm hinterlässt. Die " +
        std::to_string(Rows + 1) + " Zeilen davor sind lesbar, wenn der Rest abgeschnitten wird.";
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "crashed.csv";
    std::ofstream(path, std::ios::binary) << longTail;
    EXPECT_EQ(ReadCsvFile(path).Error.Text, expected);
    EXPECT_EQ(ReadCsvText(longTail).Error.Text, expected);

    const std::string shortTail = ramp + std::string(3 * MinShareBytes, '\0');
    ExpectSameAsLineByLine(shortTail, "a tail of three shares");
    EXPECT_EQ(ReadCsvText(shortTail).Error.Text,
              "Zeile " + std::to_string(Rows + 2) +
                  ": Die Zeile enthält Nullbytes, wie sie ein beim Schreiben abgebrochenes Programm hinterlässt; "
                  "ab hier ist die Datei beschädigt.");
}

// A file cut short or written anew while it is read, as when a logger still writes it: the
// reading sees the size or the modification time change and refuses what it read, line by
// line (a small file) and in shares alike.
TEST(SharedReading, AFileChangedWhileItIsReadIsRefused) {
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "changing.csv";
    const struct {
        const char* Name;
        std::size_t Rows;
        bool Truncate;
        const char* How;
    } cases[] = {
        {"small, cut short", 1000, true, "gekürzt von "},
        {"small, written anew", 1000, false, "neu geschrieben bei gleicher Größe"},
        {"in shares, cut short", Rows, true, "gekürzt von "},
        {"in shares, written anew", Rows, false, "neu geschrieben bei gleicher Größe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = RampFile(c.Rows);
        std::ofstream(path, std::ios::binary) << text;
        // An old time, so that writing anew gives another one whatever the clock's steps.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
        bool changed = false;
        const TMeasuredDataResult result = ReadCsvFile(path, {}, [&](std::uint64_t, std::uint64_t) {
            if (changed) return;
            changed = true;
            if (c.Truncate) {
                std::filesystem::resize_file(path, text.size() / 2);
            } else {
                std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                file.seekp(static_cast<std::streamoff>(text.size() / 2));
                file << '9';
            }
        });
        ASSERT_TRUE(changed);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.Data.Time.empty());
        EXPECT_NE(result.Error.Text.find("\" wurde während des Lesens verändert (" + std::string(c.How)),
                  std::string::npos)
            << result.Error.Text;
    }
    // A file left alone reads as ever.
    std::ofstream(path, std::ios::binary) << RampFile(1000);
    EXPECT_TRUE(ReadCsvFile(path, {}, [](std::uint64_t, std::uint64_t) {}).Ok());
}

// A large file that is not read in shares: a format that cannot be read, and one read line
// by line (counting the time from the first sample), give the outcome of the text; the
// threads started while the format was guessed are let go.
TEST(SharedReading, ALargeFileNotReadInSharesGivesTheOutcomeOfItsText) {
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "shares.csv";
    const std::string ramp = RampFile(Rows);
    std::ofstream(path, std::ios::binary) << ramp;
    TCsvOptions unknownColumn;
    unknownColumn.OutputColumn = "Druck";
    const TMeasuredDataResult refused = ReadCsvFile(path, unknownColumn);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error.Text, ReadCsvText(ramp, unknownColumn).Error.Text);
    TCsvOptions fromZero;
    fromZero.TimeFromZero = true;
    test::ExpectSameResult(ReadCsvFile(path, fromZero), ReadCsvText(ramp, fromZero));
}

// What the progress throws while the shares are read reaches the caller once the other
// threads are done, instead of leaving them waiting for the thread that threw.
TEST(SharedReading, AnExceptionOfTheProgressReachesTheCaller) {
    zx::test::TempFolder folder;
    const auto path = folder.Path() / "shares.csv";
    std::ofstream(path, std::ios::binary) << RampFile(Rows);
    const auto failLate = [](std::uint64_t bytesRead, std::uint64_t) {
        if (bytesRead > 2 * CsvSampleBytes) throw std::runtime_error("abgebrochen");
    };
    EXPECT_THROW(ReadCsvFile(path, {}, failLate), std::runtime_error);
}

} // namespace
} // namespace loopsmith
