#include "io/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loopsmith {
namespace {

constexpr std::size_t ChunkBytes = 1024 * 1024;

std::string ReadFailureReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "Die Datei existiert nicht.";
        case EACCES:
        case EPERM: return "Zugriff verweigert.";
        case EISDIR: return "Unter diesem Namen gibt es einen Ordner.";
        case ENAMETOOLONG: return "Der Name ist zu lang.";
        case EIO: return "Der Datenträger meldet einen Lesefehler.";
        default: return "Ein-/Ausgabefehler " + std::to_string(error) + ".";
    }
}

std::string CannotRead(const std::string& name, int error) {
    return "\"" + name + "\" lässt sich nicht lesen: " + ReadFailureReason(error);
}

} // namespace

TLineReader::TLineReader(TReadBytes read, std::uint64_t totalBytes, const TReadProgress& progress)
    // A file of known size needs no buffer larger than itself; the buffer grows as lines need.
    : FRead(std::move(read)), FTotalBytes(totalBytes), FProgress(progress),
      FBufferSize(totalBytes == 0 ? ChunkBytes
                                  : static_cast<std::size_t>(std::min<std::uint64_t>(ChunkBytes, totalBytes + 1))),
      // Not cleared: only what is read into it is looked at, and the pages of a buffer
      // larger than the bytes read are never touched.
      FBuffer(std::make_unique_for_overwrite<char[]>(FBufferSize)) {}

bool TLineReader::Fill(std::size_t most) {
    if (FAtEnd) return false;
    if (FBegin != 0) {
        std::memmove(FBuffer.get(), FBuffer.get() + FBegin, FEnd - FBegin);
        FEnd -= FBegin;
        FBegin = 0;
    }
    if (FEnd == FBufferSize) {
        if (FBufferSize >= MaxLineBytes) {
            FError = ReadErrorAt(FLine + 1, 0, TooLongLine());
            FAtEnd = true;
            return false;
        }
        const std::size_t size = std::min(FBufferSize * 2, MaxLineBytes);
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(size);
        std::memcpy(larger.get(), FBuffer.get(), FEnd);
        FBuffer = std::move(larger);
        FBufferSize = size;
    }
    const long count = FRead(FBuffer.get() + FEnd, std::min(FBufferSize - FEnd, most));
    if (count < 0) {
        FError = ReadErrorAt(0, 0, "Die Datei lässt sich nicht weiterlesen: " + ReadFailureReason(errno));
        FAtEnd = true;
        return false;
    }
    if (count == 0) {
        FAtEnd = true;
        return false;
    }
    FEnd += static_cast<std::size_t>(count);
    FBytesRead += static_cast<std::uint64_t>(count);
    if (FProgress) FProgress(FBytesRead, FTotalBytes);
    return true;
}

std::string TLineReader::TooLongLine() const {
    const std::uint64_t lineStart = FBytesRead - (FEnd - FBegin);
    std::string text = "Die Zeile ist länger als " + std::to_string(MaxLineBytes / (1024 * 1024)) + " MiB";
    // A crash while a file is written leaves its tail full of zero bytes.
    const void* const zero = std::memchr(FBuffer.get() + FBegin, '\0', FEnd - FBegin);
    const std::string zeros =
        zero == nullptr ? std::string()
                        : "; ab Byte " +
                              std::to_string(lineStart + static_cast<std::uint64_t>(static_cast<const char*>(zero) -
                                                                                    (FBuffer.get() + FBegin))) +
                              " stehen Nullbytes, wie sie ein beim Schreiben abgebrochenes Programm hinterlässt";
    if (FLine == 0) return text + zeros + "; die Datei enthält keine Messwerte in Zeilen.";
    return text + "; ab ihrem Beginn bei Byte " + std::to_string(lineStart) +
           " enthält die Datei keine Messwerte in Zeilen mehr" + zeros + ". Die " + std::to_string(FLine) +
           (FLine == 1 ? " Zeile davor ist" : " Zeilen davor sind") + " lesbar, wenn der Rest abgeschnitten wird.";
}

