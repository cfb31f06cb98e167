// The threads that read the shares of a file are started before their work is known; each
// does the work once when it is given, or nothing when they are let go, and a reading never
// returns while one of them still runs its part.
#include "io/ShareThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST(ShareThreads, ThreadsWithoutWorkEndWithoutIt) {
    std::atomic<int> calls{0};
    {
        TShareThreads threads(4);
        EXPECT_EQ(threads.Count(), 4u);
    }
    // A later set starts after the threads let go, and work given to it reaches only it.
    TShareThreads later(3);
    const std::function<void()> work = [&] { ++calls; };
    later.Run(work);
    later.Wait();
    EXPECT_EQ(calls.load(), 3);
}

} // namespace
} // namespace loopsmith
