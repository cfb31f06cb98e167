// The host's block files with any bytes: either each block's section starts behind its own
// numbered host line and holds exactly the block's thirteen lines, as many sections as the
// first line names and nothing after them, or a German message says what is wrong.
#include "fuzz/FuzzCheck.h"
#include "simhost/BlockSettingsFile.h"

#include <algorithm>
#include <charconv>

using loopsmith::fuzz::IsValidUtf8;

namespace {

std::size_t CountLines(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t pos = 0; (pos = bytes.find("\r\n", pos)) != std::string_view::npos; pos += 2) ++count;
    return count;
}

std::size_t NamedBlockCount(std::string_view bytes) {
    const std::string_view first = bytes.substr(0, bytes.find("\r\n"));
    const std::size_t last = first.find_last_of(" \t");
    std::size_t count = 0;
    std::from_chars(first.data() + last + 1, first.data() + first.size(), count);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::size_t> sections;
    try {
        sections = simhost::LocateBlockSettings(bytes);
    } catch (const simhost::EBlockSettingsFile& fault) {
        const std::string_view message = fault.what();
        FUZZ_CHECK(!message.empty(), "empty message");
        if (IsValidUtf8(bytes)) FUZZ_CHECK(IsValidUtf8(message), std::string(message));
        return 0;
    }
    const std::string detail = "file \"" + std::string(bytes) + "\"";
    FUZZ_CHECK(!sections.empty() && sections.size() == NamedBlockCount(bytes), detail);
    FUZZ_CHECK(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n", detail);
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const std::size_t begin = sections[k];
        const std::string hostLine = simhost::BlockSettingsHostLine(k + 1) + "\r\n";
        FUZZ_CHECK(begin >= hostLine.size() && bytes.substr(begin - hostLine.size(), hostLine.size()) == hostLine,
                   detail);
        const std::size_t end =
            k + 1 < sections.size() ? sections[k + 1] - simhost::BlockSettingsHostLine(k + 2).size() - 2 : bytes.size();
        FUZZ_CHECK(end > begin, detail);
        FUZZ_CHECK(CountLines(bytes.substr(begin, end - begin)) ==
                       static_cast<std::size_t>(simhost::BlockSettingsLineCount),
                   detail);
    }
    return 0;
}
