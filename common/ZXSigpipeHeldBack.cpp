#include "common/ZXSigpipeHeldBack.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace zx {

TSigpipeHeldBack::TSigpipeHeldBack() {
    sigemptyset(&FPipe);
    sigaddset(&FPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &FPipe, &FOldMask);
    sigset_t pending;
    sigemptyset(&pending);
    FWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

TSigpipeHeldBack::~TSigpipeHeldBack() {
    if (!FWasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&FPipe, nullptr, &noWait) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &FOldMask, nullptr);
}

} // namespace zx
