// The block's thirteen lines in the host's model file, written and read through the
// exports on a real file descriptor.
#include "tests/block/BlockFixture.h"

#include "block/WindowPlacement.h"
#include "tests/common/CapturingServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace loopsmith::test {
namespace {

class ModelFileTest : public BlockFixture {
protected:
    // A file the host would have opened, holding bytes and positioned at its start.
    int FileWith(const std::string& bytes) {
        std::FILE* file = std::tmpfile();
        Files.push_back(file);
        const int fd = fileno(file);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::lseek(fd, 0, SEEK_SET);
        return fd;
    }
    std::string Content(int fd) {
        ::lseek(fd, 0, SEEK_SET);
        std::string bytes;
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }
    static std::string Lines(std::initializer_list<const char*> lines) {
        std::string bytes;
        for (const char* line : lines) bytes += std::string(line) + "\r\n";
        return bytes;
    }
    ~ModelFileTest() override {
        for (std::FILE* file : Files) std::fclose(file);
    }

    std::vector<std::FILE*> Files;
    zx::test::CapturingMessageBoxes Boxes;
};

TEST_F(ModelFileTest, WritesTheThirteenLines) {
    Window->PageControl1->setCurrentIndex(2);
    const int fd = FileWith("");
    WriteToFile(fd, Record.data());
    EXPECT_EQ(Content(fd), Lines({"14", "307", "157", "565", "504", "0", "2", "0", "1", "1", "1", "1", "1"}));
}

TEST_F(ModelFileTest, ReadsThemBackAndTheHandleIsTheLow16Bits) {
    const int fd = FileWith(Lines({"14", "-20", "30", "600", "520", "0", "3", "1", "0", "1", "0", "1", "0"}));
    ReadFromFile(static_cast<std::int32_t>(0x7FFF0000 | fd), Record.data());
    EXPECT_EQ(Window->pos(), QPoint(-20, 30));
    EXPECT_EQ(Window->size(), QSize(600, 520));
    EXPECT_EQ(Window->PageControl1->currentIndex(), 3);
    EXPECT_TRUE(Window->EnableInputActive);
    EXPECT_FALSE(Window->ToolButton6->isChecked());
    EXPECT_TRUE(Window->ToolButton4->isChecked());
    EXPECT_FALSE(Window->ToolButton5->isChecked());
    EXPECT_TRUE(Window->ToolButton11->isChecked());
    EXPECT_FALSE(Window->PageModel().Views.ShowPT1TtApp);
    EXPECT_TRUE(Boxes.Shown.empty());

    const int out = FileWith("");
    WriteToFile(out, Record.data());
    EXPECT_EQ(Content(out), Lines({"14", "-20", "30", "600", "520", "0", "3", "1", "0", "1", "0", "1", "0"}));
}

TEST_F(ModelFileTest, MinimisedAndMaximisedWindowsKeepTheirNormalPlaceAcrossSaveAndLoad) {
    for (const char* state : {"1", "2"}) {
        const std::string lines = Lines({"14", "-20", "30", "600", "520", state, "0", "0", "1", "1", "1", "1", "1"});
        ReadFromFile(FileWith(lines), Record.data());
        const int first = FileWith("");
        WriteToFile(first, Record.data());
        EXPECT_EQ(Content(first), lines) << "state " << state;
        ReadFromFile(FileWith(Content(first)), Record.data());
        const int second = FileWith("");
        WriteToFile(second, Record.data());
        EXPECT_EQ(Content(second), lines) << "state " << state << " after a second load";
    }
}

// Whatever state and place the window had before, reading a model puts it where the lines
// say, and writing gives those lines again; also after a window smaller than it may be.
TEST_F(ModelFileTest, TheNormalPlaceReadIsWrittenWhateverStateCameBefore) {
    const char* const states[] = {"0", "1", "2"};
    for (const char* before : states) {
        for (const char* tinyOrNot : {"1", "600"}) {
            for (const char* state : states) {
                ReadFromFile(
                    FileWith(Lines({"14", "3", "314", tinyOrNot, "9", before, "0", "0", "1", "1", "1", "1", "1"})),
                    Record.data());
                const std::string lines =
                    Lines({"14", "100", "120", "600", "520", state, "1", "0", "1", "1", "1", "1", "1"});
                ReadFromFile(FileWith(lines), Record.data());
                const int out = FileWith("");
                WriteToFile(out, Record.data());
                EXPECT_EQ(Content(out), lines) << "state " << before << " at width " << tinyOrNot << ", then " << state;
            }
        }
    }
}

TEST_F(ModelFileTest, GeometryLinesAreReadLeniently) {
    const int fd = FileWith(Lines({"14", "12x", "-12x", "", "480", "0", "0", "0", "1", "1", "1", "1", "1"}));
    ReadFromFile(fd, Record.data());
    EXPECT_EQ(Window->pos(), QPoint(12, 12));
    EXPECT_EQ(Window->width(), Window->minimumSizeHint().width()) << "width 0 is as narrow as the window gets";
}

TEST_F(ModelFileTest, AFaultyLineStopsTheReadingThereAndSaysWhy) {
    const int fd = FileWith(Lines({"14", "100", "120", "600", "480", "2", "1", "1 ", "0", "0", "0", "0", "0"}));
    ReadFromFile(fd, Record.data());
    EXPECT_EQ(Window->PageControl1->currentIndex(), 1) << "lines before the fault stay applied";
    EXPECT_TRUE(Window->isMaximized());
    EXPECT_FALSE(Window->EnableInputActive) << "lines from the fault on keep their values";
    EXPECT_TRUE(Window->ToolButton6->isChecked());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "'1 ' ist kein gültiger Integerwert");
}

