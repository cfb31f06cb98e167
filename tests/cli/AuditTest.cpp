// "loopsmith audit": the summary's cells survive a write and a read whatever they hold, a
// log that cannot be read is a row with its message, every analysed log has its report and
// thumbnail, and audits made apart join into one with names that stay apart.
#include "cli/AuditTable.h"
#include "tests/cli/CommandRun.h"

#include <gtest/gtest.h>

namespace loopsmith::cli {
namespace {

namespace fs = std::filesystem;
using C = TAuditColumn;

TAuditRow RowWith(std::initializer_list<std::pair<C, std::string>> cells) {
    TAuditRow row;
    for (const auto& [column, text] : cells) row[column] = text;
    return row;
}

TEST(AuditTableTest, CellsReadBackAsTheyWereWritten) {
    const std::vector<TAuditRow> rows{
        RowWith({{C::File, "Kessel, Süd/TIC101.csv"}, {C::Name, "TIC101"}, {C::KR, "1.017"}, {C::Warnings, "a | b"}}),
        RowWith({{C::File, "x\"y\".csv"}, {C::Name, "x_y_"}, {C::Message, "Zeile 3:\r\nkeine Zahl"}}),
        RowWith({{C::File, ""}, {C::Name, "leer"}, {C::Message, "\"\""}}),
    };
    const TAuditCsvRead read = ReadAuditCsv(AuditCsv(rows));
    ASSERT_TRUE(read.Error.empty()) << read.Error;
    ASSERT_EQ(read.Rows.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(read.Rows[r].Cells, rows[r].Cells) << "row " << r;
}

TEST(AuditTableTest, ASummaryOfAnotherShapeIsRefusedWithItsReason) {
    const std::string heading = AuditCsv({}).substr(0, AuditCsv({}).size() - 2);
    const struct {
        std::string Text;
        std::string Reason;
    } cases[] = {
        {"", "Kopfzeile"},
        {"Datei,Name\r\n", "Kopfzeile"},
        {heading + "\r\na,b\r\n", "Zeile 2 hat 2 statt 16 Felder"},
        {heading + "\r\n\"offen,b\r\n", "Anführungszeichen"},
    };
    for (const auto& c : cases) {
        const TAuditCsvRead read = ReadAuditCsv(c.Text);
        EXPECT_TRUE(read.Rows.empty()) << c.Text;
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << c.Text << " -> " << read.Error;
    }
}

TEST(AuditTableTest, ReportNamesStayApartAndUsableInALink) {
    std::vector<std::string> taken{"index", "summary"};
    const struct {
        std::string Path;
        std::string Name;
    } cases[] = {
        {"a/FIC1.csv", "FIC1"},
        {"b/FIC1.csv", "FIC1-2"},
        {"c/FIC1.txt", "FIC1-3"},
        {"index.csv", "messungindex"},
        {"Kessel #1 (Süd).csv", "Kessel__1__S__d_"},
        {".versteckt", "messung.versteckt"},
    };
    for (const auto& c : cases) EXPECT_EQ(UniqueReportName(c.Path, taken), c.Name) << c.Path;
}

TEST(AuditTableTest, TheIndexLinksEachAnalysedRowAndEscapesCells) {
    const std::string html = AuditIndexHtml({RowWith({{C::File, "<a>.csv"}, {C::Name, "a"}}),
                                             RowWith({{C::File, "b.csv"}, {C::Name, "b"}, {C::Message, "kaputt"}})},
                                            "Prüfung");
    EXPECT_NE(html.find("<a href=\"a.html\">&lt;a&gt;.csv</a>"), std::string::npos);
    EXPECT_NE(html.find("<img src=\"a.svg\""), std::string::npos);
    EXPECT_EQ(html.find("b.html"), std::string::npos);
    EXPECT_NE(html.find("kaputt"), std::string::npos);
}

class AuditCommandTest : public test::TCommandTest {};

TEST_F(AuditCommandTest, EveryLogIsARowAndEveryAnalysedOneHasItsReport) {
    const std::string good = HeatingFile("kessel.csv");
    const std::string broken = Write("kaputt.csv", "Zeit;Wert\nx;y\n");
    const fs::path out = Folder.Path() / "pruefung";
    const test::TRun run = test::RunCommand({"audit", good, broken, "--type", "mit", "--t1", "5", "--in-offset", "10",
                                             "--out-offset", "20", "--out", out.string()});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const TAuditCsvRead summary = ReadAuditCsv(zx::test::ReadFileBytes(out / "summary.csv"));
    ASSERT_TRUE(summary.Error.empty()) << summary.Error;
    ASSERT_EQ(summary.Rows.size(), 2u);
    const TAuditRow& analysed = summary.Rows[0];
    EXPECT_EQ(analysed[C::File], good);
    EXPECT_EQ(analysed[C::Type], "mit Ausgleich");
    EXPECT_TRUE(analysed.Analysed());
    EXPECT_FALSE(analysed[C::Method].empty());
    EXPECT_FALSE(analysed[C::KR].empty());
    EXPECT_FALSE(summary.Rows[1].Analysed());
    EXPECT_EQ(summary.Rows[1][C::File], broken);

    const std::string report = zx::test::ReadFileBytes(out / "kessel.html");
    for (const char* heading : {"<h2>Daten</h2>", "<h2>Verlauf</h2>", "<h2>Kennwerte</h2>", "<h2>Entwurf</h2>",
                                "<h2>Regelkreis</h2>", "<h2>Vergleich aller Regeln</h2>"})
        EXPECT_NE(report.find(heading), std::string::npos) << heading;
    EXPECT_NE(report.find("KR = " + analysed[C::KR]), std::string::npos);
    EXPECT_EQ(zx::test::ReadFileBytes(out / "kessel.svg").rfind("<svg", 0), 0u);
    EXPECT_FALSE(fs::exists(out / "kaputt.html"));
    EXPECT_NE(zx::test::ReadFileBytes(out / "index.html").find("kessel.html"), std::string::npos);
}

TEST_F(AuditCommandTest, PartsJoinWithTheirFilesAndNamesKeptApart) {
    const std::string log = HeatingFile("kessel.csv");
    for (const char* part : {"teil1", "teil2"})
        ASSERT_EQ(test::RunCommand({"audit", log, "--type", "mit", "--out", (Folder.Path() / part).string()}).Status,
                  ExitOk);
    const fs::path out = Folder.Path() / "gesamt";
    const test::TRun run = test::RunCommand({"audit", "--merge", (Folder.Path() / "teil1").string(),
                                             (Folder.Path() / "teil2").string(), "--out", out.string()});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    const TAuditCsvRead summary = ReadAuditCsv(zx::test::ReadFileBytes(out / "summary.csv"));
    ASSERT_EQ(summary.Rows.size(), 2u);
    EXPECT_EQ(summary.Rows[0][C::Name], "kessel");
    EXPECT_EQ(summary.Rows[1][C::Name], "kessel-2");
    EXPECT_EQ(zx::test::ReadFileBytes(out / "kessel-2.html"),
              zx::test::ReadFileBytes(Folder.Path() / "teil2" / "kessel.html"));
    EXPECT_TRUE(fs::exists(out / "kessel-2.svg"));
}

TEST_F(AuditCommandTest, WrongCallsAreRefusedWithAReason) {
    const std::string log = HeatingFile("kessel.csv");
    const std::string part = (Folder.Path() / "teil").string();
    ASSERT_EQ(test::RunCommand({"audit", log, "--out", part}).Status, ExitOk);
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        std::string Message;
    } cases[] = {
        {{"audit", log}, ExitBadArguments, "--out ORDNER"},
        {{"audit", log, "--json", "--out", part}, ExitBadArguments, "--json"},
        {{"audit", "--merge", "--out", part}, ExitBadArguments, "Teilprüfungen fehlen"},
        {{"audit", "--merge", part, "--out", part}, ExitBadArguments, "selbst eine der Teilprüfungen"},
        {{"audit", "--merge", (Folder.Path() / "fehlt").string(), "--out", (Folder.Path() / "neu").string()},
         ExitUnreadable,
         "summary.csv"},
        {{"analyse", log, "--report", part + "/bericht.docx"}, ExitBadArguments, "weder auf .pdf noch auf .html"},
        {{"analyse", log, log, "--report", part + "/bericht.pdf"}, ExitBadArguments, "loopsmith audit"},
        {{"analyse", log, "--report", (Folder.Path() / "fehlt" / "bericht.html").string()},
         ExitUnreadable,
         "konnte nicht geschrieben werden"},
    };
    for (const auto& c : cases) {
        const test::TRun run = test::RunCommand(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << c.Arguments.back();
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

} // namespace
} // namespace loopsmith::cli
