// The threads besides the calling one that read the shares of a large file. Each waits, awake
// for a moment, until it is given its work or let go, so that all of them start reading
// together once the last one is started (starting a thread takes some 40 µs, one after the
// other). Measured on 15 processors: the first reading of a process then takes 10-27 ms
// instead of 19-31 ms with each thread reading as soon as it started, and later readings
// take no longer than before.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace loopsmith {

class TShareThreads {
public:
    // Starts up to count threads, fewer when the system refuses more. The threads of the
    // reading before, which may still be ending, are joined first.
    explicit TShareThreads(std::size_t count);
    // Lets go the threads when they got no work, and waits until they have done it.
    ~TShareThreads();
    TShareThreads(const TShareThreads&) = delete;
    TShareThreads& operator=(const TShareThreads&) = delete;

    std::size_t Count() const { return FThreads.size(); }
    // Gives every thread work, at most once: each calls it, and it must not throw. It must
    // stay valid until Wait returns.
    void Run(const std::function<void()>& work);
    // Waits until every thread has done its work. The end of a thread (its stack given back,
    // every processor told) takes longer than reading a share, so the threads are not waited
    // for themselves: they are joined by the next reading, or when the program ends or the
    // library is unloaded, so that none of them runs the library's code once it is gone.
    void Wait();

private:
    struct TState;
    // Shared with the threads, which touch nothing else once they are done.
    std::shared_ptr<TState> FState;
    std::vector<std::thread> FThreads;
};

} // namespace loopsmith
