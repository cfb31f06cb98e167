// Facts about the library file that holds the block: where it lives and its version, and
// where the files that belong beside it (text catalogue, help) are found.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zx::platform {

// Full path of the library file that contains this code (not the host's executable).
std::filesystem::path ModuleFilePath();
// Its folder, with no trailing separator.
std::filesystem::path ModuleFolder();
// The library's file version, e.g. "6.1.1.14".
std::string ModuleFileVersion();

// A data file of the module: beside the library first, then in the folder "loopsmith" of
// each XDG data folder. Nothing when it is nowhere.
std::optional<std::filesystem::path> FindModuleDataFile(std::string_view fileName);

// Loads the family text catalogue into the string lookup, or leaves none loaded.
void LoadStringCatalogue();

} // namespace zx::platform
