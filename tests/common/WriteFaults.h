// Fault injection for everything that writes a file: a full disk, no permission, a read-only
// file system, a directory, a device or a pipe without a reader at the path. Each writer runs
// in a child process of its own, so that a file size limit, another user or a private mount
// stays with that one attempt; the parent then checks what the writer left behind.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zx::test {

enum class TWriteFault { FullDisk, NoPermission, ReadOnlyFileSystem, DirectoryAtPath, DeviceAtPath, PipeWithoutReader };

inline const char* FaultName(TWriteFault fault) {
    switch (fault) {
        case TWriteFault::FullDisk: return "full disk";
        case TWriteFault::NoPermission: return "no permission";
        case TWriteFault::ReadOnlyFileSystem: return "read-only file system";
        case TWriteFault::DirectoryAtPath: return "directory at the path";
        case TWriteFault::DeviceAtPath: return "device at the path";
        case TWriteFault::PipeWithoutReader: return "pipe without a reader";
    }
    return "?";
}

inline constexpr TWriteFault AllWriteFaults[] = {TWriteFault::FullDisk,           TWriteFault::NoPermission,
                                                 TWriteFault::ReadOnlyFileSystem, TWriteFault::DirectoryAtPath,
                                                 TWriteFault::DeviceAtPath,       TWriteFault::PipeWithoutReader};

// What a writer reports: whether it claims success, and the text the user is shown.
struct TWriteReport {
    bool Written = false;
    std::string Message;
};

// What stands in a folder, by name: the kind of each entry and the bytes of regular files.
inline std::map<std::string, std::string> FolderState(const std::filesystem::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto status = std::filesystem::symlink_status(entry.path());
        std::string what = "kind " + std::to_string(static_cast<int>(status.type()));
        if (status.type() == std::filesystem::file_type::regular) {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            what += ": " + bytes.str();
        }
        state[entry.path().filename().string()] = what;
    }
    return state;
}

// Texts of the C library's English error messages, which a user of the German window must
// never see in place of a reason.
inline bool IsGermanReason(const std::string& message) {
    if (message.empty()) return false;
    for (const char* english : {"No such file", "Permission denied", "Read-only file system", "No space left",
                                "Is a directory", "Broken pipe", "File too large", "No such device"})
        if (message.find(english) != std::string::npos) return false;
    return true;
}

// The folder holds "existing" (a regular file with old content) for the faults that keep a
// file at the path; the fault is set up around target = folder / name, then write runs in a
// child process. Gives the writer's report, or nothing when this machine cannot set up the
// fault (a read-only mount needs a mount namespace).
class TWriteFaultRun {
public:
    static constexpr int CannotSetUp = 77;
    static constexpr const char* OldContent = "alter Inhalt\r\n";

    TWriteFaultRun(TWriteFault fault, std::filesystem::path folder, std::string name)
        : FFault(fault), FFolder(std::move(folder)), FTarget(FFolder / name) {
        // Another user must be able to reach the folder.
        std::filesystem::permissions(FFolder, std::filesystem::perms(0755));
        switch (fault) {
            case TWriteFault::FullDisk:
            case TWriteFault::NoPermission:
            case TWriteFault::ReadOnlyFileSystem: std::ofstream(FTarget, std::ios::binary) << OldContent; break;
            case TWriteFault::DirectoryAtPath: std::filesystem::create_directory(FTarget); break;
            case TWriteFault::DeviceAtPath:
                // A device node of our own where the superuser may make one, else a link to one.
                if (::mknod(FTarget.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                    std::filesystem::create_symlink("/dev/full", FTarget);
                break;
            case TWriteFault::PipeWithoutReader: ::mkfifo(FTarget.c_str(), 0644); break;
        }
        if (fault == TWriteFault::NoPermission) {
            std::filesystem::permissions(FTarget, std::filesystem::perms(0444));
            std::filesystem::permissions(FFolder, std::filesystem::perms(0555));
        }
        FBefore = FolderState(FFolder);
    }
    ~TWriteFaultRun() { std::filesystem::permissions(FFolder, std::filesystem::perms(0755)); }

    const std::filesystem::path& Target() const { return FTarget; }
    const std::map<std::string, std::string>& Before() const { return FBefore; }

    std::optional<TWriteReport> Run(const std::function<TWriteReport()>& write) const {
        int channel[2];
        if (::pipe(channel) != 0) return TWriteReport{true, "pipe"};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            if (!SetUpInChild()) ::_exit(CannotSetUp);
            const TWriteReport report = write();
            const std::string bytes = std::string(report.Written ? "1" : "0") + report.Message;
            (void)!::write(channel[1], bytes.data(), bytes.size());
            ::_exit(0);
        }
        ::close(channel[1]);
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == CannotSetUp) return std::nullopt;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty())
            return TWriteReport{true, "the writer's process ended abnormally, status " + std::to_string(status)};
        return TWriteReport{bytes[0] == '1', bytes.substr(1)};
    }

private:
    bool SetUpInChild() const {
        switch (FFault) {
            case TWriteFault::FullDisk: {
                // Every write beyond a few bytes fails, as on a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{16, 16};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            }
            case TWriteFault::NoPermission:
                // The superuser may write everywhere: the attempt runs as nobody.
                return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
            case TWriteFault::ReadOnlyFileSystem: {
                if (::unshare(CLONE_NEWNS) != 0) return false;
                const char* folder = FFolder.c_str();
                return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            }
            default: return true;
        }
    }

    TWriteFault FFault;
    std::filesystem::path FFolder;
    std::filesystem::path FTarget;
    std::map<std::string, std::string> FBefore;
};

// The checks every writer must pass under every fault: it says it failed, with a German
// reason, and the folder holds exactly what it held before (no partial or temporary file,
// the old file, the directory, the device or the pipe as they were).
inline void ExpectCleanFailure(TWriteFault fault, const std::filesystem::path& folder, const TWriteFaultRun& run,
                               const std::function<TWriteReport()>& write) {
    SCOPED_TRACE(FaultName(fault));
    const std::optional<TWriteReport> report = run.Run(write);
    if (!report) {
        std::cout << "[ SKIPPED  ] " << FaultName(fault) << ": this machine gives no private mount\n";
        return;
    }
    EXPECT_FALSE(report->Written) << report->Message;
    EXPECT_TRUE(IsGermanReason(report->Message)) << report->Message;
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    EXPECT_EQ(FolderState(folder), run.Before());
}

} // namespace zx::test
