#include "io/ShareThreads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>

namespace loopsmith {
namespace {

constexpr std::chrono::milliseconds SpinningWait{1};

// Threads that have done their work and are ending, until they are joined.
class TEndingThreads {
public:
    ~TEndingThreads() { JoinAll(); }
    void Add(std::vector<std::thread>& threads) {
        try {
            const std::lock_guard<std::mutex> lock(FMutex);
            FThreads.reserve(FThreads.size() + threads.size());
            for (std::thread& thread : threads) FThreads.push_back(std::move(thread));
        } catch (const std::bad_alloc&) {
            // Without room to keep them, they are waited for here.
            for (std::thread& thread : threads)
                if (thread.joinable()) thread.join();
        }
        threads.clear();
    }
    void JoinAll() {
        std::vector<std::thread> ending;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            ending.swap(FThreads);
        }
        for (std::thread& thread : ending) thread.join();
    }

private:
    std::mutex FMutex;
    std::vector<std::thread> FThreads;
};

TEndingThreads& EndingThreads() {
    static TEndingThreads threads;
    return threads;
}

} // namespace

struct TShareThreads::TState {
    std::mutex Mutex;
    std::condition_variable GivenSignal;  // work given, or the threads let go
    std::condition_variable Changed;      // all threads started, or every thread done
    const std::function<void()>* Work = nullptr;
    std::atomic<bool> Given{false};       // Work set or LetGo, for the threads waiting awake
    bool LetGo = false;
    bool AllStarted = false;
    std::vector<std::thread> Others;      // the threads the first one started
    std::size_t Busy = 0;  // threads that have not yet done their work or been let go
};

// What each thread does: wait for work or to be let go, and do the work.
void TShareThreads::AwaitWork(TState& state) {
    // Work comes as soon as the last thread is started: a thread waits for it awake for a
    // while, since waking a sleeping thread can take longer than that, above all on a
    // virtual machine.
    const auto until = std::chrono::steady_clock::now() + SpinningWait;
    while (!state.Given.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::unique_lock<std::mutex> lock(state.Mutex);
    state.GivenSignal.wait(lock, [&state] { return state.Work != nullptr || state.LetGo; });
    if (const std::function<void()>* const work = state.Work) {
        lock.unlock();
        (*work)();
        lock.lock();
    }
    if (--state.Busy == 0) state.Changed.notify_all();
}

// The first thread starts the others, one after the other, while the calling thread goes
// on (guessing the file's format), then waits for work like them.
void TShareThreads::StartOthers(const std::shared_ptr<TState>& state, std::size_t count) {
    std::vector<std::thread> others;
    try {
        others.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            {
                const std::lock_guard<std::mutex> lock(state->Mutex);
                ++state->Busy;
            }
            try {
                others.emplace_back([state] { AwaitWork(*state); });
            } catch (const std::system_error&) {
                const std::lock_guard<std::mutex> lock(state->Mutex);
                --state->Busy;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // The threads started so far read.
    }
    const std::lock_guard<std::mutex> lock(state->Mutex);
    state->Others = std::move(others);
    state->AllStarted = true;
    state->Changed.notify_all();
}

TShareThreads::TShareThreads(std::size_t count) : FState(std::make_shared<TState>()) {
    EndingThreads().JoinAll();
    if (count == 0) {
        FState->AllStarted = true;
        return;
    }
    FState->Busy = 1;
    try {
        FFirst = std::thread([state = FState, count] {
            StartOthers(state, count - 1);
            AwaitWork(*state);
        });
    } catch (const std::system_error&) {
        FState->Busy = 0;
        FState->AllStarted = true;
    }
}

TShareThreads::~TShareThreads() {
    {
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        if (FState->Work == nullptr) FState->LetGo = true;
        FState->Given = true;
    }
    FState->GivenSignal.notify_all();
    Wait();
    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        threads.swap(FState->Others);
    }
    if (FFirst.joinable()) {
        try {
            threads.push_back(std::move(FFirst));
        } catch (const std::bad_alloc&) {
            // Without room to keep it, the first thread, whose work is done, is waited for.
            FFirst.join();
        }
    }
    EndingThreads().Add(threads);
}

std::size_t TShareThreads::Count() const {
    std::unique_lock<std::mutex> lock(FState->Mutex);
    FState->Changed.wait(lock, [this] { return FState->AllStarted; });
    return FState->Others.size() + (FFirst.joinable() ? 1 : 0);
}

void TShareThreads::Run(const std::function<void()>& work) {
    {
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        if (FState->Work != nullptr || FState->LetGo) return;
        FState->Work = &work;
        FState->Given = true;
    }
    FState->GivenSignal.notify_all();
}

void TShareThreads::Wait() {
    std::unique_lock<std::mutex> lock(FState->Mutex);
    FState->Changed.wait(lock, [this] { return FState->AllStarted && FState->Busy == 0; });
}

} // namespace loopsmith
