// The threads that read the shares of a file are started before their work is known; each
// does the work once when it is given, or nothing when they are let go, and a reading never
// returns while one of them still runs its part. Once done, they serve the next reading.
#include "io/ShareThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace loopsmith {
namespace {

TEST(ShareThreads, EveryThreadDoesTheWorkOnceAndWaitOutlastsIt) {
    // Work given as soon as the threads are started, and work given after a wait longer
    // than the threads wait awake for it.
    for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
        std::atomic<int> calls{0};
        std::atomic<int> finished{0};
        TShareThreads threads(6);
        ASSERT_EQ(threads.Count(), 6u);
        std::this_thread::sleep_for(delay);
        const std::function<void()> work = [&] {
            ++calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++finished;
        };
        threads.Run(work);
        // Work given once is not given again.
        threads.Run(work);
        threads.Wait();
        EXPECT_EQ(finished.load(), 6);
        EXPECT_EQ(calls.load(), 6);
    }
}

// The threads of the process, as the system counts them.
int ProcessThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// Waits for done, at most for a time well beyond what it should take on a busy machine.
bool Eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// The process's threads once their count has stayed the same for a while: a thread that has
// left its pool still counts until the system has ended it.
int SettledThreads() {
    int count = ProcessThreads();
    for (int still = 0; still < 20;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int now = ProcessThreads();
        still = now == count ? still + 1 : 0;
        count = now;
    }
    return count;
}

// Waits for the threads of a set that is done to wait for the next one.
std::size_t WaitingAfterASet(std::size_t expected) {
    Eventually([expected] { return TShareThreads::Waiting() == expected; });
    return TShareThreads::Waiting();
}

TEST(ShareThreads, ThreadsServeTheNextSetsAndEndWhenNoneComes) {
    // The threads of an earlier test in this process end first.
    ASSERT_EQ(WaitingAfterASet(0), 0u);
    const int threadsBefore = SettledThreads();
    {
        // Let go without work: they wait for the next set without doing it.
        TShareThreads threads(4);
        EXPECT_EQ(threads.Count(), 4u);
    }
    EXPECT_EQ(WaitingAfterASet(4), 4u);
    std::atomic<int> calls{0};
    const std::function<void()> work = [&] { ++calls; };
    // A smaller set takes waiting threads only, and its work reaches only them; a larger one
    // takes every waiting thread and starts the others. After each, all of them wait.
    struct TSet {
        std::size_t Size, WaitingMeanwhile;
        int CallsAfter;
        std::size_t WaitingAfter;
    };
    for (const TSet& set : {TSet{3, 1, 3, 4}, TSet{6, 0, 9, 6}}) {
        SCOPED_TRACE(set.Size);
        {
            TShareThreads threads(set.Size);
            EXPECT_EQ(TShareThreads::Waiting(), set.WaitingMeanwhile);
            EXPECT_EQ(threads.Count(), set.Size);
            threads.Run(work);
            threads.Wait();
            EXPECT_EQ(calls.load(), set.CallsAfter);
        }
        EXPECT_EQ(WaitingAfterASet(set.WaitingAfter), set.WaitingAfter);
        const int expected = threadsBefore + static_cast<int>(set.WaitingAfter);
        EXPECT_TRUE(Eventually([expected] { return ProcessThreads() == expected; })) << ProcessThreads();
    }
    // Without a set to serve, they end after a while (two seconds), and not at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(TShareThreads::Waiting(), 6u);
    EXPECT_TRUE(Eventually([threadsBefore] { return ProcessThreads() == threadsBefore; }));
    EXPECT_EQ(TShareThreads::Waiting(), 0u);
}

} // namespace
} // namespace loopsmith
