// SIM curve files: the 23-character number field, header and data lines, the exact bytes of
// a file, and writing that never leaves an incomplete file or loses an existing one.
#include "common/ZXSimFile.h"

#include "common/ZXConfig.h"
#include "common/ZXFault.h"
#include "tests/common/TestFiles.h"
#include "tests/common/WriteFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace zx {
namespace {

namespace fs = std::filesystem;

struct TFieldCase {
    const char* Name;
    long double Value;
    const char* Field;
};

// Expected fields from the exact decimal expansion of each value, rounded to 15 digits.
const TFieldCase FieldCases[] = {
    {"zero", 0.0L, " 0.00000000000000E+0000"},
    {"negative zero", -0.0L, "-0.00000000000000E+0000"},
    {"one and a half", 1.5L, " 1.50000000000000E+0000"},
    {"negative", -7.25L, "-7.25000000000000E+0000"},
    {"single nearest 0.1", static_cast<long double>(0.1f), " 1.00000001490116E-0001"},
    {"single 99999.5", static_cast<long double>(99999.5f), " 9.99995000000000E+0004"},
    {"largest single, last digit rounded up", static_cast<long double>(FLT_MAX), " 3.40282346638529E+0038"},
    {"single nearest 1e30", static_cast<long double>(1e30f), " 1.00000001504747E+0030"},
    {"subnormal single near 1e-40", static_cast<long double>(1e-40f), " 9.99994610111476E-0041"},
    {"smallest single", static_cast<long double>(std::numeric_limits<float>::denorm_min()), " 1.40129846432482E-0045"},
    {"rounds up to the next power of ten", static_cast<long double>(std::nextafter(10.0, 0.0)),
     " 1.00000000000000E+0001"},
    {"extended below ten rounds up to ten", 9.9999999999999999L, " 1.00000000000000E+0001"},
    {"extended beyond double, four exponent digits", 1e1000L, " 1.00000000000000E+1000"},
    {"tiny negative extended", -1e-4000L, "-1.00000000000000E-4000"},
    {"extended one plus 2^-60", 1.0L + std::ldexp(1.0L, -60), " 1.00000000000000E+0000"},
    {"NaN", std::numeric_limits<long double>::quiet_NaN(), "                    Nan"},
    {"negative NaN", -std::numeric_limits<long double>::quiet_NaN(), "                    Nan"},
    {"plus infinity", std::numeric_limits<long double>::infinity(), "                   +Inf"},
    {"minus infinity", -std::numeric_limits<long double>::infinity(), "                   -Inf"},
};

TEST(ZXSimFileTest, WriteExtendedFields) {
    for (const TFieldCase& c : FieldCases) {
        const std::string field = WriteExtended(c.Value);
        EXPECT_EQ(field, c.Field) << c.Name;
        EXPECT_EQ(field.size(), SimFieldWidth) << c.Name;
    }
}

TEST(ZXSimFileTest, DataLineIsTwoFieldsAndTheLineEnd) {
    EXPECT_EQ(SimDataLine(0.0f, 1.5f), " 0.00000000000000E+0000  1.50000000000000E+0000\r\n");
    EXPECT_EQ(SimDataLine(2.5f, -7.25f), " 2.50000000000000E+0000 -7.25000000000000E+0000\r\n");
    EXPECT_EQ(SimDataLine(0.1f, 0.0f).size(), SimDataLineWidth + 2);
    EXPECT_EQ(SimDataLineWidth, 47u);
}

TEST(ZXSimFileTest, HeaderLinesInTheWesternCodePage) {
    EXPECT_EQ(SimHeaderLine(""), "! \r\n");
    EXPECT_EQ(SimHeaderLine("Ofen 3"), "! Ofen 3\r\n");
    EXPECT_EQ(SimHeaderLine("M\xC3\xBCller \xC3\x9F"), "! M\xFCller \xDF\r\n");       // ü ß
    EXPECT_EQ(SimHeaderLine("5 \xE2\x82\xAC \xE2\x80\x93 x"), "! 5 \x80 \x96 x\r\n"); // € –
    EXPECT_EQ(SimHeaderLine("\xCE\xA9 \xF0\x9F\x98\x80"), "! ? ?\r\n");               // Ω and an emoji
    EXPECT_EQ(SimHeaderLine("a\xFF"
                            "b\xC3"),
              "! a?b?\r\n"); // broken UTF-8
    EXPECT_EQ(SimHeaderLine("zwei\r\nZeilen\n"), "! zwei  Zeilen \r\n");
}

TEST(ZXProjInfoTest, NewBlockTakesAuthorAndDepartmentFromTheOptions) {
    const TZXOptions saved = ZXOptions;
    ZXOptions.DefaultUser = "Hans M\xC3\xBCller";
    ZXOptions.DefaultDepartment = "Versuchsfeld";
    TProjectInfo info;
    info.ProjectName = "alt";
    info.Comment[2] = "alt";
    info.Author = "alt";
    ZXOptions.DefaultDepartment = "Labor";
    info.SetDefaults();
    ZXOptions = saved;

    for (const std::string& line : info.Comment) EXPECT_EQ(line, "");
    EXPECT_EQ(info.ProjectName, "");
    EXPECT_EQ(info.Author, "Hans M\xC3\xBCller");
    EXPECT_EQ(info.Department, "Labor");
    EXPECT_EQ(SimHeader(info), "! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! Hans M\xFCller\r\n! Labor\r\n");
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ZXSimFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Info.Comment[0] = "Sprungantwort";
        Info.ProjectName = "Ofen 3";
        Info.Author = "Hans M\xC3\xBCller";
        Info.Department = "Regelungstechnik";
    }
    TFileWriteResult Write(const fs::path& path) { return WriteSimFile(path, Info, Times, Values); }
    // The names in the folder: a temporary file left behind would show here.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder Temp;
    const fs::path& Folder = Temp.Path();
    TProjectInfo Info;
    std::vector<float> Times{0.0f, 0.5f, 1.0f};
    std::vector<float> Values{0.0f, 0.25f, -1.5f};
};

