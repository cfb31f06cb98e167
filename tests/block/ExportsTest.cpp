// The block library as a Qt host sees it: loaded by path, driven only through its exports.
#include "tests/block/BlockLibrary.h"
#include "tests/block/BlockWindowsOfProcess.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace loopsmith::test {
namespace {

constexpr std::size_t WindowSlot = 5571;
constexpr std::size_t HostWindow = 5579;

class ExportsTest : public ::testing::Test {
protected:
    ExportsTest() : Library(LOOPSMITH_LIBRARY_PATH) {}

    using Block = std::vector<unsigned char>;
    Block NewBlock() { return Block(6000, 0xAB); }

    // Windows of blocks are the top-level widgets captioned "Loopsmith".
    static std::vector<QWidget*> BlockWindows() { return BlockWindowsOfProcess(); }
    static QWidget* NewestWindow(const std::vector<QWidget*>& before) { return NewBlockWindow(before); }

    TBlockLibrary Library;
    TBlockLibrary::Record Init = Library.Get<TBlockLibrary::Record>("InitUserDLL");
    TBlockLibrary::Record Dispose = Library.Get<TBlockLibrary::Record>("DisposeUserDLL");
    TBlockLibrary::RecordInt Show = Library.Get<TBlockLibrary::RecordInt>("ShowWindowDLL");
    TBlockLibrary::RecordInt Hide = Library.Get<TBlockLibrary::RecordInt>("HideWindowDLL");
};

TEST_F(ExportsTest, ConstantQueriesAnswerBeforeAndAfterBlocksExist) {
    auto check = [&] {
        EXPECT_STREQ(Library.Get<TBlockLibrary::Query>("GetDLLName")(), "Loopsmith");
        EXPECT_STREQ(Library.Get<TBlockLibrary::Query>("SetInputChar")(), "IOE");
        EXPECT_EQ(Library.Get<TBlockLibrary::Int>("NumberOfLinesInSystemFile")(), 0);
        EXPECT_EQ(Library.Get<TBlockLibrary::IntToInt>("CanSimulateDLL")(12345), 1);
        Library.Get<TBlockLibrary::Void>("IsUserDLL32")();
    };
    check();
    Block block = NewBlock();
    Init(block.data());
    check();
    Dispose(block.data());
    check();
}

TEST_F(ExportsTest, InputsOutputsRecordKeepsEveryByteItDoesNotWrite) {
    std::array<unsigned char, 200> record;
    record.fill(0xFF);
    Library.Get<TBlockLibrary::Record>("GetNumberOfInputsOutputs")(record.data());
    EXPECT_EQ(record[0], 3);
    EXPECT_EQ(record[1], 0);
    const struct {
        std::size_t offset;
        const char* name;
    } nameSlots[] = {{2, "Eingangssignal"}, {43, "Ausgangssignal"}, {84, "Enable-Eingang"}};
    for (const auto& slot : nameSlots) {
        const std::size_t length = std::strlen(slot.name);
        EXPECT_EQ(std::memcmp(record.data() + slot.offset, slot.name, length + 1), 0) << slot.name;
        for (std::size_t i = slot.offset + length + 1; i < slot.offset + 41; ++i)
            EXPECT_EQ(record[i], 0xFF) << "byte " << i << " of the slot of " << slot.name;
    }
    for (std::size_t i = 125; i < record.size(); ++i) EXPECT_EQ(record[i], 0xFF) << "byte " << i;
}

TEST_F(ExportsTest, ParameterAndDialogEnableRecords) {
    std::array<unsigned char, 16> parameters;
    parameters.fill(0xFF);
    Library.Get<TBlockLibrary::Record>("GetParameterStruct")(parameters.data());
    EXPECT_EQ((std::vector<unsigned char>(parameters.begin(), parameters.begin() + 4)),
              (std::vector<unsigned char>{0, 0, 0, 0xFF}));

    std::array<unsigned char, 16> dialog;
    dialog.fill(0x55);
    Library.Get<TBlockLibrary::RecordWithInt>("GetDialogEnableStruct")(dialog.data(), 7);
    const std::vector<unsigned char> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x55, 0x55, 0x55};
    EXPECT_EQ(std::vector<unsigned char>(dialog.begin(), dialog.end()), expected);
}

TEST_F(ExportsTest, InitWritesOnlyTheWindowSlotAndShowsTheFrame) {
    Block block = NewBlock();
    const auto before = BlockWindows();
    Init(block.data());
    QWidget* window = NewestWindow(before);
    ASSERT_NE(window, nullptr);

    std::uint32_t slot = 0;
    std::memcpy(&slot, block.data() + WindowSlot, 4);
    EXPECT_NE(slot, 0u);
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (i >= WindowSlot && i < WindowSlot + 4) continue;
        ASSERT_EQ(block[i], 0xAB) << "byte " << i << " of the block record was changed";
    }

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(307, 157));
    EXPECT_EQ(window->size(), QSize(565, 504));
    auto* pages = window->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), "Signale original");
    EXPECT_EQ(pages->tabText(1), "Signale normiert");
    EXPECT_EQ(pages->tabText(2), "Analyse");
    EXPECT_EQ(pages->tabText(3), "Entwurf");
    EXPECT_EQ(pages->currentIndex(), 0);
    // The dialogs that Qt draws itself, such as the save dialog, speak German too.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Create New Folder"), "Create New Folder");

    QStringList hints;
    int toggles = 0;
    for (auto* button : window->findChildren<QToolButton*>()) {
        if (button->toolTip().isEmpty()) continue;
        hints << button->toolTip();
        if (button->isCheckable()) {
            ++toggles;
            EXPECT_TRUE(button->isChecked()) << button->toolTip().toStdString();
        }
    }
    EXPECT_EQ(toggles, 4);
    EXPECT_EQ(hints, (QStringList{"Gemeinsame Ordinate für Original-Signale",
                                  "Eingangssignal unter 'Signale normiert' anzeigen",
                                  "Ausgangssignal unter 'Signale normiert' anzeigen", "Messcursor ein/aus", "Drucken",
                                  "Messdaten laden", "Kurve speichern", "Bericht speichern …", "Optionen",
                                  "Über Loopsmith", "Online-Hilfe"}));
    Dispose(block.data());
}

