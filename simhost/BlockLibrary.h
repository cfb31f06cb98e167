// A block library loaded by path, with every export of the contract resolved and the
// constant queries answered once, before any block of it exists.
#pragma once

#include "simhost/BlockExports.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace simhost {

// A library that cannot serve as a block, with the German text the host shows.
class EBlockLibrary : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answers of the constant queries; texts as the block's 8-bit bytes.
struct TBlockInfo {
    std::string Name;
    std::string InputLetters;
    std::int32_t SystemFileLines = 0;
    int InputCount = 0;
    int OutputCount = 0;
    std::vector<std::string> InputNames;
    std::array<unsigned char, ParameterRecordSize> Parameters{};
    std::array<std::int32_t, 3> DialogEnable{};
    unsigned char DialogEnableFlag = 0;
    bool CanSimulate = false;
};

class TBlockLibrary {
public:
    // The host wires exactly the three inputs process input, process output and enable.
    static constexpr int RequiredInputs = 3;

    // Throws EBlockLibrary when the file is missing, does not load, lacks an export or
    // does not have three inputs.
    explicit TBlockLibrary(const std::string& path);
    ~TBlockLibrary();
    TBlockLibrary(const TBlockLibrary&) = delete;
    TBlockLibrary& operator=(const TBlockLibrary&) = delete;

    const std::string& Path() const { return FPath; }
    const TBlockExports& Exports() const { return FExports; }
    const TBlockInfo& Info() const { return FInfo; }

private:
    void ResolveExports();
    void AskConstantQueries();

    std::string FPath;
    void* FHandle = nullptr;
    TBlockExports FExports;
    TBlockInfo FInfo;
};

} // namespace simhost
