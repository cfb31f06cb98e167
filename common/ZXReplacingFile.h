// Writing a file's new content so that a failure loses nothing: a regular file in a folder
// that may be written is replaced only once the new content is complete; anything else
// (a file in a read-only folder, a device, a pipe) is written in place and never replaced.
#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace zx {

class TReplacingFile {
public:
    // What failed first.
    enum class TStage { None, Create, Write, Replace };

    // Prepares the content for target; a symbolic link keeps pointing to the file it names.
    explicit TReplacingFile(const std::filesystem::path& target);
    // Discards whatever was not committed.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Where the content goes until it is committed: a file that can be positioned and read
    // back; -1 after a failure.
    int Descriptor() const { return Failed() ? -1 : FContent; }
    void Write(std::string_view bytes);
    // A failure of the caller's own while producing the content (an errno value).
    void Fail(int error, TStage stage = TStage::Write);

    // Puts the content in the target's place: by renaming the finished file over it, or by
    // copying the content into the target. False on failure.
    bool Commit();

    bool Failed() const { return FError != 0; }
    int Error() const { return FError; }
    TStage FailedStage() const { return FStage; }
    // A regular file stood at the target before.
    bool TargetExisted() const { return FTargetExisted; }
    // Writing in place failed after it had begun: the target holds part of the content.
    bool TargetDamaged() const { return FTargetDamaged; }

private:
    bool CreateBeside(mode_t mode, bool keepMode);
    void CreateInMemory();
    bool CopyIntoTarget();
    void Discard();

    std::filesystem::path FTarget;
    std::filesystem::path FTemporary; // empty when the content is held in memory
    int FContent = -1;
    bool FInPlace = false;
    bool FTargetIsRegular = false;
    bool FTargetExisted = false;
    bool FTargetDamaged = false;
    int FError = 0;
    TStage FStage = TStage::None;
};

} // namespace zx
