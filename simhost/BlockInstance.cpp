// Calls of one block, all with the same record.
#include "simhost/BlockInstance.h"

#include <algorithm>

namespace simhost {

TBlockInstance::TBlockInstance(const TBlockLibrary& library, std::uint32_t hostWindow)
    : FLibrary(library), FRecord(BlockRecordSize, 0),
      FOutputs(std::max<std::size_t>(1, static_cast<std::size_t>(library.Info().OutputCount)) * ExtendedBytesSize, 0) {
    for (std::size_t i = 0; i < 4; ++i)
        FRecord[BlockRecordHostWindow + i] = static_cast<unsigned char>(hostWindow >> (8 * i));
    FLibrary.Exports().InitUserDLL(FRecord.data());
}

TBlockInstance::~TBlockInstance() {
    FLibrary.Exports().DisposeUserDLL(FRecord.data());
}

std::int32_t TBlockInstance::Show() {
    return FLibrary.Exports().ShowWindowDLL(FRecord.data());
}

std::int32_t TBlockInstance::Minimise() {
    return FLibrary.Exports().HideWindowDLL(FRecord.data());
}

void TBlockInstance::InitSimulation(long double stepSize, const TInputVector& inputs) {
    FLibrary.Exports().InitSimulationDLL2(stepSize, FRecord.data(), inputs.data(), FOutputs.data());
}

void TBlockInstance::Simulate(long double time, long double stepSize, const TInputVector& inputs) {
    FLibrary.Exports().SimulateDLL2(time, stepSize, FRecord.data(), inputs.data(), FOutputs.data());
}

void TBlockInstance::EndSimulation() {
    FLibrary.Exports().EndSimulationDLL2(FRecord.data());
}

void TBlockInstance::WriteSettings(std::int32_t fileHandle) {
    FLibrary.Exports().WriteToFile(fileHandle, FRecord.data());
}

void TBlockInstance::ReadSettings(std::int32_t fileHandle) {
    FLibrary.Exports().ReadFromFile(fileHandle, FRecord.data());
}

} // namespace simhost
