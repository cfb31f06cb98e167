// A block library for the host's tests: it answers the constant queries as the contract
// says, logs every call and decodes the inputs with the compiler's own long double. Built
// in variants that lack SimulateDLL2 or have two inputs, to exercise the loader's refusals.
#include "FakeBlockLog.h"

#include <cstring>
#include <unistd.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<TFakeCall>& Calls() {
    static std::vector<TFakeCall> calls;
    return calls;
}

std::uint32_t Read32(const unsigned char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

TFakeCall& Log(const char* name, const unsigned char* record = nullptr) {
    TFakeCall call;
    call.Name = name;
    call.Record = record;
    if (record) call.Slot = Read32(record + 5571);
    Calls().push_back(call);
    return Calls().back();
}

void LogInputs(TFakeCall& call, const unsigned char* inputs) {
    for (int i = 0; i < 3; ++i) {
        long double value = 0.0L;
        std::memcpy(&value, inputs + 10 * i, 10);
        call.Inputs[i] = value;
    }
}

void LogFile(TFakeCall& call, std::int32_t handle) {
    call.FileHandle = handle;
    call.FilePosition = ::lseek(static_cast<int>(static_cast<std::uint32_t>(handle) & 0xFFFFu), 0, SEEK_CUR);
}

std::uint32_t NextSlot = 0x100;

} // namespace

FAKE_EXPORT std::vector<TFakeCall>* FakeBlockCalls() {
    return &Calls();
}

FAKE_EXPORT const char* GetDLLName() {
    Log("GetDLLName");
    return "Attrappe";
}
FAKE_EXPORT void IsUserDLL32() {
    Log("IsUserDLL32");
}
FAKE_EXPORT const char* SetInputChar() {
    Log("SetInputChar");
    return "IOE";
}
FAKE_EXPORT std::int32_t NumberOfLinesInSystemFile() {
    Log("NumberOfLinesInSystemFile");
    return 0;
}
FAKE_EXPORT void GetNumberOfInputsOutputs(unsigned char* record) {
    Log("GetNumberOfInputsOutputs");
    record[0] = FAKE_BLOCK_INPUTS;
    record[1] = 0;
    std::strcpy(reinterpret_cast<char*>(record + 2), "Eingangssignal");
    std::strcpy(reinterpret_cast<char*>(record + 43), "Ausgangssignal");
    std::memcpy(record + 84, "Enable-Eingang-mit-genau-vierzig-Zeichen!", 41); // no zero in the slot
}
FAKE_EXPORT void GetParameterStruct(unsigned char* record) {
    Log("GetParameterStruct");
    record[0] = record[1] = record[2] = 0;
}
FAKE_EXPORT void GetDialogEnableStruct(unsigned char* record, std::int32_t) {
    Log("GetDialogEnableStruct");
    const std::int32_t minusOne = -1;
    for (int i = 0; i < 3; ++i) std::memcpy(record + 4 * i, &minusOne, 4);
    record[12] = 1;
}
FAKE_EXPORT std::int32_t CanSimulateDLL(std::int32_t) {
    Log("CanSimulateDLL");
    return 1;
}
FAKE_EXPORT void InitUserDLL(unsigned char* block) {
    Log("InitUserDLL", block).HostWindow = Read32(block + 5579);
    const std::uint32_t slot = NextSlot++;
    std::memcpy(block + 5571, &slot, 4);
}
FAKE_EXPORT void DisposeUserDLL(unsigned char* block) {
    Log("DisposeUserDLL", block);
}
FAKE_EXPORT std::int32_t ShowWindowDLL(unsigned char* block) {
    Log("ShowWindowDLL", block);
    return 1;
}
FAKE_EXPORT std::int32_t HideWindowDLL(unsigned char* block) {
    Log("HideWindowDLL", block);
    return 0;
}
FAKE_EXPORT void InitSimulationDLL2(long double stepSize, unsigned char* block, const unsigned char* inputs,
                                    unsigned char*) {
    TFakeCall& call = Log("InitSimulationDLL2", block);
    call.StepSize = stepSize;
    LogInputs(call, inputs);
}
#ifndef FAKE_BLOCK_WITHOUT_SIMULATE
FAKE_EXPORT void SimulateDLL2(long double leading, long double stepSize, unsigned char* block,
                              const unsigned char* inputs, unsigned char*) {
    TFakeCall& call = Log("SimulateDLL2", block);
    call.Leading = leading;
    call.StepSize = stepSize;
    LogInputs(call, inputs);
}
#endif
FAKE_EXPORT void EndSimulationDLL2(unsigned char* block) {
    Log("EndSimulationDLL2", block);
}
// Neither writes nor reads a line; a host that saves must notice the missing lines.
FAKE_EXPORT void WriteToFile(std::int32_t handle, unsigned char* block) {
    LogFile(Log("WriteToFile", block), handle);
}
FAKE_EXPORT void ReadFromFile(std::int32_t handle, unsigned char* block) {
    LogFile(Log("ReadFromFile", block), handle);
}
