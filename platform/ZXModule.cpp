#include "platform/ZXModule.h"

#include "common/ZXString.h"

#include <QStandardPaths>
#include <dlfcn.h>

#ifndef LOOPSMITH_FILE_VERSION
#error "LOOPSMITH_FILE_VERSION must come from the build"
#endif

namespace zx::platform {

std::filesystem::path ModuleFilePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ModuleFilePath), &info) == 0 || !info.dli_fname) return {};
    std::error_code error;
    auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname) : path;
}

std::filesystem::path ModuleFolder() {
    return ModuleFilePath().parent_path();
}

std::string ModuleFileVersion() {
    return LOOPSMITH_FILE_VERSION;
}

std::optional<std::filesystem::path> FindModuleDataFile(std::string_view fileName) {
    std::error_code error;
    const auto beside = ModuleFolder() / fileName;
    if (std::filesystem::is_regular_file(beside, error)) return beside;
    const QString relative =
        QStringLiteral("loopsmith/") + QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (found.isEmpty()) return std::nullopt;
    return std::filesystem::path(found.toStdString());
}

void LoadStringCatalogue() {
    std::optional<TStringCatalogue> catalogue;
    if (auto file = FindModuleDataFile(StringCatalogueName)) catalogue = TStringCatalogue::Load(*file);
    SetStringCatalogue(std::move(catalogue));
}

} // namespace zx::platform
