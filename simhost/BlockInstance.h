// One block of a loaded library: its host-owned record, created by InitUserDLL and
// passed unchanged to every later call until DisposeUserDLL.
#pragma once

#include "simhost/BlockLibrary.h"
#include "simhost/ExtendedBytes.h"

#include <cstdint>
#include <vector>

namespace simhost {

class TBlockInstance {
public:
    // Writes the host's window id into the record and calls InitUserDLL.
    TBlockInstance(const TBlockLibrary& library, std::uint32_t hostWindow);
    // Calls DisposeUserDLL.
    ~TBlockInstance();
    TBlockInstance(const TBlockInstance&) = delete;
    TBlockInstance& operator=(const TBlockInstance&) = delete;

    std::int32_t Show();
    std::int32_t Minimise();

    void InitSimulation(long double stepSize, const TInputVector& inputs);
    // The leading argument, which the block does not read, carries the host's time.
    void Simulate(long double time, long double stepSize, const TInputVector& inputs);
    void EndSimulation();

    // The block writes or reads its own lines at the current position of the open file
    // whose descriptor stands in the low 16 bits of the handle.
    void WriteSettings(std::int32_t fileHandle);
    void ReadSettings(std::int32_t fileHandle);

    const TBlockLibrary& Library() const { return FLibrary; }

private:
    const TBlockLibrary& FLibrary;
    std::vector<unsigned char> FRecord;  // sized once, so its address never changes
    std::vector<unsigned char> FOutputs; // the block has no outputs, but gets a vector
};

} // namespace simhost
