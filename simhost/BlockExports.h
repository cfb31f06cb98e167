// The exports a host calls on a block library, declared from the host's side of the
// contract: C calling convention, extended values as long double, records as byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace simhost {

// Fields of the host-owned block record that the block uses.
inline constexpr std::size_t BlockRecordWindowSlot = 5571;
inline constexpr std::size_t BlockRecordHostWindow = 5579;
inline constexpr std::size_t BlockRecordSize = BlockRecordHostWindow + 4;

// Inputs/outputs record: two counts and three 41-byte name slots.
inline constexpr std::size_t InputsOutputsRecordSize = 125;
inline constexpr std::size_t InputNameSlot = 41;
inline constexpr std::size_t ParameterRecordSize = 3;
inline constexpr std::size_t DialogEnableRecordSize = 13;

using TGetDLLName = const char* (*)();
using TIsUserDLL32 = void (*)();
using TSetInputChar = const char* (*)();
using TNumberOfLinesInSystemFile = std::int32_t (*)();
using TGetNumberOfInputsOutputs = void (*)(unsigned char*);
using TGetParameterStruct = void (*)(unsigned char*);
using TGetDialogEnableStruct = void (*)(unsigned char*, std::int32_t);
using TCanSimulateDLL = std::int32_t (*)(std::int32_t);
using TInitUserDLL = void (*)(unsigned char*);
using TDisposeUserDLL = void (*)(unsigned char*);
using TShowWindowDLL = std::int32_t (*)(unsigned char*);
using THideWindowDLL = std::int32_t (*)(unsigned char*);
using TInitSimulationDLL2 = void (*)(long double, unsigned char*, const unsigned char*, unsigned char*);
using TSimulateDLL2 = void (*)(long double, long double, unsigned char*, const unsigned char*, unsigned char*);
using TEndSimulationDLL2 = void (*)(unsigned char*);
using TWriteToFile = void (*)(std::int32_t, unsigned char*);
using TReadFromFile = void (*)(std::int32_t, unsigned char*);

struct TBlockExports {
    TGetDLLName GetDLLName = nullptr;
    TIsUserDLL32 IsUserDLL32 = nullptr;
    TSetInputChar SetInputChar = nullptr;
    TNumberOfLinesInSystemFile NumberOfLinesInSystemFile = nullptr;
    TGetNumberOfInputsOutputs GetNumberOfInputsOutputs = nullptr;
    TGetParameterStruct GetParameterStruct = nullptr;
    TGetDialogEnableStruct GetDialogEnableStruct = nullptr;
    TCanSimulateDLL CanSimulateDLL = nullptr;
    TInitUserDLL InitUserDLL = nullptr;
    TDisposeUserDLL DisposeUserDLL = nullptr;
    TShowWindowDLL ShowWindowDLL = nullptr;
    THideWindowDLL HideWindowDLL = nullptr;
    TInitSimulationDLL2 InitSimulationDLL2 = nullptr;
    TSimulateDLL2 SimulateDLL2 = nullptr;
    TEndSimulationDLL2 EndSimulationDLL2 = nullptr;
    TWriteToFile WriteToFile = nullptr;
    TReadFromFile ReadFromFile = nullptr;
};

} // namespace simhost