TEST_F(ExportsTest, ClosingMinimisesAndShowBringsTheWindowBack) {
    Block block = NewBlock();
    const auto before = BlockWindows();
    Init(block.data());
    QWidget* window = NewestWindow(before);
    ASSERT_NE(window, nullptr);

    EXPECT_FALSE(window->close()) << "the user must not be able to close the block's window";
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(Show(block.data()), 1);
    EXPECT_FALSE(window->isMinimized());

    window->showMaximized();
    EXPECT_EQ(Hide(block.data()), 1);
    EXPECT_TRUE(window->isMinimized());
    Show(block.data());
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->size(), QSize(565, 504));
    Dispose(block.data());
}

TEST_F(ExportsTest, TwoBlocksLiveApartAndDisposingOneKeepsTheOther) {
    Block first = NewBlock(), second = NewBlock();
    const auto before = BlockWindows();
    Init(first.data());
    QWidget* firstWindow = NewestWindow(before);
    const auto withFirst = BlockWindows();
    Init(second.data());
    QWidget* secondWindow = NewestWindow(withFirst);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    ASSERT_NE(firstWindow, secondWindow);

    Dispose(first.data());
    EXPECT_EQ(BlockWindows().size(), before.size() + 1);
    EXPECT_EQ(Hide(second.data()), 1);
    EXPECT_TRUE(secondWindow->isMinimized());
    EXPECT_EQ(Show(second.data()), 1);

    // The first block's record now holds a stale handle: every export ignores it.
    EXPECT_EQ(Show(first.data()), 0);
    EXPECT_EQ(Hide(first.data()), 0);
    Dispose(first.data());
    EXPECT_EQ(BlockWindows().size(), before.size() + 1);
    Dispose(second.data());
    EXPECT_EQ(BlockWindows().size(), before.size());
}

// A host may dispose a block while one of its message boxes is open (the box's loop runs the
// host's events): the box closes, and the window goes once the code that opened the box has
// returned, freed exactly once.
TEST_F(ExportsTest, DisposingWhileTheBlocksMessageBoxIsOpen) {
    Block block = NewBlock();
    const auto before = BlockWindows();
    Init(block.data());
    QPointer<QWidget> window = NewestWindow(before);
    ASSERT_FALSE(window.isNull());

    // Line 8 of the block's lines is no number: reading them shows a box.
    char path[] = "/tmp/loopsmith-exports-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::unlink(path);
    const std::string lines = "14\r\n40\r\n30\r\n700\r\n500\r\n0\r\n0\r\nkeine Zahl\r\n1\r\n1\r\n1\r\n1\r\n0\r\n";
    ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::lseek(fd, 0, SEEK_SET);

    QString boxText;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) boxText = box->text();
            Dispose(block.data());
        }
    });
    // Whatever stays open is closed, so that a failing test never waits for a user.
    QTimer safetyNet;
    QObject::connect(&safetyNet, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    safetyNet.start(500);
    Library.Get<TBlockLibrary::FileCall>("ReadFromFile")(fd, block.data());
    ::close(fd);
    EXPECT_EQ(boxText, "'keine Zahl' ist kein gültiger Integerwert");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the block's box was closed";
    EXPECT_EQ(Show(block.data()), 0) << "the block is gone for the host at once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is freed once the box has returned";
    EXPECT_EQ(BlockWindows().size(), before.size());
}

TEST_F(ExportsTest, GarbageInTheWindowSlotIsIgnored) {
    Block block = NewBlock();
    const unsigned char garbage[] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(block.data() + WindowSlot, garbage, 4);
    EXPECT_EQ(Show(block.data()), 0);
    EXPECT_EQ(Hide(block.data()), 0);
    const unsigned char inputs[30] = {};
    Library.Get<TBlockLibrary::InitSimulation>("InitSimulationDLL2")(0.1L, block.data(), inputs, nullptr);
    Library.Get<TBlockLibrary::Simulate>("SimulateDLL2")(0.0L, 0.1L, block.data(), inputs, nullptr);
    Library.Get<TBlockLibrary::Record>("EndSimulationDLL2")(block.data());
    Library.Get<TBlockLibrary::FileCall>("WriteToFile")(-1, block.data());
    Dispose(block.data());
    Show(nullptr);
    Dispose(nullptr);
}

TEST_F(ExportsTest, HostWindowMakesTheBlockWindowItsTransient) {
    QWidget host;
    host.setWindowTitle("Host");
    host.show();
    Block block = NewBlock();
    const auto id = static_cast<std::uint32_t>(host.winId());
    std::memcpy(block.data() + HostWindow, &id, 4);
    const auto before = BlockWindows();
    Init(block.data());
    QWidget* window = NewestWindow(before);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), host.windowHandle());
    Dispose(block.data());
}

} // namespace
} // namespace loopsmith::test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
