// The host's block files without a display: every fault of a file found before any block
// reads, each block reading behind its own host line, and saving that replaces nothing
// unless the new file is complete.
#include "simhost/BlockSettingsFile.h"

#include "BlockFileText.h"
#include "FakeBlockLog.h"
#include "OneLine.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace simhost {
namespace {

const TBlockLines Lines13 = {"14", "100", "120", "600", "480", "0", "2", "0", "1", "1", "1", "1", "1"};
const std::string TwoBlocks = BlockFileText(2, {Lines13, Lines13});
// "loopsmith-host-blocks version 1 blocks 2" and "block 1", each with CR LF: 42 + 9 bytes.
constexpr std::size_t FirstBlockLines = 51;

std::string Without(std::string text, const std::string& what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

std::string Fault(const std::string& bytes) {
    try {
        LocateBlockSettings(bytes);
    } catch (const EBlockSettingsFile& e) { return e.what(); }
    return "gelesen";
}

TEST(BlockSettingsFile, EveryFaultOfTheFileIsNamed) {
    TBlockLines twelve = Lines13;
    twelve.pop_back();
    const std::string header = "loopsmith-host-blocks version 1 blocks 2\r\n";
    const struct {
        std::string Bytes;
        std::string Message;
    } cases[] = {
        {"", "Die Datei ist leer."},
        {Without(TwoBlocks, "\r"), "Zeile 1 endet nur mit LF; die Zeilen einer Blockdatei enden mit CR LF."},
        {Replaced(TwoBlocks, "block 1\r\n", "block 1\n"),
         "Zeile 2 endet nur mit LF; die Zeilen einer Blockdatei enden mit CR LF."},
        {"name Modell\r\ngain 2\r\n", "Zeile 1 lautet „name Modell“ statt „loopsmith-host-blocks version 1 blocks N“."},
        {std::string("\x01\x02") + std::string(70, 'a') + "\r\n",
         "Zeile 1 lautet „??" + std::string(58, 'a') + "…“ statt „loopsmith-host-blocks version 1 blocks N“."},
        // The excerpt ends before a character that the cut would split.
        {std::string(59, 'a') + "ä" + std::string(10, 'b') + "\r\n",
         "Zeile 1 lautet „" + std::string(59, 'a') + "…“ statt „loopsmith-host-blocks version 1 blocks N“."},
        {"loopsmith-host-blocks version 1 blocks zwei\r\n",
         "Zeile 1 lautet „loopsmith-host-blocks version 1 blocks zwei“ statt „loopsmith-host-blocks version 1 "
         "blocks N“."},
        {"loopsmith-host-blocks version 1 blocks -2\r\n",
         "Zeile 1 lautet „loopsmith-host-blocks version 1 blocks -2“ statt „loopsmith-host-blocks version 1 "
         "blocks N“."},
        {Replaced(TwoBlocks, "version 1", "version 2"),
         "Zeile 1: Version 2 ist unbekannt; Loopsmith-Host liest Version 1."},
        {BlockFileText(0, {}), "Zeile 1: Die Blockanzahl muss mindestens 1 sein."},
        // The count is refused before any block is looked for.
        {"loopsmith-host-blocks version 1 blocks 500\r\n",
         "Zeile 1 nennt 500 Blöcke; eine Blockdatei hat höchstens 100 Blöcke."},
        {"loopsmith-host-blocks version 1 blocks 101\r\n",
         "Zeile 1 nennt 101 Blöcke; eine Blockdatei hat höchstens 100 Blöcke."},
        {"loopsmith-host-blocks version 1 blocks 18446744073709551615\r\n",
         "Zeile 1 nennt 18446744073709551615 Blöcke; eine Blockdatei hat höchstens 100 Blöcke."},
        {"loopsmith-host-blocks version 1 blocks 2", "Die Datei endet in Zeile 1 vor dem Zeilenende CR LF."},
        {header, "Die Datei endet nach der ersten Zeile, die 2 Blöcke nennt."},
        {BlockFileText(3, {Lines13, Lines13}), "Die Datei endet nach Block 2, die erste Zeile nennt aber 3 Blöcke."},
        {BlockFileText(1, {Lines13, Lines13}),
         "Zeile 16: Nach Block 1 folgt weiterer Text, die erste Zeile nennt aber nur 1 Block."},
        {TwoBlocks + "\r\n", "Zeile 30: Nach Block 2 folgt weiterer Text, die erste Zeile nennt aber nur 2 Blöcke."},
        {Replaced(TwoBlocks, "block 1", "Block 1"), "Zeile 2 lautet „Block 1“ statt „block 1“."},
        {Replaced(TwoBlocks, "block 2", "block 3"), "Zeile 16 lautet „block 3“ statt „block 2“."},
        {TwoBlocks.substr(0, TwoBlocks.rfind("480")), "Die Datei endet in Block 2 nach 4 von 13 Zeilen."},
        {TwoBlocks.substr(0, TwoBlocks.size() - 2), "Die Datei endet in Block 2 nach 12 von 13 Zeilen."},
        {BlockFileText(2, {twelve, Lines13}),
         "Zeile 15: Block 1 hat nur 12 von 13 Zeilen, hier beginnt schon Block 2."},
    };
    for (const auto& c : cases) EXPECT_EQ(Fault(c.Bytes), c.Message) << OneLine(c.Bytes);
}

TEST(BlockSettingsFile, LocatesEachBlockAndLeavesTheBlocksLinesToTheBlock) {
    // Faulty block lines are the block's to report; only their count matters to the host.
    TBlockLines odd = Lines13;
    odd[1] = "12x";
    odd[7] = "";
    odd[9] = std::string(1200, '7');
    odd[10] = "1\r2\n3";
    const std::string bytes = BlockFileText(2, {odd, Lines13});
    const std::size_t second = FirstBlockLines + CrLfLines(odd).size() + std::string("block 2\r\n").size();
    EXPECT_EQ(LocateBlockSettings(bytes), (std::vector<std::size_t>{FirstBlockLines, second}));
    EXPECT_EQ(bytes.substr(second, 4), "14\r\n");
}

TEST(BlockSettingsFile, AFileWithTheMostBlocksAllowedIsRead) {
    const std::vector<TBlockLines> blocks(MaxBlockSettingsBlocks, Lines13);
    EXPECT_EQ(LocateBlockSettings(BlockFileText(MaxBlockSettingsBlocks, blocks)).size(), MaxBlockSettingsBlocks);
}

TEST(BlockSettingsFile, DescriptorMustFitIntoSixteenBits) {
    EXPECT_EQ(BlockFileHandle(0), 0);
    EXPECT_EQ(BlockFileHandle(65535), 65535);
    EXPECT_EQ(BlockFileHandle(65536), std::nullopt);
    EXPECT_EQ(BlockFileHandle(-1), std::nullopt);
}

class BlockFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        std::string folder = testing::TempDir() + "blockfile-XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        FFolder = folder;
        FLibrary = std::make_unique<TBlockLibrary>(FAKE_BLOCK_PATH);
        FHandle = dlopen(FAKE_BLOCK_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(FHandle, nullptr);
        FCalls = reinterpret_cast<TFakeBlockCalls>(dlsym(FHandle, "FakeBlockCalls"))();
    }
    void TearDown() override {
        FCalls->clear();
        if (FHandle) dlclose(FHandle);
        std::filesystem::remove_all(FFolder);
    }
    std::string Path(const std::string& name) const { return (FFolder / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return bytes.str();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FFolder)) names.push_back(entry.path().filename());
        return names;
    }
    static std::string OpenFault(const std::string& path) {
        try {
            TBlockSettingsFile file(path);
        } catch (const EBlockSettingsFile& e) { return e.what(); }
        return "geöffnet";
    }
    std::string SaveFault(const std::string& path, const std::vector<TBlockInstance*>& blocks) {
        try {
            SaveBlockSettings(path, blocks);
        } catch (const EBlockSettingsFile& e) { return e.what(); }
        return "gespeichert";
    }

