// The safe writing of a file's new content: what stands at the target decides whether the
// finished content replaces it or is written into it, and nothing but a regular file is
// ever replaced.
#include "common/ZXReplacingFile.h"
#include "common/ZXSimFile.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zx {
namespace {

namespace fs = std::filesystem;

// A named pipe in the test's folder; Reader() opens its reading end.
class TNamedPipe {
public:
    explicit TNamedPipe(fs::path path) : FPath(std::move(path)) { ::mkfifo(FPath.c_str(), 0644); }
    ~TNamedPipe() {
        if (FReader >= 0) ::close(FReader);
    }
    const fs::path& Path() const { return FPath; }
    // Opens the reading end without waiting for a writer, then makes it blocking.
    int Reader() {
        FReader = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK);
        ::fcntl(FReader, F_SETFL, ::fcntl(FReader, F_GETFL) & ~O_NONBLOCK);
        return FReader;
    }
    void CloseReader() {
        ::close(FReader);
        FReader = -1;
    }
    std::string ReadAvailable() const {
        std::string bytes;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(FReader, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
        return bytes;
    }
    bool IsStillAPipe() const {
        struct stat status {};
        return ::lstat(FPath.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    fs::path FPath;
    int FReader = -1;
};

class ZXReplacingFileTest : public ::testing::Test {
protected:
    // The names in the folder: a temporary file left behind would show here.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempFolder Temp;
    const fs::path& Folder = Temp.Path();
};

TEST_F(ZXReplacingFileTest, APipeWithAReaderReceivesTheContentAndStaysAPipe) {
    TNamedPipe pipe(Folder / "ausgabe");
    ASSERT_GE(pipe.Reader(), 0);
    TReplacingFile file(pipe.Path());
    file.Write("erste Zeile\r\n");
    file.Write("zweite Zeile\r\n");
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(pipe.ReadAvailable(), "erste Zeile\r\nzweite Zeile\r\n");
    EXPECT_TRUE(pipe.IsStillAPipe());
    EXPECT_EQ(Names(), std::vector<std::string>{"ausgabe"});
}

TEST_F(ZXReplacingFileTest, APipeWithoutAReaderIsReportedAtOnceAndKept) {
    TNamedPipe pipe(Folder / "ausgabe");
    TReplacingFile file(pipe.Path());
    file.Write("Inhalt\r\n");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENXIO);
    EXPECT_EQ(file.FailedStage(), TReplacingFile::TStage::Replace);
    EXPECT_FALSE(file.TargetDamaged());
    EXPECT_TRUE(pipe.IsStillAPipe());
    EXPECT_EQ(Names(), std::vector<std::string>{"ausgabe"});
}

TEST_F(ZXReplacingFileTest, AReaderThatGoesAwayIsAFailureNotASignal) {
    TNamedPipe pipe(Folder / "ausgabe");
    const int reader = pipe.Reader();
    ASSERT_GE(reader, 0);
    // Far more than the pipe holds: the writer must still be writing when the reader leaves.
    const std::string content(4 * 1024 * 1024, 'x');
    TReplacingFile file(pipe.Path());
    file.Write(content);
    // Until the writer has opened the pipe a read sees the end of the file at once, so the
    // reader waits for the first bytes before it leaves.
    std::thread leavingReader([&pipe, reader] {
        char buffer[1000];
        for (int attempt = 0; attempt < 10000 && ::read(reader, buffer, sizeof buffer) == 0; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pipe.CloseReader();
    });
    const bool committed = file.Commit();
    leavingReader.join();
    EXPECT_FALSE(committed);
    EXPECT_EQ(file.Error(), EPIPE);
    EXPECT_TRUE(file.TargetDamaged()) << "part of the content went out";
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no signal is left for the host";
}

TEST_F(ZXReplacingFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
    const fs::path path = Folder / "kurve.SIM";
    std::ofstream(path, std::ios::binary) << "alt\r\n";
    fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
    TReplacingFile file(path);
    file.Write("neu\r\n");
    const bool committed = file.Commit();
    fs::permissions(Folder, fs::perms::owner_all);
    EXPECT_TRUE(committed) << file.Error();
    EXPECT_EQ(test::ReadFileBytes(path), "neu\r\n");
}

TEST_F(ZXReplacingFileTest, SimExportOntoAPipeWithoutAReaderSaysSo) {
    TNamedPipe pipe(Folder / "kurve.SIM");
    const std::vector<float> times{0.0f, 1.0f}, values{0.5f, 0.75f};
    const TFileWriteResult result = WriteSimFile(pipe.Path(), TProjectInfo(), times, values);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.ErrorText,
              "Die Datei \"" + pipe.Path().string() +
                  "\" kann nicht geschrieben werden: Niemand liest aus der Pipe, oder das Ger\xC3\xA4t fehlt.");
    EXPECT_TRUE(pipe.IsStillAPipe());
}

} // namespace
} // namespace zx