std::string_view TLineReader::Start(std::size_t bytes) {
    // Only as much as the start needs is read, since a large file may be read on in shares
    // by other readers.
    while (FEnd - FBegin < bytes && Fill(bytes - (FEnd - FBegin))) {}
    std::string_view start(FBuffer.get() + FBegin, std::min(FEnd - FBegin, bytes));
    if (!FAtEnd || start.size() < FEnd - FBegin) {
        const std::size_t lastEnd = start.rfind('\n');
        start = start.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    }
    return start;
}

bool TLineReader::Next(std::string_view& line, std::uint64_t& number) {
    for (;;) {
        const void* found = std::memchr(FBuffer.get() + FBegin + FScanned, '\n', FEnd - FBegin - FScanned);
        std::size_t end;
        std::size_t next;
        if (found != nullptr) {
            end = static_cast<std::size_t>(static_cast<const char*>(found) - FBuffer.get());
            next = end + 1;
        } else if (FScanned = FEnd - FBegin; Fill()) {
            continue;
        } else if (!FError.Text.empty() || FBegin == FEnd) {
            return false;
        } else {
            end = FEnd; // the last line without a line end
            next = FEnd;
        }
        FLineStart = FBytesRead - FEnd + FBegin;
        line = std::string_view(FBuffer.get() + FBegin, end - FBegin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FBegin = next;
        FScanned = 0;
        number = ++FLine;
        return true;
    }
}

bool TLineReader::SkipLineRest(std::uint64_t limit) {
    for (;;) {
        if (const void* found = std::memchr(FBuffer.get() + FBegin, '\n', FEnd - FBegin)) {
            FBegin = static_cast<std::size_t>(static_cast<const char*>(found) - FBuffer.get()) + 1;
            FScanned = 0;
            return true;
        }
        FBegin = FEnd;
        if (FBytesRead >= limit || !Fill()) return false;
    }
}

TInputFile::TInputFile(const std::filesystem::path& path) : FName(path.string()) {
    FDescriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (FDescriptor < 0) {
        FErrorText = CannotRead(FName, errno);
        return;
    }
    struct stat status {};
    if (::fstat(FDescriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        FErrorText = CannotRead(FName, S_ISDIR(status.st_mode) ? EISDIR : errno);
        ::close(FDescriptor);
        FDescriptor = -1;
        return;
    }
    if (S_ISREG(status.st_mode)) {
        FRegular = true;
        FSize = static_cast<std::uint64_t>(status.st_size);
        FModifiedSeconds = status.st_mtim.tv_sec;
        FModifiedNanoseconds = status.st_mtim.tv_nsec;
    }
}

std::string TInputFile::ChangeSinceOpened() const {
    if (!FRegular) return {};
    struct stat status {};
    if (::fstat(FDescriptor, &status) != 0) return CannotRead(FName, errno);
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size == FSize && status.st_mtim.tv_sec == FModifiedSeconds && status.st_mtim.tv_nsec == FModifiedNanoseconds)
        return {};
    const std::string how = size == FSize ? "neu geschrieben bei gleicher Größe"
                                          : std::string(size < FSize ? "gekürzt" : "verlängert") + " von " +
                                                std::to_string(FSize) + " auf " + std::to_string(size) + " Bytes";
    return "\"" + FName + "\" wurde während des Lesens verändert (" + how +
           "); das Gelesene gilt nicht. Bitte erneut laden, sobald die Datei nicht mehr geschrieben wird.";
}

TInputFile::~TInputFile() {
    if (FDescriptor >= 0) ::close(FDescriptor);
}

TLineReader::TReadBytes TInputFile::Reader() {
    return [fd = FDescriptor](char* into, std::size_t room) -> long {
        for (;;) {
            const ssize_t count = ::read(fd, into, room);
            if (count >= 0 || errno != EINTR) return static_cast<long>(count);
        }
    };
}

TLineReader::TReadBytes TextReader(std::string_view text) {
    return [text](char* into, std::size_t room) mutable -> long {
        const std::size_t count = std::min(room, text.size());
        std::memcpy(into, text.data(), count);
        text.remove_prefix(count);
        return static_cast<long>(count);
    };
}

} // namespace loopsmith
