// The family settings with any settings file: the INI store is read, the options are loaded
// from it, and whatever it says the default number format still shows a number that reads
// back; the numeric values' reader gives back every number it is given in either notation.
#include "common/ZXConfig.h"
#include "common/ZXFormat.h"
#include "fuzz/FuzzCheck.h"
#include "platform/ZXQtSettings.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

using loopsmith::fuzz::IsValidUtf8;

namespace {

// In memory where the system offers a folder for it: every input rewrites the file.
QString SettingsFile() {
    static const QString folder = QFileInfo("/dev/shm").isWritable()
                                      ? QStringLiteral("/dev/shm/")
                                      : QString::fromStdString(zx::platform::TemporaryFolder());
    static const QString file = folder + "loopsmith-fuzz-settings-" + QString::number(::getpid()) + ".ini";
    return file;
}

std::string Hexadecimal(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return buffer;
}

void CheckNumberReader(std::string_view text) {
    const std::optional<std::int64_t> value = zx::ParseSettingsNumber(text);
    if (!value) return;
    const std::string detail = "text \"" + std::string(text) + "\" value " + std::to_string(*value);
    FUZZ_CHECK(zx::ParseSettingsNumber(std::to_string(*value)) == value, detail);
    if (*value >= 0)
        FUZZ_CHECK(zx::ParseSettingsNumber(Hexadecimal(static_cast<std::uint64_t>(*value))) == value, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(SettingsFile().toStdString(), std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    const zx::platform::TQtSettingsReader store(SettingsFile());
    zx::platform::LoadOptionsFromStore(store);

    for (const std::string* text :
         {&zx::ZXOptions.DefaultUser, &zx::ZXOptions.DefaultDepartment, &zx::ZXOptions.TempPath})
        FUZZ_CHECK(IsValidUtf8(*text), *text);
    const std::string shown = zx::FormatFloatDefault(1.5L);
    const std::optional<long double> back = zx::ParseReal(shown);
    FUZZ_CHECK(back.has_value() && std::fabs(*back - 1.5L) <= 0.5L, "1.5 shown as \"" + shown + "\"");

    for (const char* name : {"Default Float Width", "Default Float Precision", "Default Line Width", "Default Color 3"})
        if (const std::optional<std::string> text = store.ReadString(name)) CheckNumberReader(*text);
    CheckNumberReader(content.substr(0, 40));
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The name is made before the handler is registered, so it outlives the handler.
    SettingsFile();
    std::atexit([] { std::remove(SettingsFile().toStdString().c_str()); });
    return 0;
}
