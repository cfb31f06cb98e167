// Writing and reading block files on plain descriptors, since the block itself reads and
// writes the file through read(2) and write(2).
#include "simhost/BlockSettingsFile.h"

#include "common/ZXReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace simhost {
namespace {

const std::string FormatName = "loopsmith-host-blocks";
constexpr unsigned FormatVersion = 1;
const std::string LineEnd = "\r\n";

std::string Quoted(std::string_view text) {
    return "\u201E" + std::string(text) + "\u201C";
}

// A line of the file as a message quotes it: short, and without control characters.
std::string Excerpt(std::string_view line) {
    constexpr std::size_t Longest = 60;
    // A cut inside a UTF-8 sequence would leave the message with half a character.
    std::size_t cut = std::min(line.size(), Longest);
    while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0u) == 0x80u) --cut;
    std::string text;
    for (char c : line.substr(0, cut)) text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return Quoted(cut < line.size() ? text + "\u2026" : text);
}

std::string Blocks(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " Block" : " Blöcke");
}

std::string SystemReason(int error) {
    switch (error) {
        case ENOENT: return "Datei oder Ordner nicht gefunden";
        case EACCES:
        case EPERM: return "keine Berechtigung";
        case EISDIR: return "das ist ein Verzeichnis";
        case ENOTDIR: return "ein Teil des Pfads ist kein Ordner";
        case ENOSPC:
        case EDQUOT: return "kein Platz mehr auf dem Datenträger";
        case EFBIG: return "die Datei wird zu groß";
        case ENAMETOOLONG: return "der Name ist zu lang";
        case EROFS: return "der Datenträger ist schreibgeschützt";
        case ENXIO: return "niemand liest aus der Pipe, oder das Gerät fehlt";
        case EPIPE: return "der Leser der Pipe hat sie geschlossen";
        default: return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

// The step of a save that failed, as the message names it.
std::string Failing(zx::TReplacingFile::TStage stage) {
    switch (stage) {
        case zx::TReplacingFile::TStage::Create: return "lässt sich nicht anlegen: ";
        case zx::TReplacingFile::TStage::Replace: return "lässt sich nicht ersetzen: ";
        default: return "lässt sich nicht schreiben: ";
    }
}

std::string HandleFault(int fd) {
    return "lässt sich dem Block nicht übergeben: ihr Dateideskriptor " + std::to_string(fd) +
           " passt nicht in die 16 Bit, in denen der Block ihn erwartet.";
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }
    // Hands the descriptor over; the caller closes it.
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

// --- reading -----------------------------------------------------------------------------

EBlockSettingsFile Fault(const std::string& text) {
    return EBlockSettingsFile(text);
}
std::string AtLine(std::size_t number) {
    return "Zeile " + std::to_string(number);
}

// Lines end with CR LF, as the block's own lines do; a lone CR or LF belongs to the line.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view bytes) : FBytes(bytes) {}
    bool AtEnd() const { return FPos == FBytes.size(); }
    std::size_t Offset() const { return FPos; }
    std::size_t Number() const { return FNumber; }
    // The bytes up to the next CR LF or the end of the file.
    std::string_view Rest() const { return FBytes.substr(FPos, FBytes.find(LineEnd, FPos) - FPos); }
    // The next line without its CR LF; nothing when the file ends before its CR LF.
    std::optional<std::string_view> Next() {
        const std::size_t end = FBytes.find(LineEnd, FPos);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = FBytes.substr(FPos, end - FPos);
        FPos = end + LineEnd.size();
        ++FNumber;
        return line;
    }

private:
    std::string_view FBytes;
    std::size_t FPos = 0;
    std::size_t FNumber = 1;
};

// A line of the host's own. A file whose lines end with LF alone is told so, since its
// block lines would not end for the block either.
std::string_view HostLine(TLineCursor& lines) {
    const std::size_t number = lines.Number();
    if (lines.Rest().find('\n') != std::string_view::npos)
        throw Fault(AtLine(number) + " endet nur mit LF; die Zeilen einer Blockdatei enden mit CR LF.");
    const std::optional<std::string_view> line = lines.Next();
    if (!line) throw Fault("Die Datei endet in " + AtLine(number) + " vor dem Zeilenende CR LF.");
    return *line;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t", pos)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

std::optional<std::size_t> Digits(std::string_view word) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || word.front() < '0' || word.front() > '9' || error != std::errc() ||
        end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// The block count that the first line names.
std::size_t BlockCountOf(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    const std::optional<std::size_t> version = words.size() == 5 ? Digits(words[2]) : std::nullopt;
    const std::optional<std::size_t> count = words.size() == 5 ? Digits(words[4]) : std::nullopt;
    if (!version || !count || words[0] != FormatName || words[1] != "version" || words[3] != "blocks")
        throw Fault(AtLine(1) + " lautet " + Excerpt(line) + " statt " +
                    Quoted(FormatName + " version " + std::to_string(FormatVersion) + " blocks N") + ".");
    if (*version != FormatVersion)
        throw Fault(AtLine(1) + ": Version " + std::string(words[2]) + " ist unbekannt; Loopsmith-Host liest Version " +
                    std::to_string(FormatVersion) + ".");
    if (*count == 0) throw Fault(AtLine(1) + ": Die Blockanzahl muss mindestens 1 sein.");
    if (*count > MaxBlockSettingsBlocks)
        throw Fault(AtLine(1) + " nennt " + Blocks(*count) + "; eine Blockdatei hat höchstens " +
                    Blocks(MaxBlockSettingsBlocks) + ".");
    return *count;
}

// The whole file; the error number of a failed read, or 0.
int ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// --- writing -----------------------------------------------------------------------------

void WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Fault("lässt sich nicht schreiben: " + SystemReason(n < 0 ? errno : ENOSPC) + ".");
        written += static_cast<std::size_t>(n);
    }
}

