// What "loopsmith analyse" writes is what a strict reader takes: JSON lines that are valid
// UTF-8 whatever bytes a file name or a file's cells bring, no number that reads as infinity,
// and no result lost without a word when standard output or a picture cannot be written.
#include "cli/Json.h"
#include "tests/cli/CommandRun.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <streambuf>
#include <sys/wait.h>

namespace loopsmith::cli {
namespace {

using OutputCheckTest = test::TCommandTest;
using test::JsonLines;
using test::TRun;

bool IsValidUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArray::fromStdString(text));
    return !decoder.hasError();
}

TEST(JsonText, EveryStringIsValidUtf8) {
    struct TCase {
        std::string Text;
        std::string Json;
    };
    const TCase cases[] = {
        {"Stellgr\xC3\xB6\xC3\x9F"
         "e",
         "\"Stellgr\xC3\xB6\xC3\x9F"
         "e\""}, // UTF-8 stays as it is
        {"Stellgr\xF6\xDF"
         "e",
         "\"Stellgr\xC3\xB6\xC3\x9F"
         "e\""},                  // Latin-1 ö and ß
        {"\xE4", "\"\xC3\xA4\""}, // a lead byte at the end
        {"\xC3", "\"\xC3\x83\""},
        {"\xC0\xAF", "\"\xC3\x80\xC2\xAF\""},                      // an overlong "/"
        {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\\u0080\""},           // a surrogate
        {"\xF4\x90\x80\x80", "\"\xC3\xB4\\u0090\\u0080\\u0080\""}, // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},              // U+1F600 stays
        {"a\x85"
         "b\x7F",
         "\"a\\u0085b\\u007f\""}, // C1 and DEL escaped
        {"\"\\\n\x01", "\"\\\"\\\\\\n\\u0001\""},
    };
    for (const TCase& c : cases) {
        const std::string json = JsonString(c.Text);
        EXPECT_EQ(json, c.Json) << c.Text;
        EXPECT_TRUE(IsValidUtf8(json)) << json;
    }
}

TEST(JsonText, NumbersBeyondADoubleAreNull) {
    const std::pair<const char*, const char*> cases[] = {
        {"1E999", "null"},  {"-1.5E309", "null"},   {"1.7E308", "1.7E308"}, {"1E-999", "1E-999"},
        {"  12.5", "12.5"}, {"1.5E+03", "1.5E+03"}, {"***", "null"}};
    for (const auto& [displayed, json] : cases) EXPECT_EQ(JsonNumber(displayed), json) << displayed;
}

TEST_F(OutputCheckTest, Latin1NamesAndCellsGiveValidUtf8Lines) {
    const std::string named = HeatingFile("Messung_gr\xF6\xDF"
                                          "er.csv");
    // The column names in Latin-1, and a column asked for that is not there: an error object.
    const std::string latin1Header = Write("spalten.csv", "Zeit;Stellgr\xF6\xDF"
                                                          "e;Temp\n0;0;0\n1;1;1\n2;1;2\n");
    const std::string missing = (Folder.Path() / "fehlt_\xE4.csv").string();
    const TRun run = test::RunCommand({"analyse", "--json", "--output", "Temperatur", named, latin1Header, missing});
    EXPECT_EQ(run.Status, ExitUnreadable);
    std::istringstream lines(run.Out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(IsValidUtf8(line)) << line;
    EXPECT_EQ(count, 3);
    const std::vector<QJsonObject> objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_TRUE(objects[0]["file"].toString().endsWith(QStringLiteral("Messung_größer.csv")));
    EXPECT_NE(objects[1]["error"].toString().indexOf(QStringLiteral("\"Stellgröße\"")), -1)
        << objects[1]["error"].toString().toStdString();
    EXPECT_TRUE(objects[2]["file"].toString().endsWith(QStringLiteral("fehlt_ä.csv")));
    EXPECT_TRUE(objects[2].contains(QStringLiteral("error")));
}

// A stream that takes nothing, as a full disk does.
class TFullBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(OutputCheckTest, AResultThatCannotBeWrittenFailsWithAMessage) {
    const std::string file = HeatingFile("a.csv");
    TFullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"analyse", "--json", file, file}, {"analyse", file}, {"--help"}}) {
        out.clear();
        err.str({});
        EXPECT_EQ(RunLoopsmith(arguments, {out, err, false}), ExitUnreadable) << arguments[1];
        EXPECT_NE(err.str().find("loopsmith: Die Ergebnisse konnten nicht auf die Standardausgabe geschrieben werden"),
                  std::string::npos)
            << err.str();
    }
}

// The program as a shell runs it: a full device, a closed standard output, a picture on a
// full device.
TEST_F(OutputCheckTest, TheProgramReportsWriteFailures) {
    const std::string file = HeatingFile("a.csv");
    const std::string messages = (Folder.Path() / "meldungen.txt").string();
    const std::filesystem::path picture = Folder.Path() / "voll.png";
    std::filesystem::create_symlink("/dev/full", picture);
    struct TCase {
        std::string Redirection;
        std::string Message;
    };
    const TCase cases[] = {
        {"--json > /dev/full", "Die Ergebnisse konnten nicht auf die Standardausgabe geschrieben werden: "
                               "Der Datenträger ist voll."},
        {"--json >&-", "Die Standardausgabe ist geschlossen; die Ergebnisse hätten kein Ziel."},
        {"--plot " + picture.string() + " > /dev/null",
         "Das Bild \"" + picture.string() + "\" konnte nicht geschrieben werden: Der Datenträger ist voll."},
    };
    for (const TCase& c : cases) {
        const std::string command =
            std::string(LOOPSMITH_PROGRAM) + " analyse " + file + " " + c.Redirection + " 2> " + messages;
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), ExitUnreadable) << command;
        EXPECT_NE(zx::test::ReadFileBytes(messages).find("loopsmith: " + c.Message), std::string::npos)
            << command << "\n"
            << zx::test::ReadFileBytes(messages);
    }
}

} // namespace
} // namespace loopsmith::cli
