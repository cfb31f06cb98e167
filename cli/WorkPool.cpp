#include "cli/WorkPool.h"

#include <algorithm>
#include <utility>
#include <sched.h>

namespace loopsmith::cli {

struct TWorkPool::TGroupState {
    std::deque<std::function<void()>> Pending;
    // Pending and running tasks.
    std::size_t Unfinished = 0;
    std::exception_ptr Failure;
};

TWorkPool::TWorkPool(std::size_t threads) {
    FThreads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) FThreads.emplace_back([this] { Serve(); });
}

TWorkPool::~TWorkPool() {
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWork.notify_all();
    FThreads.clear();
}

std::size_t TWorkPool::AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::function<void()> TWorkPool::TakeFrom(TGroupState& group) {
    std::function<void()> task = std::move(group.Pending.front());
    group.Pending.pop_front();
    if (group.Pending.empty()) FWaiting.erase(std::find(FWaiting.begin(), FWaiting.end(), &group));
    return task;
}

void TWorkPool::Run(const std::function<void()>& task, TGroupState& group) {
    std::exception_ptr failure;
    try {
        task();
    } catch (...) { failure = std::current_exception(); }
    const std::lock_guard lock(FMutex);
    if (failure && !group.Failure) group.Failure = failure;
    if (--group.Unfinished == 0) FDone.notify_all();
}

void TWorkPool::Serve() {
    for (;;) {
        std::unique_lock lock(FMutex);
        FWork.wait(lock, [this] { return FStopping || !FWaiting.empty(); });
        if (FWaiting.empty()) return;
        TGroupState& group = *FWaiting.front();
        std::function<void()> task = TakeFrom(group);
        lock.unlock();
        Run(task, group);
    }
}

TWorkGroup::TWorkGroup(TWorkPool& pool) : FPool(pool), FState(std::make_unique<TWorkPool::TGroupState>()) {}

TWorkGroup::~TWorkGroup() {
    try {
        Wait();
    } catch (...) {
        // The failure was the caller's to take by Wait; the group only must not outlive its tasks.
    }
}

void TWorkGroup::Add(std::function<void()> task) {
    {
        const std::lock_guard lock(FPool.FMutex);
        if (FState->Pending.empty()) FPool.FWaiting.push_back(FState.get());
        FState->Pending.push_back(std::move(task));
        ++FState->Unfinished;
    }
    FPool.FWork.notify_one();
}

void TWorkGroup::Wait() {
    std::unique_lock lock(FPool.FMutex);
    while (FState->Unfinished > 0) {
        if (FState->Pending.empty()) {
            FPool.FDone.wait(lock);
            continue;
        }
        std::function<void()> task = FPool.TakeFrom(*FState);
        lock.unlock();
        FPool.Run(task, *FState);
        lock.lock();
    }
    if (std::exception_ptr failure = std::exchange(FState->Failure, nullptr)) std::rethrow_exception(failure);
}

} // namespace loopsmith::cli
