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
    std::condition_variable Done;         // every thread done
    const std::function<void()>* Work = nullptr;
    std::atomic<bool> Given{false};       // Work set or LetGo, for the threads waiting awake
    bool LetGo = false;
    std::size_t Busy = 0;  // threads that have not yet done their work or been let go
};

TShareThreads::TShareThreads(std::size_t count) : FState(std::make_shared<TState>()) {
    EndingThreads().JoinAll();
    FThreads.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        {
            const std::lock_guard<std::mutex> lock(FState->Mutex);
            ++FState->Busy;
        }
        try {
            FThreads.emplace_back([state = FState] {
                // Work comes as soon as the last thread is started: a thread waits for it awake
                // for a while, since waking a sleeping thread can take longer than that,
                // above all on a virtual machine.
                const auto until = std::chrono::steady_clock::now() + SpinningWait;
                while (!state->Given.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                std::unique_lock<std::mutex> lock(state->Mutex);
                state->GivenSignal.wait(lock, [&state] { return state->Work != nullptr || state->LetGo; });
                if (const std::function<void()>* const work = state->Work) {
                    lock.unlock();
                    (*work)();
                    lock.lock();
                }
                if (--state->Busy == 0) state->Done.notify_all();
            });
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> lock(FState->Mutex);
            --FState->Busy;
            break;
        }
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
    EndingThreads().Add(FThreads);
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
    FState->Done.wait(lock, [this] { return FState->Busy == 0; });
}

} // namespace loopsmith
