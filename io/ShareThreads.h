// The threads besides the calling one that read the shares of a large file. The first one
// starts the others (some 40 µs a thread, one after the other) while the calling thread
// guesses the file's format; each waits, awake for a moment, until it is given its work or
// let go, so that all of them start reading together. Measured on 15 processors, against
// starting them after the guess and each reading at once: the first reading of a process
// 10-27 ms instead of 19-31 ms; later readings of 10^6 rows 5.3-6.0 ms instead of 6.1-6.8
// ms in the same minutes.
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

    // The threads started, once all are; waits for the first one to have started the others.
    std::size_t Count() const;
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
    static void AwaitWork(TState& state);
    static void StartOthers(const std::shared_ptr<TState>& state, std::size_t count);

    // Shared with the threads, which touch nothing else once they are done.
    std::shared_ptr<TState> FState;
    // The first thread, which starts the others.
    std::thread FFirst;
};

} // namespace loopsmith