TEST_F(ModelFileTest, PageOutsideTheFourIsAListIndexError) {
    const int fd = FileWith(Lines({"14", "100", "120", "600", "480", "0", "4", "1", "0", "0", "0", "0", "0"}));
    ReadFromFile(fd, Record.data());
    EXPECT_EQ(Window->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(Window->EnableInputActive);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Der Index der Liste überschreitet das Maximum (4)");
}

TEST_F(ModelFileTest, AFileThatEndsEarlyIsReportedAndLosesNothingElse) {
    const int fd = FileWith(Lines({"14", "100", "120", "600", "480", "0", "2"}) + "1");
    ReadFromFile(fd, Record.data());
    EXPECT_EQ(Window->PageControl1->currentIndex(), 2);
    EXPECT_FALSE(Window->EnableInputActive);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Die Blockdaten in der Modelldatei sind unvollständig.");
}

// Geometry lines that no screen could show: the window appears within reach and no larger
// than the bound of the offscreen platform, and saving writes the lines as they were read.
// Near the ends of the 32-bit range the frame arithmetic of a minimised or maximised window
// used to overflow.
TEST_F(ModelFileTest, GeometryBeyondTheScreensIsShownWithinReachAndSavedAsRead) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<std::vector<const char*>> geometries = {
        {"0", "0", "40000", "40000", "0"},
        {"80000", "80000", "80000", "80000", "0"},
        {"100000", "100000", "600", "500", "0"},
        {"-100000", "-100000", "600", "500", "0"},
        {"2147483647", "2147483647", "2147483647", "2147483647", "1"},
        {"-2147483648", "-2147483648", "600", "500", "2"},
        {"2147483647", "-2147483648", "600", "-2147483648", "1"},
    };
    for (const auto& g : geometries) {
        const std::string lines = Lines({"14", g[0], g[1], g[2], g[3], g[4], "0", "0", "1", "1", "1", "1", "1"});
        ReadFromFile(FileWith(lines), Record.data());
        const int saved = FileWith("");
        WriteToFile(saved, Record.data());
        EXPECT_EQ(Content(saved), lines);

        ShowWindowDLL(Record.data());
        const QRect frame(Window->pos(), Window->frameGeometry().size());
        EXPECT_LE(Window->width(), LargestVirtualWindowSide) << g[2];
        EXPECT_LE(Window->height(), LargestVirtualWindowSide) << g[3];
        const QRect topEdge = QRect(frame.topLeft(), QSize(frame.width(), ReachableHeight)).intersected(screen);
        EXPECT_GE(topEdge.width(), ReachableWidth)
            << g[0] << ", " << g[1] << " shown at " << frame.x() << ", " << frame.y();
        EXPECT_EQ(topEdge.height(), ReachableHeight)
            << g[0] << ", " << g[1] << " shown at " << frame.x() << ", " << frame.y();
    }
}

TEST_F(ModelFileTest, AWindowMovedAfterLoadingSavesWhereItIsNow) {
    ReadFromFile(FileWith(Lines({"14", "100000", "100000", "600", "500", "0", "0", "0", "1", "1", "1", "1", "1"})),
                 Record.data());
    Window->move(50, 60);
    Window->resize(610, 520);
    const int saved = FileWith("");
    WriteToFile(saved, Record.data());
    EXPECT_EQ(Content(saved), Lines({"14", "50", "60", "610", "520", "0", "0", "0", "1", "1", "1", "1", "1"}));
}

TEST_F(ModelFileTest, ANulInALineIsShownInTheMessage) {
    const int fd = FileWith(Lines({"14", "100", "120", "600", "480", "0", "0", "1", "0", "0", "0", "0", "0"})
                                .replace(0, 2, std::string("1\0abc", 5)));
    ReadFromFile(fd, Record.data());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "'1<NUL>abc' ist kein gültiger Integerwert");
}

