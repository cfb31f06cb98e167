// Loading a block library through the dynamic loader.
#include "simhost/BlockLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <type_traits>

namespace simhost {
namespace {

std::string Quoted(const std::string& text) {
    return "\u201E" + text + "\u201C";
}

// The query records live on the host's side, zero-filled before the block writes them.
template <std::size_t Size>
using TRecord = std::array<unsigned char, Size>;

std::int32_t Int32At(const unsigned char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
    return static_cast<std::int32_t>(value);
}

std::string SlotText(const unsigned char* slot) {
    const unsigned char* end = std::find(slot, slot + InputNameSlot - 1, 0);
    return std::string(reinterpret_cast<const char*>(slot), static_cast<std::size_t>(end - slot));
}

std::string ConstantText(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

TBlockLibrary::TBlockLibrary(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    FPath = error ? path : absolute.lexically_normal().string();
    if (!std::filesystem::exists(FPath, error))
        throw EBlockLibrary("Die Blockbibliothek " + Quoted(FPath) + " gibt es nicht.");
    FHandle = dlopen(FPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* reason = dlerror();
        throw EBlockLibrary("Die Blockbibliothek " + Quoted(FPath) +
                            " lässt sich nicht laden: " + ConstantText(reason));
    }
    try {
        ResolveExports();
        AskConstantQueries();
    } catch (...) {
        dlclose(FHandle);
        throw;
    }
}

TBlockLibrary::~TBlockLibrary() {
    dlclose(FHandle);
}

void TBlockLibrary::ResolveExports() {
    auto resolve = [this](auto& function, const char* name) {
        void* symbol = dlsym(FHandle, name);
        if (!symbol)
            throw EBlockLibrary("Der Blockbibliothek " + Quoted(FPath) + " fehlt die Funktion " + Quoted(name) + ".");
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
    TBlockExports& e = FExports;
    resolve(e.GetDLLName, "GetDLLName");
    resolve(e.IsUserDLL32, "IsUserDLL32");
    resolve(e.SetInputChar, "SetInputChar");
    resolve(e.NumberOfLinesInSystemFile, "NumberOfLinesInSystemFile");
    resolve(e.GetNumberOfInputsOutputs, "GetNumberOfInputsOutputs");
    resolve(e.GetParameterStruct, "GetParameterStruct");
    resolve(e.GetDialogEnableStruct, "GetDialogEnableStruct");
    resolve(e.CanSimulateDLL, "CanSimulateDLL");
    resolve(e.InitUserDLL, "InitUserDLL");
    resolve(e.DisposeUserDLL, "DisposeUserDLL");
    resolve(e.ShowWindowDLL, "ShowWindowDLL");
    resolve(e.HideWindowDLL, "HideWindowDLL");
    resolve(e.InitSimulationDLL2, "InitSimulationDLL2");
    resolve(e.SimulateDLL2, "SimulateDLL2");
    resolve(e.EndSimulationDLL2, "EndSimulationDLL2");
    resolve(e.WriteToFile, "WriteToFile");
    resolve(e.ReadFromFile, "ReadFromFile");
}

void TBlockLibrary::AskConstantQueries() {
    const TBlockExports& e = FExports;
    FInfo.Name = ConstantText(e.GetDLLName());
    e.IsUserDLL32();
    FInfo.InputLetters = ConstantText(e.SetInputChar());
    FInfo.SystemFileLines = e.NumberOfLinesInSystemFile();

    TRecord<InputsOutputsRecordSize> io{};
    e.GetNumberOfInputsOutputs(io.data());
    FInfo.InputCount = io[0];
    FInfo.OutputCount = io[1];
    if (FInfo.InputCount != RequiredInputs)
        throw EBlockLibrary("Der Block in " + Quoted(FPath) + " hat " + std::to_string(FInfo.InputCount) +
                            " Eingänge; Loopsmith-Host verbindet genau drei: Prozesseingang, "
                            "Prozessausgang und Enable.");
    for (int i = 0; i < RequiredInputs; ++i)
        FInfo.InputNames.push_back(SlotText(io.data() + 2 + static_cast<std::size_t>(i) * InputNameSlot));

    TRecord<ParameterRecordSize> parameters{};
    e.GetParameterStruct(parameters.data());
    FInfo.Parameters = parameters;

    TRecord<DialogEnableRecordSize> dialog{};
    e.GetDialogEnableStruct(dialog.data(), 0);
    for (std::size_t i = 0; i < FInfo.DialogEnable.size(); ++i) FInfo.DialogEnable[i] = Int32At(dialog.data() + 4 * i);
    FInfo.DialogEnableFlag = dialog[12];

    FInfo.CanSimulate = e.CanSimulateDLL(0) != 0;
}

} // namespace simhost