TEST_F(ZXSimFileWriteTest, ExactBytesOfASmallFile) {
    const fs::path path = Folder / "kurve.SIM";
    const TFileWriteResult result = Write(path);
    EXPECT_TRUE(result.Written);
    EXPECT_EQ(result.ErrorText, "");
    EXPECT_EQ(test::ReadFileBytes(path), "! Sprungantwort\r\n"
                                         "! \r\n"
                                         "! \r\n"
                                         "! \r\n"
                                         "! \r\n"
                                         "! Ofen 3\r\n"
                                         "! Hans M\xFCller\r\n"
                                         "! Regelungstechnik\r\n"
                                         " 0.00000000000000E+0000  0.00000000000000E+0000\r\n"
                                         " 5.00000000000000E-0001  2.50000000000000E-0001\r\n"
                                         " 1.00000000000000E+0000 -1.50000000000000E+0000\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"kurve.SIM"});
}

TEST_F(ZXSimFileWriteTest, NoSamplesGiveTheHeaderAlone) {
    const fs::path path = Folder / "leer.SIM";
    EXPECT_TRUE(WriteSimFile(path, Info, {}, {}).Written);
    const std::string content = test::ReadFileBytes(path);
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 8);
    EXPECT_TRUE(content.ends_with("! Regelungstechnik\r\n"));
}

TEST_F(ZXSimFileWriteTest, LongRecordingIsWrittenInFull) {
    // More lines than one write chunk holds.
    Times.clear();
    Values.clear();
    for (int i = 0; i < 5000; ++i) {
        Times.push_back(static_cast<float>(i) * 0.01f);
        Values.push_back(static_cast<float>(i % 7));
    }
    const fs::path path = Folder / "lang.SIM";
    ASSERT_TRUE(Write(path).Written);
    const std::string content = test::ReadFileBytes(path);
    const std::string header = SimHeader(Info);
    ASSERT_EQ(content.size(), header.size() + 5000 * (SimDataLineWidth + 2));
    EXPECT_EQ(content.substr(header.size() + 4999 * 49), SimDataLine(Times[4999], Values[4999]));
    EXPECT_EQ(content.substr(header.size() + 1234 * 49, 49), SimDataLine(Times[1234], Values[1234]));
}

TEST_F(ZXSimFileWriteTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const fs::path path = Folder / "kurve.SIM";
    WriteText(path, "alter Inhalt, der viel l\xC3\xA4nger ist als die neue Datei ........................"
                    "................................................................................"
                    "................................................................................"
                    "................................................................................"
                    "................................................................................"
                    "................................................................................");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Write(path).Written);
    EXPECT_EQ(test::ReadFileBytes(path),
              SimHeader(Info) + SimDataLine(0.0f, 0.0f) + SimDataLine(0.5f, 0.25f) + SimDataLine(1.0f, -1.5f));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"kurve.SIM"});
}

