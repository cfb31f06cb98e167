// The "loopsmith" command: its arguments in, the exit status out (0 success, 1 a file
// could not be read or analysed, or a result could not be written, 2 bad arguments),
// results on out and German messages on err.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace loopsmith::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitUnreadable = 1;
inline constexpr int ExitBadArguments = 2;

struct TCommandStreams {
    std::ostream& Out;
    std::ostream& Err;
    // A progress bar on Err for reading that takes longer than a moment; only for a terminal.
    bool ProgressBar = false;
};

// Writes text to the results' stream; false, with the reason on Err, when it cannot be
// written (a full disk, a closed pipe), so that no result is lost without a word.
bool Deliver(TCommandStreams streams, std::string_view text);

// Sets the process's allocator for the command: memory freed by one file of a batch stays
// with the process for the next instead of being handed back to the kernel page by page
// (which took a fifth of a batch's time on small logs). Called once by the program's main.
void KeepFreedMemoryForBatches();

// arguments without the program name.
int RunLoopsmith(const std::vector<std::string>& arguments, TCommandStreams streams);

} // namespace loopsmith::cli
