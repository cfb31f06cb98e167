#include "io/ShareThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace loopsmith {

namespace {

constexpr std::chrono::milliseconds SpinningWait{1};
// How long a thread that has done its work waits for the next reading. Waiting costs
// nothing; starting the threads anew costs a reading of 10^6 rows about a fifth of its time.
constexpr std::chrono::seconds KeepAlive{2};

} // namespace

struct TShareThreads::TState {
    std::mutex Mutex;
    std::condition_variable GivenSignal; // work given, or the threads let go
    std::condition_variable Changed;     // all threads started, or every thread done
    const std::function<void()>* Work = nullptr;
    std::atomic<bool> Given{false}; // Work set or LetGo, for the threads waiting awake
    bool LetGo = false;
    bool AllStarted = false;
    std::size_t Threads = 0; // the threads taken
    std::size_t Busy = 0;    // threads that have not yet done their work or been let go
};

namespace {

using TStatePointer = std::shared_ptr<TShareThreads::TState>;

// Every share thread of the process: each serves one set of threads after the other and
// ends when none asks for it for KeepAlive. They are joined by the next set, or when the
// program ends or the library is unloaded, so that none of them runs the library's code
// once it is gone.
class TThreadPool {
public:
    ~TThreadPool() {
        std::vector<std::thread> threads;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FClosing = true;
            threads.swap(FThreads);
        }
        FOffered.notify_all();
        for (std::thread& thread : threads) thread.join();
    }

    // Gives up to count waiting threads the set of state; the number that take it.
    std::size_t Lend(const TStatePointer& state, std::size_t count) {
        JoinEnded();
        std::size_t lent = 0;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            lent = std::min(count, FWaiting);
            try {
                FOffers.insert(FOffers.end(), lent, state);
            } catch (const std::bad_alloc&) { lent = 0; }
            FWaiting -= lent;
        }
        for (std::size_t k = 0; k < lent; ++k) FOffered.notify_one();
        return lent;
    }

    // Starts a thread that runs body; false when the system refuses it.
    bool Start(std::function<void()> body) {
        const std::lock_guard<std::mutex> lock(FMutex);
        try {
            FThreads.reserve(FThreads.size() + 1);
            FThreads.emplace_back(std::move(body));
            return true;
        } catch (const std::bad_alloc&) { return false; } catch (const std::system_error&) {
            return false;
        }
    }

    // After a set's work: the next set that asks, or none (the thread then ends).
    TStatePointer NextSet() {
        std::unique_lock<std::mutex> lock(FMutex);
        if (FClosing) return nullptr;
        ++FWaiting;
        if (!FOffered.wait_for(lock, KeepAlive, [this] { return !FOffers.empty() || FClosing; }) || FOffers.empty()) {
            --FWaiting;
            try {
                FEnded.push_back(std::this_thread::get_id());
            } catch (const std::bad_alloc&) {
                // Left for the end of the program.
            }
            return nullptr;
        }
        TStatePointer state = std::move(FOffers.back());
        FOffers.pop_back();
        return state;
    }

    std::size_t Waiting() {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FWaiting;
    }

private:
    // Joins the threads that have ended.
    void JoinEnded() {
        std::vector<std::thread> ended;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            if (FEnded.empty()) return;
            try {
                ended.reserve(FEnded.size());
            } catch (const std::bad_alloc&) { return; }
            for (const std::thread::id id : FEnded) {
                const auto thread = std::find_if(FThreads.begin(), FThreads.end(),
                                                 [id](const std::thread& t) { return t.get_id() == id; });
                if (thread == FThreads.end()) continue;
                ended.push_back(std::move(*thread));
                FThreads.erase(thread);
            }
            FEnded.clear();
        }
        for (std::thread& thread : ended) thread.join();
    }

    std::mutex FMutex;
    std::condition_variable FOffered; // a set offered, or the pool closing
    std::vector<std::thread> FThreads;
    std::vector<std::thread::id> FEnded; // threads that have ended and are not yet joined
    std::vector<TStatePointer> FOffers;  // one entry for each thread a set asked for
    std::size_t FWaiting = 0;            // threads waiting for a set, less the offers
    bool FClosing = false;
};

TThreadPool& Pool() {
    static TThreadPool pool;
    return pool;
}

} // namespace

// What each thread does for a set: wait for work or to be let go, and do the work.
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

void TShareThreads::Serve(std::shared_ptr<TState> state) {
    while (state) {
        AwaitWork(*state);
        state = Pool().NextSet();
    }
}

// The first new thread starts the others, one after the other, while the calling thread
// goes on (guessing the file's format), then waits for work like them.
void TShareThreads::StartOthers(const std::shared_ptr<TState>& state, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        {
            const std::lock_guard<std::mutex> lock(state->Mutex);
            ++state->Busy;
        }
        const bool started = Pool().Start([state] { Serve(state); });
        const std::lock_guard<std::mutex> lock(state->Mutex);
        if (!started) {
            --state->Busy;
            break;
        }
        ++state->Threads;
    }
    const std::lock_guard<std::mutex> lock(state->Mutex);
    state->AllStarted = true;
    state->Changed.notify_all();
}

TShareThreads::TShareThreads(std::size_t count) : FState(std::make_shared<TState>()) {
    if (count == 0) {
        FState->AllStarted = true;
        return;
    }
    const std::size_t lent = Pool().Lend(FState, count);
    const std::size_t left = count - lent;
    {
        // A lent thread is done only once the work is given or the threads are let go, both
        // after this; the first new thread, if any, counts from now on as well.
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        FState->Threads = lent;
        FState->Busy = lent + (left == 0 ? 0 : 1);
        if (left == 0) {
            FState->AllStarted = true;
            return;
        }
    }
    const bool started = Pool().Start([state = FState, others = left - 1]() mutable {
        StartOthers(state, others);
        Serve(std::move(state));
    });
    const std::lock_guard<std::mutex> lock(FState->Mutex);
    if (started) {
        ++FState->Threads;
    } else {
        --FState->Busy;
        FState->AllStarted = true;
        FState->Changed.notify_all();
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
}

std::size_t TShareThreads::Count() const {
    std::unique_lock<std::mutex> lock(FState->Mutex);
    FState->Changed.wait(lock, [this] { return FState->AllStarted; });
    return FState->Threads;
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

std::size_t TShareThreads::Waiting() {
    return Pool().Waiting();
}

} // namespace loopsmith
