#include "block/BlockThread.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace loopsmith {
namespace {

void ReportRefusal(const char* exportName) {
    static std::mutex reported;
    static std::set<std::string> exports;
    const std::lock_guard<std::mutex> lock(reported);
    if (!exports.insert(exportName).second) return;
    std::fprintf(stderr,
                 "Loopsmith: %s wurde aus einem anderen Thread aufgerufen als dem, in dem die Blöcke angelegt "
                 "wurden; der Aufruf wird abgewiesen, weitere solche Aufrufe von %s ohne Meldung.\n",
                 exportName, exportName);
}

} // namespace

namespace detail {

constinit thread_local const QCoreApplication* CheckedApplication = nullptr;

bool CheckBlockThread(const char* exportName) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) return true;
    // Asking Qt for the current thread costs more than a simulation step; the answer is kept
    // for this thread and this application.
    if (QThread::currentThread() == application->thread()) {
        CheckedApplication = application;
        return true;
    }
    ReportRefusal(exportName);
    return false;
}

} // namespace detail

} // namespace loopsmith
