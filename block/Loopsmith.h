// The block's exports: what a host simulator calls to create, show, record and dispose
// Loopsmith blocks. Only these functions are visible outside the library.
//
// Records are packed byte layouts owned by the host:
//   block record       window slot (4 bytes) at offset 5571, host window id (4 bytes) at 5579
//   inputs/outputs     counts at 0 and 1, three 41-byte name slots from offset 2
//   parameters         three bytes at 0, 1, 2
//   dialog enable      three signed 32-bit values at 0, 4, 8 and one byte at 12
//   input vector       three 10-byte x87 extended values at 0, 10, 20
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define LOOPSMITH_EXPORT __attribute__((visibility("default")))
#else
#define LOOPSMITH_EXPORT
#endif

namespace loopsmith {
inline constexpr std::size_t BlockRecordWindowSlot = 5571;
inline constexpr std::size_t BlockRecordHostWindow = 5579;
inline constexpr std::size_t BlockRecordMinimumSize = BlockRecordHostWindow + 4;
inline constexpr std::size_t InputsOutputsRecordSize = 125;
inline constexpr std::size_t DialogEnableRecordSize = 13;
inline constexpr std::size_t ExtendedSize = 10;
inline constexpr std::size_t InputVectorSize = 3 * ExtendedSize;
} // namespace loopsmith

extern "C" {

LOOPSMITH_EXPORT const char* GetDLLName();
LOOPSMITH_EXPORT void IsUserDLL32();
LOOPSMITH_EXPORT const char* SetInputChar();
LOOPSMITH_EXPORT std::int32_t NumberOfLinesInSystemFile();
LOOPSMITH_EXPORT void GetNumberOfInputsOutputs(unsigned char* record);
LOOPSMITH_EXPORT void GetParameterStruct(unsigned char* record);
LOOPSMITH_EXPORT void GetDialogEnableStruct(unsigned char* record, std::int32_t unused);
LOOPSMITH_EXPORT std::int32_t CanSimulateDLL(std::int32_t unused);

LOOPSMITH_EXPORT void InitUserDLL(unsigned char* block);
LOOPSMITH_EXPORT void DisposeUserDLL(unsigned char* block);
LOOPSMITH_EXPORT std::int32_t ShowWindowDLL(unsigned char* block);
LOOPSMITH_EXPORT std::int32_t HideWindowDLL(unsigned char* block);

LOOPSMITH_EXPORT void InitSimulationDLL2(long double stepSize, unsigned char* block, const unsigned char* inputs,
                                         unsigned char* outputs);
LOOPSMITH_EXPORT void SimulateDLL2(long double leading, long double stepSize, unsigned char* block,
                                   const unsigned char* inputs, unsigned char* outputs);
LOOPSMITH_EXPORT void EndSimulationDLL2(unsigned char* block);

LOOPSMITH_EXPORT void WriteToFile(std::int32_t fileHandle, unsigned char* block);
LOOPSMITH_EXPORT void ReadFromFile(std::int32_t fileHandle, unsigned char* block);

} // extern "C"
