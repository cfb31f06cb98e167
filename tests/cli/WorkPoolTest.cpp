// The pool that runs a batch's files and each file's analyses: every task runs once, a
// group's Wait returns only after its tasks, nested groups cannot starve the pool, and a
// task's exception reaches the one who waits.
#include "cli/WorkPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace loopsmith::cli {
namespace {

class WorkPoolTest : public testing::TestWithParam<std::size_t> {};

// Files of a batch, each waiting for analyses of its own, as the command runs them: with
// fewer threads than files, and with none at all, a file's thread takes its own analyses
// while it waits, so nothing waits for a thread that never comes.
TEST_P(WorkPoolTest, NestedGroupsRunEveryTaskOnceAndWaitForThem) {
    TWorkPool pool(GetParam());
    constexpr int Files = 40, Analyses = 6;
    std::vector<std::atomic<int>> runs(Files * Analyses);
    std::vector<int> seenByFile(Files, -1);
    {
        TWorkGroup files(pool);
        for (int f = 0; f < Files; ++f)
            files.Add([&, f] {
                TWorkGroup analyses(pool);
                for (int a = 0; a < Analyses; ++a) analyses.Add([&, f, a] { ++runs[f * Analyses + a]; });
                analyses.Wait();
                int sum = 0;
                for (int a = 0; a < Analyses; ++a) sum += runs[f * Analyses + a];
                seenByFile[f] = sum;
            });
        files.Wait();
    }
    for (int f = 0; f < Files; ++f) EXPECT_EQ(seenByFile[f], Analyses) << "file " << f;
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
}

TEST_P(WorkPoolTest, WaitRethrowsWhatATaskLetOutAfterTheOthersRan) {
    TWorkPool pool(GetParam());
    std::atomic<int> ran{0};
    TWorkGroup group(pool);
    for (int i = 0; i < 10; ++i)
        group.Add([&, i] {
            ++ran;
            if (i == 3) throw std::runtime_error("Aufgabe 3");
        });
    EXPECT_THROW(group.Wait(), std::runtime_error);
    EXPECT_EQ(ran.load(), 10);
    // A second wait has nothing left to report.
    EXPECT_NO_THROW(group.Wait());
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkPoolTest, testing::Values(0, 1, 3, 8));

} // namespace
} // namespace loopsmith::cli
