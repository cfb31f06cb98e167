// Block files through the real block: its lines reach its window on loading and come back
// unchanged on saving, a fresh block is saved in the documented bytes, and a faulty line is
// the block's to report while the host goes on with the next block.
#include "simhost/HostWindow.h"

#include "BlockFileText.h"
#include "tests/common/WriteFaults.h"

#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>

namespace simhost {
namespace {

// The first line of the block's lines: the build number of the library's version.
const std::string Build = LOOPSMITH_BUILD_NUMBER;

class BlockFileRoundTrip : public testing::Test {
protected:
    BlockFileRoundTrip() {
        std::string folder = testing::TempDir() + "blockfile-real-XXXXXX";
        if (::mkdtemp(folder.data())) FFolder = folder;
    }
    ~BlockFileRoundTrip() override {
        FWindow.DisposeAllBlocks();
        // Objects the block scheduled for deletion must go while its code is still loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::filesystem::remove_all(FFolder);
    }
    QString Path(const std::string& name) const { return QString::fromStdString((FFolder / name).string()); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream((FFolder / name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(FFolder / name, std::ios::binary).rdbuf();
        return bytes.str();
    }
    std::string Status() const { return FWindow.statusBar()->currentMessage().toStdString(); }

    // Position, size and page of every block window.
    static std::set<std::tuple<int, int, int, int, int>> BlockWindows() {
        std::set<std::tuple<int, int, int, int, int>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Loopsmith" && w->inherits("QMainWindow"))
                windows.emplace(w->x(), w->y(), w->width(), w->height(), w->findChild<QTabWidget*>()->currentIndex());
        return windows;
    }

    // Loaded once and never unloaded, as by a host: Qt's font cache goes on referring to the
    // font names of the block's windows, which live in the library's data.
    static const TBlockLibrary& Library() {
        static const TBlockLibrary* library = new TBlockLibrary(LOOPSMITH_LIBRARY_PATH);
        return *library;
    }

    std::filesystem::path FFolder;
    THostWindow FWindow{Library(), true};
};

TEST_F(BlockFileRoundTrip, TwoDifferentBlocksComeBackByteForByte) {
    // Geometry, page, enable option, the four toggles and the model-curve option all differ.
    const std::string file =
        BlockFileText(2, {{Build, "-20", "30", "600", "520", "0", "3", "1", "0", "1", "0", "1", "0"},
                          {Build, "100", "120", "640", "560", "0", "1", "0", "1", "0", "1", "0", "1"}});
    Write("hand.blocks", file);
    ASSERT_TRUE(FWindow.LoadBlocks(Path("hand.blocks"))) << Status();
    EXPECT_EQ(FWindow.BlockCount(), 2u);
    EXPECT_EQ(BlockWindows(),
              (std::set<std::tuple<int, int, int, int, int>>{{-20, 30, 600, 520, 3}, {100, 120, 640, 560, 1}}));

    Write("saved.blocks", "eine ältere Datei\r\n");
    ASSERT_TRUE(FWindow.SaveBlocks(Path("saved.blocks"))) << Status();
    EXPECT_EQ(Status(), "Einstellungen von 2 Blöcken in „" + Path("saved.blocks").toStdString() + "“ gespeichert.");
    EXPECT_EQ(Read("saved.blocks"), file);
}

TEST_F(BlockFileRoundTrip, FreshBlocksAreSavedInTheDocumentedBytes) {
    FWindow.CreateBlock();
    FWindow.CreateBlock();
    const mode_t mask = ::umask(022);
    const bool saved = FWindow.SaveBlocks(Path("neu.blocks"));
    ::umask(mask);
    ASSERT_TRUE(saved) << Status();
    // A new block's window: 307, 157, 565 x 504, normal, first page, enable option off,
    // the four toggles down and the model curve on.
    const std::string fresh = Build + "\r\n307\r\n157\r\n565\r\n504\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n";
    EXPECT_EQ(Read("neu.blocks"),
              "loopsmith-host-blocks version 1 blocks 2\r\nblock 1\r\n" + fresh + "block 2\r\n" + fresh);
    // Readable like any new file, not private like the temporary file it started as.
    EXPECT_EQ(std::filesystem::status(FFolder / "neu.blocks").permissions(), static_cast<std::filesystem::perms>(0644));
}

TEST_F(BlockFileRoundTrip, AFaultyLineIsTheBlocksToReportAndTheNextBlockStillReads) {
    const TBlockLines faulty = {Build, "100", "130", "600", "520", "0", "3", "1 ", "0", "0", "0", "0", "0"};
    const TBlockLines good = {Build, "110", "140", "640", "560", "0", "2", "1", "0", "0", "0", "0", "0"};
    Write("fehler.blocks", BlockFileText(2, {faulty, good}));
    ASSERT_TRUE(FWindow.LoadBlocks(Path("fehler.blocks")));
    EXPECT_EQ(Status(), "Einstellungen von 2 Blöcken aus „" + Path("fehler.blocks").toStdString() +
                            "“ geladen. 2 Blöcke neu angelegt. Block 1 meldet: „'1 ' ist kein gültiger Integerwert“.");

    ASSERT_TRUE(FWindow.SaveBlocks(Path("danach.blocks")));
    // Block 1 applied its lines up to the page; from the faulty line on it kept a new
    // block's settings.
    EXPECT_EQ(Read("danach.blocks"),
              BlockFileText(2, {{Build, "100", "130", "600", "520", "0", "3", "0", "1", "1", "1", "1", "1"}, good}));
}

TEST_F(BlockFileRoundTrip, ASaveThatCannotReplaceLeavesNoTrace) {
    FWindow.CreateBlock();
    std::filesystem::create_directory(FFolder / "ordner");
    EXPECT_FALSE(FWindow.SaveBlocks(Path("ordner")));
    EXPECT_EQ(Status(), "Die Blockdatei „" + Path("ordner").toStdString() +
                            "“ lässt sich nicht ersetzen: das ist ein Verzeichnis. Eine bisherige Datei dieses Namens "
                            "bleibt unverändert.");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"ordner"});
}

// Every fault a save meets: the host says so in German and the folder keeps exactly what
// it held; the block's own lines are written, so only the fault can stop the save.
TEST_F(BlockFileRoundTrip, EveryWriteFaultIsReportedAndLeavesTheFolderAsItWas) {
    FWindow.CreateBlock();
    for (const zx::test::TWriteFault fault : zx::test::AllWriteFaults) {
        const std::filesystem::path folder = FFolder / zx::test::FaultName(fault);
        std::filesystem::create_directory(folder);
        const zx::test::TWriteFaultRun run(fault, folder, "alt.blocks");
        zx::test::ExpectCleanFailure(fault, folder, run, [&] {
            const bool saved = FWindow.SaveBlocks(QString::fromStdString(run.Target().string()));
            return zx::test::TWriteReport{saved, Status()};
        });
    }
}

TEST_F(BlockFileRoundTrip, ASaveOntoAPipeWritesIntoItAndLeavesItAPipe) {
    FWindow.CreateBlock();
    ASSERT_TRUE(FWindow.SaveBlocks(Path("gespeichert.blocks")));
    const std::string pipe = (FFolder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The reading end is open before the host writes, so the host must find its reader.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(FWindow.SaveBlocks(Path("pipe"))) << Status();
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(reader);
    EXPECT_EQ(received, Read("gespeichert.blocks"));
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was not replaced by a file";

    // Without a reader the save fails at once instead of waiting, and says why.
    EXPECT_FALSE(FWindow.SaveBlocks(Path("pipe")));
    EXPECT_EQ(Status(), "Die Blockdatei „" + pipe +
                            "“ lässt sich nicht ersetzen: niemand liest aus der Pipe, oder das Gerät fehlt. Eine "
                            "bisherige Datei dieses Namens bleibt unverändert.");
}

} // namespace
} // namespace simhost
