// loopsmith: analyses recorded step responses from the command line with the block's chain.
#include "cli/LoopsmithCommand.h"

#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// A standard descriptor that the caller closed would be handed to the next file opened, and
// the results or messages would land in a record or a picture; /dev/null takes its place.
// True when it was open.
bool KeepStandardDescriptor(int descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) return true;
    const int placeholder = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (placeholder != descriptor && placeholder >= 0) {
        dup2(placeholder, descriptor);
        close(placeholder);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    bool open[3];
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor)
        open[descriptor] = KeepStandardDescriptor(descriptor);
    if (!open[STDOUT_FILENO]) {
        std::cerr << "loopsmith: Die Standardausgabe ist geschlossen; die Ergebnisse hätten kein Ziel.\n";
        return loopsmith::cli::ExitUnreadable;
    }
    std::ios::sync_with_stdio(false);
    loopsmith::cli::KeepFreedMemoryForBatches();
    return loopsmith::cli::RunLoopsmith(arguments, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
