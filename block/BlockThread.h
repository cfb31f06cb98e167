// The thread that the blocks' windows belong to. Every export that concerns a block checks
// it first: a window touched from another thread corrupts Qt's state or deadlocks.
#pragma once

#include <QCoreApplication>

namespace loopsmith {

namespace detail {
// The application that this thread was found to belong to; initial-exec keeps reading it a
// single load even in a library that the host opens at run time.
extern constinit thread_local const QCoreApplication* CheckedApplication [[gnu::tls_model("initial-exec")]];
[[gnu::cold]] bool CheckBlockThread(const char* exportName);
} // namespace detail

// True on the thread of the application object, which created every block's window (and
// before any application exists, when there is no window to touch). Otherwise the call is
// refused: the first refusal of each export says so on standard error, later ones are quiet
// so that a host that steps a simulation from a wrong thread does not flood it.
// Inline: every simulation step asks, and on a thread already found to be the application's
// the answer is two loads and a comparison.
inline bool OnBlockThread(const char* exportName) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && application == detail::CheckedApplication) [[likely]]
        return true;
    return detail::CheckBlockThread(exportName);
}

} // namespace loopsmith
