// Exports called from a thread other than the one the block's window lives on: each is
// refused without touching the window, and says so on standard error. Before the check,
// disposing from a second thread deadlocked (the test program's timeout catches that).
#include "tests/block/BlockFixture.h"

#include "tests/block/BlockWindowsOfProcess.h"

#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

namespace loopsmith::test {
namespace {

class BlockThreadTest : public BlockFixture {
protected:
    // Runs the call on a thread of its own and gives what it wrote to standard error.
    static std::string FromSecondThread(const std::function<void()>& call) {
        testing::internal::CaptureStderr();
        std::thread(call).join();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(BlockThreadTest, EveryBlockExportIsRefusedAndTheWindowIsLeftAlone) {
    Init(0.1L, 1.0L, 2.0L);
    Step(0.1L, 1.0L, 3.0L);
    End();
    Window->move(40, 50);
    Window->PageControl1->setCurrentIndex(1);
    const QPoint position = Window->pos();
    const bool minimised = Window->isMinimized();

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string lines = "14\r\n300\r\n300\r\n600\r\n500\r\n0\r\n3\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    ASSERT_EQ(::write(ends[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    const auto inputs = Inputs(9.0L, 9.0L, 9.0L);
    std::int32_t shown = -1, hidden = -1;
    const struct {
        const char* Export;
        std::function<void()> Call;
    } calls[] = {
        {"DisposeUserDLL", [&] { DisposeUserDLL(Record.data()); }},
        {"ShowWindowDLL", [&] { shown = ShowWindowDLL(Record.data()); }},
        {"HideWindowDLL", [&] { hidden = HideWindowDLL(Record.data()); }},
        {"InitSimulationDLL2", [&] { InitSimulationDLL2(0.1L, Record.data(), inputs.data(), nullptr); }},
        {"SimulateDLL2", [&] { SimulateDLL2(0.0L, 0.1L, Record.data(), inputs.data(), nullptr); }},
        {"EndSimulationDLL2", [&] { EndSimulationDLL2(Record.data()); }},
        {"ReadFromFile", [&] { ReadFromFile(ends[0], Record.data()); }},
        {"WriteToFile", [&] { WriteToFile(ends[1], Record.data()); }},
    };
    for (const auto& c : calls) {
        const std::string said = FromSecondThread(c.Call);
        EXPECT_NE(said.find(std::string("Loopsmith: ") + c.Export +
                            " wurde aus einem anderen Thread aufgerufen als dem, in dem die Blöcke angelegt wurden; "
                            "der Aufruf wird abgewiesen"),
                  std::string::npos)
            << said;
        EXPECT_EQ(FromSecondThread(c.Call), "") << c.Export << ": said once, then quiet";
    }
    ::close(ends[1]);

    EXPECT_EQ(WindowOf(Record.data()), Window) << "the block still exists";
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(Signals().TimeList.Count(), 2);
    EXPECT_EQ(Signals().TimeNormList.Count(), 2);
    EXPECT_EQ(Window->pos(), position);
    EXPECT_EQ(Window->isMinimized(), minimised);
    EXPECT_EQ(Window->PageControl1->currentIndex(), 1);
    std::string unread(lines.size() + 1, '\0');
    EXPECT_EQ(::read(ends[0], unread.data(), unread.size()), static_cast<ssize_t>(lines.size()))
        << "neither were the block's lines read nor were any written";
    ::close(ends[0]);

    // On its own thread the block works as before.
    Step(0.1L, 1.0L, 4.0L);
    EXPECT_EQ(Signals().TimeList.Count(), 3);
}

TEST_F(BlockThreadTest, ABlockIsNotCreatedFromASecondThread) {
    const std::vector<QWidget*> before = BlockWindowsOfProcess();
    std::vector<unsigned char> record(6000, 0);
    const std::string said = FromSecondThread([&] { InitUserDLL(record.data()); });
    EXPECT_NE(said.find("Loopsmith: InitUserDLL wurde aus einem anderen Thread aufgerufen"), std::string::npos) << said;
    EXPECT_EQ(NewBlockWindow(before), nullptr);
    EXPECT_EQ(ReadWindowSlot(record.data()), 0u) << "the record is left as it was";
}

} // namespace
} // namespace loopsmith::test
