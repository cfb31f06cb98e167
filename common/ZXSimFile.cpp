#include "common/ZXSimFile.h"

#include "common/ZXCodePage.h"
#include "common/ZXFault.h"
#include "common/ZXReplacingFile.h"

#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zx {
namespace {

constexpr int SignificantDigits = 15;
constexpr std::size_t ExponentDigits = 4;
// Data lines are formatted into chunks of about this size before they are written.
constexpr std::size_t ChunkBytes = 64 * 1024;

void AppendExtended(std::string& out, long double value) {
    if (std::isnan(value)) {
        out.append(SimFieldWidth - 3, ' ').append("Nan");
        return;
    }
    if (std::isinf(value)) {
        out.append(SimFieldWidth - 4, ' ').append(value < 0 ? "-Inf" : "+Inf");
        return;
    }
    out += std::signbit(value) ? '-' : ' ';
    const long double magnitude = std::fabs(value);
    char text[64];
    std::to_chars_result converted;
    // The samples are singles widened to extended, which a double holds exactly as well; its
    // conversion gives the same digits several times faster than the extended one.
    if (magnitude <= static_cast<long double>(DBL_MAX) &&
        static_cast<long double>(static_cast<double>(magnitude)) == magnitude)
        converted = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                  std::chars_format::scientific, SignificantDigits - 1);
    else
        converted =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, SignificantDigits - 1);
    // text is d.ddddddddddddddde±x…, the exponent with at least two digits.
    const std::string_view scientific(text, static_cast<std::size_t>(converted.ptr - text));
    const std::size_t e = scientific.find('e');
    const std::string_view exponent = scientific.substr(e + 2);
    out.append(scientific.substr(0, e)).append(1, 'E').append(1, scientific[e + 1]);
    if (exponent.size() < ExponentDigits) out.append(ExponentDigits - exponent.size(), '0');
    out.append(exponent);
}

void AppendDataLine(std::string& out, float time, float value) {
    AppendExtended(out, static_cast<long double>(time));
    out += ' ';
    AppendExtended(out, static_cast<long double>(value));
    out += "\r\n";
}

std::string HeaderText(std::string_view utf8) {
    std::string text;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> c = NextCodePoint(utf8, pos);
        if (!c)
            text += '?';
        else if (*c == '\r' || *c == '\n')
            text += ' ';
        else
            text += ToWindows1252(*c);
    }
    return text;
}

} // namespace

std::string WriteExtended(long double value) {
    std::string field;
    AppendExtended(field, value);
    return field;
}

std::string SimHeaderLine(std::string_view text) {
    return "! " + HeaderText(text) + "\r\n";
}

std::string SimHeader(const TProjectInfo& info) {
    std::string header;
    for (const std::string& line : info.Comment) header += SimHeaderLine(line);
    header += SimHeaderLine(info.ProjectName);
    header += SimHeaderLine(info.Author);
    header += SimHeaderLine(info.Department);
    return header;
}

std::string SimDataLine(float time, float value) {
    std::string line;
    AppendDataLine(line, time, value);
    return line;
}

TFileWriteResult WriteSimFile(const std::filesystem::path& path, const TProjectInfo& info, std::span<const float> times,
                              std::span<const float> values) {
    if (values.size() < times.size()) throw EListError(static_cast<int>(values.size()));
    TReplacingFile file(path);
    file.Write(SimHeader(info));
    std::string chunk;
    chunk.reserve(ChunkBytes + SimDataLineWidth + 2);
    for (std::size_t i = 0; i < times.size() && !file.Failed(); ++i) {
        AppendDataLine(chunk, times[i], values[i]);
        if (chunk.size() >= ChunkBytes) {
            file.Write(chunk);
            chunk.clear();
        }
    }
    file.Write(chunk);
    if (file.Commit()) return {true, {}};
    return {false, WriteFailureText("Die Datei \"" + path.string() + "\" kann nicht geschrieben werden", file)};
}

std::string WriteFailureText(const std::string& opening, const TReplacingFile& file) {
    std::string text = opening + ": " + FileErrorReason(file.Error());
    if (file.TargetDamaged())
        text += "\nDie vorhandene Datei ist nur zum Teil überschrieben.";
    else if (file.TargetExisted())
        text += "\nDie vorhandene Datei ist unverändert.";
    return text;
}

std::string FileErrorReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "Der Ordner existiert nicht.";
        case EACCES:
        case EPERM: return "Zugriff verweigert.";
        case EROFS: return "Der Datenträger ist schreibgeschützt.";
        case ENOSPC:
        case EDQUOT: return "Der Datenträger ist voll.";
        case EFBIG: return "Die Datei wird zu groß.";
        case EISDIR: return "Unter diesem Namen gibt es einen Ordner.";
        case ENAMETOOLONG: return "Der Name ist zu lang.";
        case ENXIO: return "Niemand liest aus der Pipe, oder das Gerät fehlt.";
        case EPIPE: return "Der Leser der Pipe hat sie geschlossen.";
        case EBADF: return "Die Ausgabe ist geschlossen.";
        default: return "Ein-/Ausgabefehler " + std::to_string(error) + ".";
    }
}

} // namespace zx