off_t Position(int fd) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) throw Fault("lässt sich nicht schreiben: " + SystemReason(errno) + ".");
    return position;
}

// What the block wrote between two positions must be its thirteen complete lines.
void CheckBlockLines(int fd, off_t from, off_t to, std::size_t blockNumber) {
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    if (!bytes.empty() && ::pread(fd, bytes.data(), bytes.size(), from) != static_cast<ssize_t>(bytes.size()))
        throw Fault("lässt sich nicht zurücklesen: " + SystemReason(errno) + ".");
    TLineCursor lines(bytes);
    int count = 0;
    while (lines.Next()) ++count;
    const std::string block = "ist nicht gespeichert: Block " + std::to_string(blockNumber);
    if (!lines.AtEnd()) throw Fault(block + " hat seine letzte Zeile nicht mit CR LF abgeschlossen.");
    if (count != BlockSettingsLineCount)
        throw Fault(block + " hat " + std::to_string(count) + " statt " + std::to_string(BlockSettingsLineCount) +
                    " Zeilen geschrieben.");
}

void WriteBlockFile(int fd, const std::vector<TBlockInstance*>& blocks) {
    const std::optional<std::int32_t> handle = BlockFileHandle(fd);
    if (!handle) throw Fault(HandleFault(fd));
    WriteAll(fd, BlockSettingsHeader(blocks.size()) + LineEnd);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        WriteAll(fd, BlockSettingsHostLine(k + 1) + LineEnd);
        const off_t start = Position(fd);
        blocks[k]->WriteSettings(*handle);
        CheckBlockLines(fd, start, Position(fd), k + 1);
    }
}

} // namespace

std::string BlockSettingsHeader(std::size_t blockCount) {
    return FormatName + " version " + std::to_string(FormatVersion) + " blocks " + std::to_string(blockCount);
}

std::string BlockSettingsHostLine(std::size_t blockNumber) {
    return "block " + std::to_string(blockNumber);
}

std::optional<std::int32_t> BlockFileHandle(int fd) {
    if (fd < 0 || fd > 0xFFFF) return std::nullopt;
    return static_cast<std::int32_t>(fd);
}

