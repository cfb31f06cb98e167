// Block files as the tests write them by hand: the host's lines and the blocks' lines,
// each ending with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using TBlockLines = std::vector<std::string>;

inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The first line names `count` blocks; the blocks follow, numbered from 1.
inline std::string BlockFileText(std::size_t count, const std::vector<TBlockLines>& blocks) {
    std::string bytes = CrLfLines({"loopsmith-host-blocks version 1 blocks " + std::to_string(count)});
    for (std::size_t k = 0; k < blocks.size(); ++k)
        bytes += CrLfLines({"block " + std::to_string(k + 1)}) + CrLfLines(blocks[k]);
    return bytes;
}
