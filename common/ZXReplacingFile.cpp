#include "common/ZXReplacingFile.h"

#include "common/ZXSigpipeHeldBack.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {
namespace {

// Writes all bytes; the errno value of a failure, or 0.
int WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

TReplacingFile::TReplacingFile(const std::filesystem::path& target) : FTarget(target) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        const std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error) FTarget = resolved;
    }
    struct stat existing {};
    if (::stat(FTarget.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            Fail(errno, TStage::Create);
        else
            CreateBeside(0666, false);
        return;
    }
    if (S_ISDIR(existing.st_mode)) {
        Fail(EISDIR, TStage::Replace);
        return;
    }
    FTargetIsRegular = S_ISREG(existing.st_mode);
    if (!FTargetIsRegular) {
        // A device or a pipe takes what is written to it; renaming a file over it would
        // put an ordinary file in its place.
        CreateInMemory();
        return;
    }
    FTargetExisted = true;
    // A file that the user may not change is neither replaced nor overwritten.
    if (::access(FTarget.c_str(), W_OK) != 0) {
        Fail(errno, TStage::Replace);
        return;
    }
    if (CreateBeside(existing.st_mode & 07777, true)) return;
    // A writable file in a folder that may not be written: the new content can only go
    // into the file itself.
    if (FError == EACCES || FError == EPERM) {
        FError = 0;
        FStage = TStage::None;
        CreateInMemory();
    }
}

TReplacingFile::~TReplacingFile() {
    Discard();
}

bool TReplacingFile::CreateBeside(mode_t mode, bool keepMode) {
    const std::filesystem::path folder = FTarget.parent_path();
    // A short hidden name, so that it fits wherever the target's name fits.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".~zx" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        FTemporary = folder / name;
        FContent = ::open(FTemporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FContent >= 0 || errno != EEXIST) break;
    }
    if (FContent < 0) {
        Fail(errno, TStage::Create);
        FTemporary.clear();
        return false;
    }
    // open() applied the umask; a replaced file keeps exactly the permissions it had.
    if (keepMode) ::fchmod(FContent, mode);
    return true;
}

void TReplacingFile::CreateInMemory() {
    FInPlace = true;
    FContent = ::memfd_create("zx-content", MFD_CLOEXEC);
    if (FContent < 0) Fail(errno, TStage::Create);
}

void TReplacingFile::Write(std::string_view bytes) {
    if (Failed()) return;
    if (const int error = WriteAll(FContent, bytes.data(), bytes.size())) Fail(error);
}

void TReplacingFile::Fail(int error, TStage stage) {
    if (FError != 0) return;
    FError = error;
    FStage = stage;
}

bool TReplacingFile::Commit() {
    if (!Failed() && FInPlace) CopyIntoTarget();
    if (!Failed() && !FInPlace) {
        // Some file systems report a full disk only when the data reach it.
        if (::fsync(FContent) != 0) Fail(errno);
        if (::close(FContent) != 0) Fail(errno);
        FContent = -1;
        if (!Failed() && ::rename(FTemporary.c_str(), FTarget.c_str()) != 0) Fail(errno, TStage::Replace);
        if (!Failed()) FTemporary.clear();
    }
    Discard();
    return !Failed();
}

bool TReplacingFile::CopyIntoTarget() {
    // Without O_NONBLOCK a pipe that nobody reads would hold the call for ever; opening it
    // fails instead (ENXIO).
    const int target = ::open(FTarget.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (FTargetIsRegular ? O_TRUNC : 0));
    if (target < 0) {
        Fail(errno, TStage::Replace);
        return false;
    }
    FTargetDamaged = true;
    ::fcntl(target, F_SETFL, ::fcntl(target, F_GETFL) & ~O_NONBLOCK);
    {
        const TSigpipeHeldBack pipeSignal;
        char buffer[64 * 1024];
        off_t offset = 0;
        while (!Failed()) {
            const ssize_t got = ::pread(FContent, buffer, sizeof buffer, offset);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail(errno);
            if (got <= 0) break;
            offset += got;
            if (const int error = WriteAll(target, buffer, static_cast<std::size_t>(got))) Fail(error);
        }
    }
    if (!Failed() && FTargetIsRegular && ::fsync(target) != 0) Fail(errno);
    if (::close(target) != 0) Fail(errno);
    if (!Failed()) FTargetDamaged = false;
    return !Failed();
}

void TReplacingFile::Discard() {
    if (FContent >= 0) ::close(FContent);
    FContent = -1;
    if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
    FTemporary.clear();
}

} // namespace zx