// The host reads on from where the block's lines end, whether they were all applied or the
// reading stopped at a faulty line or at the end of the file.
TEST_F(ModelFileTest, TheFileStandsBehindTheLastLineRead) {
    const std::string all = Lines({"14", "100", "120", "600", "480", "0", "2", "0", "1", "1", "1", "1", "1"});
    const std::string faulty = Lines({"14", "100", "120", "600", "480", "0", "2", "1 ", "1", "1", "1", "1", "1"});
    const std::string tail = "block 2\r\n" + all;
    const struct {
        std::string Bytes;
        std::size_t Behind;
    } cases[] = {
        {all + tail, all.size()},
        {all, all.size()},
        {faulty + tail, faulty.find("1 \r\n") + 4},
        {all.substr(0, 20), 20},
    };
    for (const auto& c : cases) {
        const int fd = FileWith(c.Bytes);
        ReadFromFile(fd, Record.data());
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(c.Behind)) << c.Bytes.size() << " bytes";
    }
}

TEST_F(ModelFileTest, APipeIsReadToTheByte) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string lines = Lines({"14", "-20", "30", "600", "520", "0", "3", "1", "0", "1", "0", "1", "0"});
    const std::string bytes = lines + "block 2\r\n";
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    ReadFromFile(ends[0], Record.data());
    EXPECT_EQ(Window->PageControl1->currentIndex(), 3);
    EXPECT_TRUE(Window->EnableInputActive);
    char rest[32] = {};
    EXPECT_EQ(::read(ends[0], rest, sizeof rest), 9);
    EXPECT_EQ(std::string(rest), "block 2\r\n");
    ::close(ends[0]);
}

// Line 2 holds 50 million bytes (a hole of the file, so that the test writes nothing of it).
// Read one byte per call it took longer than the test's timeout.
TEST_F(ModelFileTest, AVeryLongLineIsReadInChunks) {
    const int fd = FileWith("14\r\n100");
    ASSERT_EQ(::lseek(fd, 50'000'000, SEEK_SET), 50'000'000);
    const std::string rest = Lines({"", "120", "600", "480", "0", "2", "1", "0", "0", "0", "0", "0"}) + "tail";
    ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    ::lseek(fd, 0, SEEK_SET);
    ReadFromFile(fd, Record.data());
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Window->pos().x(), 100) << "digits followed by other bytes, read leniently";
    EXPECT_EQ(Window->PageControl1->currentIndex(), 2);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), end - 4);
}

// A pipe without a reader answers a write with SIGPIPE, which by default ends the process.
TEST_F(ModelFileTest, APipeWithoutAReaderDoesNotEndTheHost) {
    std::signal(SIGPIPE, SIG_DFL);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    sigset_t maskBefore;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

    WriteToFile(ends[1], Record.data());

    sigset_t maskAfter, pending;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
    EXPECT_EQ(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE)) << "the mask is restored";
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE left behind for the host";
    ::close(ends[1]);

    // The block still writes its lines where a reader is.
    const int fd = FileWith("");
    WriteToFile(fd, Record.data());
    EXPECT_EQ(Content(fd), Lines({"14", "307", "157", "565", "504", "0", "0", "0", "1", "1", "1", "1", "1"}));
}

// A SIGPIPE of the host's own that waits while the block writes is still there afterwards.
TEST_F(ModelFileTest, TheHostsOwnPendingSigpipeStaysPending) {
    sigset_t pipe, maskBefore;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &maskBefore);
    pthread_kill(pthread_self(), SIGPIPE);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);

    WriteToFile(ends[1], Record.data());

    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 1);
    const timespec noWait{0, 0};
    EXPECT_EQ(sigtimedwait(&pipe, nullptr, &noWait), SIGPIPE);
    pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
    ::close(ends[1]);
}

// Descriptors the host may hand over that take no bytes: a full disk, a file opened only for
// reading, a directory. Writing reports nothing (the host learns nothing from the call), the
// block goes on and a file opened for reading keeps its content.
TEST_F(ModelFileTest, DescriptorsThatTakeNoBytesLeaveEverythingAsItWas) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::string old = Lines({"alt"});
    const int readOnlyOfFile = ::open(("/proc/self/fd/" + std::to_string(FileWith(old))).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnlyOfFile, 0);
    const int folder = ::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (const int fd : {full, readOnlyOfFile, folder}) WriteToFile(fd, Record.data());
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Content(readOnlyOfFile), old);
    for (const int fd : {full, readOnlyOfFile, folder}) ::close(fd);

    const int fd = FileWith("");
    WriteToFile(fd, Record.data());
    EXPECT_EQ(Content(fd), Lines({"14", "307", "157", "565", "504", "0", "0", "0", "1", "1", "1", "1", "1"}));
}

} // namespace
} // namespace loopsmith::test
