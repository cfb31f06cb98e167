// The process's resident memory and its peak, from the kernel's own accounting, so that a
// benchmark reports what a run really touched (malloc, realloc and new alike).
#pragma once

#include <cstddef>

namespace loopsmith::bench {

// Resident bytes now (VmRSS) and the peak since the last reset (VmHWM).
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();
// Lets the peak start again from what is resident now.
void ResetPeakResident();

} // namespace loopsmith::bench
