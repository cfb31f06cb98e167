// The host's model file as the block reads and writes it: a descriptor that the host opened
// and positioned, and that stands behind the block's last line when the block is done.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

// Bytes of the model file for the line reader. A regular file is read in chunks, and what
// was read ahead is given back by seeking when the reader goes, so the file stands exactly
// behind the last byte taken. Anything else (a pipe, a terminal) cannot give bytes back and
// is read one byte per call.
class TModelFileBytes {
public:
    explicit TModelFileBytes(int fd);
    ~TModelFileBytes();
    TModelFileBytes(const TModelFileBytes&) = delete;
    TModelFileBytes& operator=(const TModelFileBytes&) = delete;

    // The next byte, or nothing at the end of the file or on a read error.
    std::optional<char> Next();

private:
    bool Refill();

    int FFd;
    std::vector<char> FBuffer; // empty when the file cannot be read ahead
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
};

// Writes the block's lines, each with write calls of its own, and stops at the first line
// that cannot be written completely, so that nothing lands behind a broken line. SIGPIPE,
// which a pipe without a reader raises and which would end the host, is held back while it
// writes, and the failed write counts like any other.
void WriteModelFileLines(int fd, const std::vector<std::string>& lines);

} // namespace loopsmith
