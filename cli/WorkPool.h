// The threads of one command. The files of a batch and the analyses of each file run on the
// same threads, so that a batch that is already parallel over its files starts no threads
// for each file's analyses, and a single file still has its analyses computed at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace loopsmith::cli {

class TWorkGroup;

class TWorkPool {
public:
    // threads == 0: every task runs on the thread that waits for its group.
    explicit TWorkPool(std::size_t threads);
    ~TWorkPool();
    TWorkPool(const TWorkPool&) = delete;
    TWorkPool& operator=(const TWorkPool&) = delete;

    std::size_t Threads() const { return FThreads.size(); }
    // The processors this process may run on (its affinity), at least one.
    static std::size_t AvailableProcessors();

private:
    friend class TWorkGroup;
    struct TGroupState;
    void Serve();
    // Takes one pending task of group; the pool's mutex is held.
    std::function<void()> TakeFrom(TGroupState& group);
    // Runs a task taken from group, keeps the first exception it lets out and counts it done;
    // the pool's mutex is not held.
    void Run(const std::function<void()>& task, TGroupState& group);

    std::mutex FMutex;
    std::condition_variable FWork;
    std::condition_variable FDone;
    // Groups with pending tasks, oldest first: the threads take the oldest work first, so a
    // batch's next file comes before another file's analyses, which that file's own thread
    // takes while it waits.
    std::deque<TGroupState*> FWaiting;
    bool FStopping = false;
    std::vector<std::jthread> FThreads;
};

// Tasks that belong together. Wait runs the group's pending tasks on the calling thread
// and waits for those that the pool's threads took, so a task may itself wait for a group
// of its own without tying up a thread the others need.
class TWorkGroup {
public:
    explicit TWorkGroup(TWorkPool& pool);
    // Waits for every task, as a group must not end while its tasks may run.
    ~TWorkGroup();
    TWorkGroup(const TWorkGroup&) = delete;
    TWorkGroup& operator=(const TWorkGroup&) = delete;

    void Add(std::function<void()> task);
    // Returns once every task added has run; rethrows the first exception a task let out.
    void Wait();

private:
    TWorkPool& FPool;
    std::unique_ptr<TWorkPool::TGroupState> FState;
};

} // namespace loopsmith::cli