TEST_F(ZXSimFileWriteTest, ALinkKeepsPointingToTheReplacedFile) {
    const fs::path target = Folder / "ziel.SIM";
    const fs::path link = Folder / "verweis.SIM";
    WriteText(target, "alt");
    fs::create_symlink(target, link);
    ASSERT_TRUE(Write(link).Written);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(test::ReadFileBytes(target).starts_with("! Sprungantwort\r\n"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"verweis.SIM", "ziel.SIM"}));
}

TEST_F(ZXSimFileWriteTest, MissingFolderIsReportedAndNothingIsCreated) {
    const fs::path path = Folder / "fehlt" / "kurve.SIM";
    const TFileWriteResult result = Write(path);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.ErrorText,
              "Die Datei \"" + path.string() + "\" kann nicht geschrieben werden: Der Ordner existiert nicht.");
    EXPECT_TRUE(Names().empty());
}

TEST_F(ZXSimFileWriteTest, AFolderOfThatNameIsReportedAndKept) {
    const fs::path path = Folder / "ordner.SIM";
    fs::create_directory(path);
    WriteText(path / "drin.txt", "x");
    const TFileWriteResult result = Write(path);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.ErrorText, "Die Datei \"" + path.string() +
                                    "\" kann nicht geschrieben werden: Unter diesem Namen gibt es einen Ordner.");
    EXPECT_EQ(test::ReadFileBytes(path / "drin.txt"), "x");
    EXPECT_EQ(Names(), std::vector<std::string>{"ordner.SIM"});
}

// Limits the size of files this process may write, as a full disk would, for its lifetime.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};

TEST_F(ZXSimFileWriteTest, FailureWhileWritingKeepsTheExistingFile) {
    const fs::path path = Folder / "kurve.SIM";
    WriteText(path, "vorherige Kurve");
    Times.assign(100000, 1.0f);
    Values.assign(100000, 2.0f);
    TFileWriteResult result;
    {
        const TFileSizeLimit limit(100000);
        result = Write(path);
    }
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.ErrorText, "Die Datei \"" + path.string() +
                                    "\" kann nicht geschrieben werden: Die Datei wird zu gro\xC3\x9F.\n"
                                    "Die vorhandene Datei ist unver\xC3\xA4ndert.");
    EXPECT_EQ(test::ReadFileBytes(path), "vorherige Kurve");
    EXPECT_EQ(Names(), std::vector<std::string>{"kurve.SIM"});
}

TEST_F(ZXSimFileWriteTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
    const fs::path path = Folder / "kurve.SIM";
    WriteText(path, "geschützt");
    fs::permissions(path, fs::perms::owner_read);
    const TFileWriteResult result = Write(path);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.ErrorText, "Die Datei \"" + path.string() +
                                    "\" kann nicht geschrieben werden: Zugriff verweigert.\n"
                                    "Die vorhandene Datei ist unver\xC3\xA4ndert.");
    EXPECT_EQ(test::ReadFileBytes(path), "geschützt");
}

// Every fault a writer meets: the export says so in German and the folder keeps exactly what
// it held, also where the superuser would be allowed more or the disk is mounted read-only.
TEST_F(ZXSimFileWriteTest, EveryWriteFaultIsReportedAndLeavesTheFolderAsItWas) {
    for (const test::TWriteFault fault : test::AllWriteFaults) {
        const fs::path folder = Folder / test::FaultName(fault);
        fs::create_directory(folder);
        const test::TWriteFaultRun run(fault, folder, "kurve.SIM");
        test::ExpectCleanFailure(fault, folder, run, [&] {
            const TFileWriteResult result = Write(run.Target());
            return test::TWriteReport{result.Written, result.ErrorText};
        });
    }
}

TEST_F(ZXSimFileWriteTest, ValuesShorterThanTimesWriteNothing) {
    Values.pop_back();
    EXPECT_THROW(Write(Folder / "kurve.SIM"), EListError);
    EXPECT_TRUE(Names().empty());
}

TEST(ZXSimFileTest, FileErrorReasons) {
    EXPECT_EQ(FileErrorReason(ENOSPC), "Der Datentr\xC3\xA4ger ist voll.");
    EXPECT_EQ(FileErrorReason(EACCES), "Zugriff verweigert.");
    EXPECT_EQ(FileErrorReason(EROFS), "Der Datentr\xC3\xA4ger ist schreibgesch\xC3\xBCtzt.");
    EXPECT_EQ(FileErrorReason(ENOENT), "Der Ordner existiert nicht.");
    EXPECT_EQ(FileErrorReason(EIO), "Ein-/Ausgabefehler 5.");
}

} // namespace
} // namespace zx
