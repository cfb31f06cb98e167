#include "block/ModelFileDescriptor.h"

#include "common/ZXSigpipeHeldBack.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace loopsmith {
namespace {

// A 20 MB line in one-byte reads took twenty seconds; in chunks of this size it takes a
// few milliseconds.
constexpr std::size_t ReadAheadSize = 64 * 1024;

bool CanGiveBytesBack(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0;
}

ssize_t ReadRetrying(int fd, char* into, std::size_t size) {
    ssize_t n;
    do { n = ::read(fd, into, size); } while (n < 0 && errno == EINTR);
    return n;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

TModelFileBytes::TModelFileBytes(int fd) : FFd(fd) {
    if (CanGiveBytesBack(fd)) FBuffer.resize(ReadAheadSize);
}

TModelFileBytes::~TModelFileBytes() {
    if (FEnd > FPos) ::lseek(FFd, -static_cast<off_t>(FEnd - FPos), SEEK_CUR);
}

std::optional<char> TModelFileBytes::Next() {
    if (FBuffer.empty()) {
        char byte = 0;
        return ReadRetrying(FFd, &byte, 1) == 1 ? std::optional<char>(byte) : std::nullopt;
    }
    if (FPos == FEnd && !Refill()) return std::nullopt;
    return FBuffer[FPos++];
}

bool TModelFileBytes::Refill() {
    const ssize_t n = ReadRetrying(FFd, FBuffer.data(), FBuffer.size());
    FPos = 0;
    FEnd = n > 0 ? static_cast<std::size_t>(n) : 0;
    return FEnd > 0;
}

void WriteModelFileLines(int fd, const std::vector<std::string>& lines) {
    const zx::TSigpipeHeldBack heldBack;
    for (const std::string& line : lines)
        if (!WriteAll(fd, line)) return;
}

} // namespace loopsmith
