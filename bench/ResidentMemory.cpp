#include "bench/ResidentMemory.h"

#include <fstream>
#include <string>

namespace loopsmith::bench {
namespace {

std::size_t StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        if (key == name + ":") {
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

} // namespace

std::size_t ResidentBytes() {
    return StatusField("VmRSS");
}
std::size_t PeakResidentBytes() {
    return StatusField("VmHWM");
}

void ResetPeakResident() {
    // Writing 5 to clear_refs resets the peak resident set size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace loopsmith::bench
