// The host window against the logging test block: its buttons act on the selected block
// of the list, the run goes through every block, a block file reaches every block it
// names, and closing disposes what is left.
#include "simhost/HostWindow.h"

#include "BlockFileText.h"
#include "FakeBlockLog.h"

#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

namespace simhost {
namespace {

class HostWindowTest : public testing::Test {
protected:
    void SetUp() override {
        FHandle = dlopen(FAKE_BLOCK_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(FHandle, nullptr);
        FCalls = reinterpret_cast<TFakeBlockCalls>(dlsym(FHandle, "FakeBlockCalls"))();
        FCalls->clear();
    }
    void TearDown() override { dlclose(FHandle); }

    QPushButton* Button(const QString& text) {
        for (QPushButton* button : FWindow.findChildren<QPushButton*>())
            if (button->text() == text) return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    void Click(const QString& text) { Button(text)->click(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TFakeCall& call : *FCalls) names.push_back(call.Name);
        return names;
    }
    std::string Status() const { return FWindow.statusBar()->currentMessage().toStdString(); }
    QListWidget* List() { return FWindow.findChild<QListWidget*>(); }

    TBlockLibrary FLibrary{FAKE_BLOCK_PATH};
    THostWindow FWindow{FLibrary, true};
    void* FHandle = nullptr;
    std::vector<TFakeCall>* FCalls = nullptr;
};

TEST_F(HostWindowTest, ButtonsActOnTheSelectedBlock) {
    EXPECT_FALSE(Button("Block anzeigen")->isEnabled());
    Click("Block anlegen");
    Click("Block anlegen");
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(1)->text(), "Attrappe 2");
    EXPECT_EQ(Status(), "Block „Attrappe 2“ angelegt.");

    List()->setCurrentRow(0);
    Click("Block minimieren");
    Click("Block anzeigen");
    EXPECT_EQ(Status(), "Block „Attrappe 1“ angezeigt (Ergebnis 1).");
    Click("Block entfernen");
    ASSERT_EQ(List()->count(), 1);
    EXPECT_EQ(List()->item(0)->text(), "Attrappe 2");

    ASSERT_EQ(Names(), (std::vector<std::string>{"InitUserDLL", "InitUserDLL", "HideWindowDLL", "ShowWindowDLL",
                                                 "DisposeUserDLL"}));
    const std::vector<TFakeCall>& c = *FCalls;
    const auto window = static_cast<std::uint32_t>(FWindow.winId());
    EXPECT_EQ(c[0].HostWindow, window);
    EXPECT_EQ(c[1].HostWindow, window);
    for (std::size_t i : {2u, 3u, 4u}) EXPECT_EQ(c[i].Record, c[0].Record) << i;

    FWindow.close();
    ASSERT_EQ(FCalls->back().Name, "DisposeUserDLL");
    EXPECT_EQ(FCalls->back().Record, c[1].Record);
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(HostWindowTest, SimulationNeedsAModelAndRunsEveryBlock) {
    Click("Block anlegen");
    EXPECT_FALSE(Button("Simulation starten")->isEnabled());
    EXPECT_FALSE(FWindow.StartSimulation());
    EXPECT_EQ(Status(), "Kein Modell geladen: erst ein Host-Modell wählen.");

    ASSERT_TRUE(FWindow.LoadModel(EXAMPLES_DIR "/pt1_dead_time.model"));
    EXPECT_TRUE(Button("Simulation starten")->isEnabled());
    Click("Block anlegen");
    FCalls->clear();
    Click("Simulation starten");
    EXPECT_EQ(Status(),
              "Simulation beendet: 2001 Schritte mit Modell „PT1-Tt, K = 1.5, T1 = 4 s, Tt = 2 s“ in 2 Blöcken.");
    ASSERT_EQ(FCalls->size(), 2u * 2001u + 2u);
    EXPECT_EQ(FCalls->front().Name, "InitSimulationDLL2");
    EXPECT_EQ(FCalls->back().Name, "EndSimulationDLL2");
}

TEST_F(HostWindowTest, ReportsARoundedDeadTimeAndAFaultyModel) {
    const std::string path = testing::TempDir() + "rounded_dead_time.model";
    std::ofstream(path) << "name gerundet\ngain 1\ndead_time 0.013\nstep_size 0.01\nduration 1\n";
    ASSERT_TRUE(FWindow.LoadModel(QString::fromStdString(path)));
    Click("Block anlegen");
    Click("Simulation starten");
    EXPECT_EQ(Status(),
              "Simulation beendet: 101 Schritte mit Modell „gerundet“ in einem Block. Totzeit auf 0.01 gerundet.");

    std::ofstream(path) << "gain 1\nstep_size 0.01\nduration 1\nlags 1,5\n";
    EXPECT_FALSE(FWindow.LoadModel(QString::fromStdString(path)));
    EXPECT_EQ(Status(), "Zeile 4: „1,5“ ist keine gültige Zahl (Dezimaltrennzeichen ist der Punkt).");
    std::remove(path.c_str());
    // The model loaded before stays in use.
    EXPECT_TRUE(FWindow.StartSimulation());
}

TEST_F(HostWindowTest, LoadingBlocksCreatesTheMissingOnesAndLetsEachReadInOrder) {
    EXPECT_FALSE(Button("Blöcke speichern")->isEnabled());
    Click("Block anlegen");
    EXPECT_TRUE(Button("Blöcke speichern")->isEnabled());
    const unsigned char* existing = FCalls->back().Record;
    const TBlockLines lines(13, "0");
    const std::string bytes = BlockFileText(2, {lines, lines});
    const std::string path = testing::TempDir() + "zwei.blocks";
    std::ofstream(path, std::ios::binary) << bytes;
    FCalls->clear();

    ASSERT_TRUE(FWindow.LoadBlocks(QString::fromStdString(path)));
    EXPECT_EQ(Status(), "Einstellungen von 2 Blöcken aus „" + path + "“ geladen. Ein Block neu angelegt.");
    ASSERT_EQ(List()->count(), 2);
    ASSERT_EQ(Names(), (std::vector<std::string>{"InitUserDLL", "ReadFromFile", "ReadFromFile"}));
    const std::vector<TFakeCall>& c = *FCalls;
    EXPECT_EQ(c[1].Record, existing);
    EXPECT_EQ(c[2].Record, c[0].Record);
    EXPECT_EQ(c[1].FilePosition, static_cast<long long>(bytes.find("block 1\r\n") + 9));
    EXPECT_EQ(c[2].FilePosition, static_cast<long long>(bytes.find("block 2\r\n") + 9));

    // A file with fewer blocks leaves the blocks beyond it alone.
    std::ofstream(path, std::ios::binary) << BlockFileText(1, {lines});
    FCalls->clear();
    ASSERT_TRUE(FWindow.LoadBlocks(QString::fromStdString(path)));
    EXPECT_EQ(Status(),
              "Einstellungen von einem Block aus „" + path + "“ geladen. Blöcke ab Nr. 2 behalten ihre Einstellungen.");
    EXPECT_EQ(Names(), std::vector<std::string>{"ReadFromFile"});
    std::remove(path.c_str());
}

TEST_F(HostWindowTest, AFaultyBlockFileTouchesNoBlock) {
    const std::string path = testing::TempDir() + "kurz.blocks";
    std::ofstream(path, std::ios::binary) << BlockFileText(2, {TBlockLines(13, "0")});
    FCalls->clear();
    EXPECT_FALSE(FWindow.LoadBlocks(QString::fromStdString(path)));
    EXPECT_EQ(Status(), "Die Blockdatei „" + path +
                            "“ ist fehlerhaft: Die Datei endet nach Block 1, die erste Zeile nennt aber 2 Blöcke.");
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(FCalls->empty());
    std::remove(path.c_str());
}

} // namespace
} // namespace simhost