    std::filesystem::path FFolder;
    std::unique_ptr<TBlockLibrary> FLibrary;
    void* FHandle = nullptr;
    std::vector<TFakeCall>* FCalls = nullptr;
};

TEST_F(BlockFileOnDisk, OpeningNamesTheFileAndTheFault) {
    EXPECT_EQ(OpenFault(Path("fehlt.blocks")), "Die Blockdatei „" + Path("fehlt.blocks") + "“ gibt es nicht.");
    EXPECT_EQ(OpenFault(FFolder.string()), "„" + FFolder.string() + "“ ist ein Verzeichnis, keine Blockdatei.");
    Write("leer.blocks", "");
    EXPECT_EQ(OpenFault(Path("leer.blocks")),
              "Die Blockdatei „" + Path("leer.blocks") + "“ ist fehlerhaft: Die Datei ist leer.");
}

TEST_F(BlockFileOnDisk, EachBlockReadsBehindItsOwnHostLine) {
    Write("zwei.blocks", TwoBlocks);
    TBlockSettingsFile file(Path("zwei.blocks"));
    ASSERT_EQ(file.BlockCount(), 2u);
    TBlockInstance first(*FLibrary, 1);
    TBlockInstance second(*FLibrary, 2);
    FCalls->clear();
    // Out of order, so each call must find the file positioned for its own block.
    file.ApplyTo(1, second);
    file.ApplyTo(0, first);
    ASSERT_EQ(FCalls->size(), 2u);
    const TFakeCall& c1 = (*FCalls)[0];
    const TFakeCall& c0 = (*FCalls)[1];
    EXPECT_EQ(c1.Name, "ReadFromFile");
    EXPECT_EQ(c1.FilePosition, static_cast<long long>(TwoBlocks.rfind("block 2\r\n") + 9));
    EXPECT_EQ(c0.FilePosition, static_cast<long long>(FirstBlockLines));
    EXPECT_EQ(c0.FileHandle, c1.FileHandle);
    EXPECT_GT(c0.FileHandle, 2) << "a descriptor of its own, not a standard stream";
    EXPECT_NE(c0.Record, c1.Record);
}

