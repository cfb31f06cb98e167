// What the test block library saw of the host: every call with its record, window id,
// decoded inputs and file position, read back by the host tests through FakeBlockCalls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TFakeCall {
    std::string Name;
    const unsigned char* Record = nullptr;
    std::uint32_t HostWindow = 0; // offset 5579, read by InitUserDLL
    std::uint32_t Slot = 0;       // offset 5571 as the call found it
    long double Leading = 0.0L;
    long double StepSize = 0.0L;
    long double Inputs[3] = {0.0L, 0.0L, 0.0L};
    std::int32_t FileHandle = 0; // WriteToFile, ReadFromFile
    long long FilePosition = -1; // of the descriptor in its low 16 bits, at the call
};

using TFakeBlockCalls = std::vector<TFakeCall>* (*)();
