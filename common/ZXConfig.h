// The family's shared user settings, read once when the module is loaded, and the family's
// default number format that three of them control.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

struct TZXOptions {
    bool AutoInfoOpen = false;
    bool AutoInfoSave = true;
    std::string DefaultUser;
    std::string DefaultDepartment;
    std::string TempPath;
    std::uint8_t DefaultLineWidth = 2;
    std::uint8_t DefaultGridMode = 0;
    std::uint8_t DefaultFloatWidth = 16;
    std::uint8_t DefaultFloatPrecision = 12;
    std::uint8_t DefaultFloatNotation = 0; // 0 general, 1 scientific, 2 fixed
    bool TooltipHelp = true;
    bool CreateBakFiles = false;
    // RGB values, red in the low byte.
    std::array<std::uint32_t, 16> DefaultColors = {0x000000, 0xFF0000, 0x800080, 0x008000, 0x808000, 0x000080,
                                                   0x0000FF, 0x008080, 0x00FFFF, 0x800000, 0x808080, 0x00FF00,
                                                   0xFFFF00, 0xFF00FF, 0xC0C0C0, 0xFFFFFF};
};

// The string values of the settings group "General Settings". ReadString gives nothing for
// a value that is missing or is not a string value.
class ISettingsReader {
public:
    virtual ~ISettingsReader() = default;
    virtual std::optional<std::string> ReadString(std::string_view name) const = 0;
};

// The options in force; read-only for everything but LoadOptions.
extern TZXOptions ZXOptions;

// Fills ZXOptions from the settings group, or with every default where there is none
// (settings == nullptr). tempPath is the platform's temporary folder with its trailing
// separator, the default of "Temp Path".
void LoadOptions(const ISettingsReader* settings, const std::string& tempPath);

// The reading rules of numeric settings: a text longer than two characters that starts with
// "0x" or "0X" is hexadecimal, anything else decimal; nothing when the text does not convert
// or its number does not fit into 32 bits (−2^31 … 2^32 − 1).
std::optional<std::int64_t> ParseSettingsNumber(std::string_view text);

// The family's default number format: "%W.Pg", "%W.Pe" or "%W.Pf" by DefaultFloatNotation,
// without leading and trailing blanks.
std::string FormatFloatDefault(long double value);

} // namespace zx
