// The threads besides the calling one that read the shares of a large file. Threads kept
// from a reading before are given the new work at once; the others are started by the first
// of them (some 40 µs a thread, one after the other) while the calling thread guesses the
// file's format. Each waits, awake for a moment, until it is given its work or let go, so
// that all of them start reading together. Once done, a thread waits a while for the next
// reading (the next file of a batch, the next import) before it ends.
//
// Measured on 15 processors, against starting them after the guess and each reading at
// once: the first reading of a process 10-27 ms instead of 19-31 ms; later readings of 10^6
// rows 5.3-6.0 ms instead of 6.1-6.8 ms in the same minutes. Keeping the threads for the
// next reading, against starting them for each: later readings 3.1-3.7 ms instead of
// 4.0-5.1 ms (bench_measured_data, four alternating pairs).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace loopsmith {

class TShareThreads {
public:
    // Takes up to count threads: those waiting for a reading, and new ones for the rest,
    // fewer when the system refuses more.
    explicit TShareThreads(std::size_t count);
    // Lets go the threads when they got no work, and waits until they have done it.
    ~TShareThreads();
    TShareThreads(const TShareThreads&) = delete;
    TShareThreads& operator=(const TShareThreads&) = delete;

    // The threads taken, once all are started.
    std::size_t Count() const;
    // Gives every thread work, at most once: each calls it, and it must not throw. It must
    // stay valid until Wait returns.
    void Run(const std::function<void()>& work);
    // Waits until every thread has done its work.
    void Wait();

    // The threads that wait for a reading, for the tests.
    static std::size_t Waiting();

    // What a set shares with its threads.
    struct TState;

private:
    static void AwaitWork(TState& state);
    // A thread's life: the sets it is given, one after the other.
    static void Serve(std::shared_ptr<TState> state);
    static void StartOthers(const std::shared_ptr<TState>& state, std::size_t count);

    // Shared with the threads, which touch nothing else once they are done.
    std::shared_ptr<TState> FState;
};

} // namespace loopsmith