TEST_F(BlockFileOnDisk, ASaveThatFailsReplacesNothingAndLeavesNoTrace) {
    Write("alt.blocks", "bisheriger Inhalt\r\n");
    TBlockInstance silent(*FLibrary, 1);
    FCalls->clear();
    EXPECT_EQ(SaveFault(Path("alt.blocks"), {&silent}),
              "Die Blockdatei „" + Path("alt.blocks") +
                  "“ ist nicht gespeichert: Block 1 hat 0 statt 13 Zeilen geschrieben. Eine bisherige Datei dieses "
                  "Namens bleibt unverändert.");
    EXPECT_EQ(Read("alt.blocks"), "bisheriger Inhalt\r\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"alt.blocks"});
    // The block was asked to write behind the host's first two lines.
    ASSERT_EQ(FCalls->size(), 1u);
    EXPECT_EQ((*FCalls)[0].Name, "WriteToFile");
    EXPECT_EQ((*FCalls)[0].FilePosition, 42 + 9);

    EXPECT_EQ(SaveFault("/nonexistent/ordner/x.blocks", {&silent}),
              "Die Blockdatei „/nonexistent/ordner/x.blocks“ lässt sich nicht anlegen: Datei oder Ordner nicht "
              "gefunden. Eine bisherige Datei dieses Namens bleibt unverändert.");
    EXPECT_EQ(SaveFault(Path("neu.blocks"), {}), "Kein Block angelegt: Es gibt keine Einstellungen zu speichern.");
    EXPECT_EQ(Files(), std::vector<std::string>{"alt.blocks"});
}

TEST_F(BlockFileOnDisk, MoreBlocksThanAFileHoldsAreNotSaved) {
    Write("alt.blocks", "bisheriger Inhalt\r\n");
    std::vector<std::unique_ptr<TBlockInstance>> owned;
    std::vector<TBlockInstance*> blocks;
    for (std::size_t k = 0; k <= MaxBlockSettingsBlocks; ++k) {
        owned.push_back(std::make_unique<TBlockInstance>(*FLibrary, 1));
        blocks.push_back(owned.back().get());
    }
    FCalls->clear();
    EXPECT_EQ(SaveFault(Path("alt.blocks"), blocks),
              "Es sind 101 Blöcke angelegt; eine Blockdatei hat höchstens 100 Blöcke. Eine bisherige Datei „" +
                  Path("alt.blocks") + "“ bleibt unverändert.");
    EXPECT_TRUE(FCalls->empty()) << "no block was asked to write";
    EXPECT_EQ(Read("alt.blocks"), "bisheriger Inhalt\r\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"alt.blocks"});
}

} // namespace
} // namespace simhost