std::vector<std::size_t> LocateBlockSettings(std::string_view bytes) {
    if (bytes.empty()) throw Fault("Die Datei ist leer.");
    TLineCursor lines(bytes);
    const std::size_t count = BlockCountOf(HostLine(lines));
    std::vector<std::size_t> sections;
    for (std::size_t k = 1; k <= count; ++k) {
        if (lines.AtEnd())
            throw Fault(k == 1 ? "Die Datei endet nach der ersten Zeile, die " + Blocks(count) + " nennt."
                               : "Die Datei endet nach Block " + std::to_string(k - 1) +
                                     ", die erste Zeile nennt aber " + Blocks(count) + ".");
        const std::size_t number = lines.Number();
        const std::string_view host = HostLine(lines);
        if (host != BlockSettingsHostLine(k))
            throw Fault(AtLine(number) + " lautet " + Excerpt(host) + " statt " + Quoted(BlockSettingsHostLine(k)) +
                        ".");
        sections.push_back(lines.Offset());
        for (int j = 0; j < BlockSettingsLineCount; ++j) {
            const std::size_t lineNumber = lines.Number();
            const std::optional<std::string_view> line = lines.Next();
            const std::string has = std::to_string(j) + " von " + std::to_string(BlockSettingsLineCount) + " Zeilen";
            if (!line) throw Fault("Die Datei endet in Block " + std::to_string(k) + " nach " + has + ".");
            if (*line == BlockSettingsHostLine(k + 1))
                throw Fault(AtLine(lineNumber) + ": Block " + std::to_string(k) + " hat nur " + has +
                            ", hier beginnt schon Block " + std::to_string(k + 1) + ".");
        }
    }
    if (!lines.AtEnd())
        throw Fault(AtLine(lines.Number()) + ": Nach Block " + std::to_string(count) +
                    " folgt weiterer Text, die erste Zeile nennt aber nur " + Blocks(count) + ".");
    return sections;
}

void SaveBlockSettings(const std::string& path, const std::vector<TBlockInstance*>& blocks) {
    const std::string subject = "Die Blockdatei " + Quoted(path) + " ";
    const std::string kept = " Eine bisherige Datei dieses Namens bleibt unverändert.";
    if (blocks.empty()) throw Fault("Kein Block angelegt: Es gibt keine Einstellungen zu speichern.");
    // A file the host could not load again is not written.
    if (blocks.size() > MaxBlockSettingsBlocks)
        throw Fault("Es sind " + Blocks(blocks.size()) + " angelegt; eine Blockdatei hat höchstens " +
                    Blocks(MaxBlockSettingsBlocks) + ". Eine bisherige Datei " + Quoted(path) + " bleibt unverändert.");
    zx::TReplacingFile file(path);
    const auto fileFault = [&] {
        return Fault(
            subject + Failing(file.FailedStage()) + SystemReason(file.Error()) + "." +
            (file.TargetDamaged() ? " Die bisherige Datei dieses Namens ist nur zum Teil überschrieben." : kept));
    };
    if (file.Failed()) throw fileFault();
    try {
        WriteBlockFile(file.Descriptor(), blocks);
    } catch (const EBlockSettingsFile& e) { throw Fault(subject + e.what() + kept); }
    if (!file.Commit()) throw fileFault();
}

TBlockSettingsFile::TBlockSettingsFile(const std::string& path) : FPath(path) {
    const std::string subject = "Die Blockdatei " + Quoted(path) + " ";
    TDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) throw Fault(subject + "gibt es nicht.");
        throw Fault(subject + "lässt sich nicht öffnen: " + SystemReason(errno) + ".");
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        throw Fault(subject + "lässt sich nicht öffnen: " + SystemReason(errno) + ".");
    if (S_ISDIR(status.st_mode)) throw Fault(Quoted(path) + " ist ein Verzeichnis, keine Blockdatei.");
    if (!S_ISREG(status.st_mode)) throw Fault(Quoted(path) + " ist keine gewöhnliche Datei, also keine Blockdatei.");
    const std::optional<std::int32_t> handle = BlockFileHandle(file.Get());
    if (!handle) throw Fault(subject + HandleFault(file.Get()));
    std::string bytes;
    if (const int error = ReadAll(file.Get(), bytes))
        throw Fault(subject + "lässt sich nicht lesen: " + SystemReason(error) + ".");
    try {
        FSections = LocateBlockSettings(bytes);
    } catch (const EBlockSettingsFile& e) { throw Fault(subject + "ist fehlerhaft: " + e.what()); }
    FHandle = *handle;
    FFd = file.Release();
}

TBlockSettingsFile::~TBlockSettingsFile() {
    ::close(FFd);
}

void TBlockSettingsFile::ApplyTo(std::size_t index, TBlockInstance& block) const {
    if (::lseek(FFd, static_cast<off_t>(FSections.at(index)), SEEK_SET) < 0)
        throw Fault("Die Blockdatei " + Quoted(FPath) + " lässt sich nicht lesen: " + SystemReason(errno) + ".");
    block.ReadSettings(FHandle);
}

} // namespace simhost
