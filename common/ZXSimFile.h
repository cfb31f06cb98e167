// SIM curve files, the family's plain-text curve format: eight header lines of project
// information, then one line per sample with its time and value, every line ended by CR LF.
#pragma once

#include "common/ZXProjInfo.h"
#include "common/ZXReplacingFile.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zx {

inline constexpr std::size_t SimFieldWidth = 23;
// Time field, one blank, value field; the line end follows.
inline constexpr std::size_t SimDataLineWidth = 2 * SimFieldWidth + 1;

// The number field: the sign position ("-" when the sign bit is set, else a blank), 15
// significant digits as d.dddddddddddddd, "E", the exponent's sign and four exponent digits.
// NaN and the infinities are "Nan", "+Inf" and "-Inf", right-aligned in the field.
std::string WriteExtended(long double value);

// "! " and the text in the Western 8-bit code page of SIM files (characters it lacks become
// "?", a line break a blank, so the header keeps its eight lines), then CR LF.
std::string SimHeaderLine(std::string_view text);
// The eight header lines: comment lines 1 to 5, project name, author, department.
std::string SimHeader(const TProjectInfo& info);
// The time field, a blank and the value field of one sample, then CR LF.
std::string SimDataLine(float time, float value);

struct TFileWriteResult {
    bool Written = false;
    // The German text for the user when the file was not written.
    std::string ErrorText;
};

// Writes the header of info and one data line per entry of times (the value at the same
// index from values) to path. A regular file in a writable folder is replaced only once the
// new content is complete, so a failure (missing folder, no permission, full disk) leaves
// an existing file as it was and no incomplete one behind; anything else is written in place
// and never replaced (common/ZXReplacingFile.h). A replaced file keeps its permissions; a
// symbolic link keeps pointing to the file it names. values shorter than times raises
// EListError before anything is written.
TFileWriteResult WriteSimFile(const std::filesystem::path& path, const TProjectInfo& info, std::span<const float> times,
                              std::span<const float> values);

// Why a file operation failed, in German, for an errno value.
std::string FileErrorReason(int error);

// The message of a failed TReplacingFile: opening ("Die Datei … kann nicht geschrieben
// werden"), the reason, and what became of a file that stood there.
std::string WriteFailureText(const std::string& opening, const TReplacingFile& file);

} // namespace zx
