// The block's lines in the host's model file through ReadFromFile and WriteToFile with any
// bytes: the file stands behind the last line read (the thirteenth, or the one that stopped
// the reading, or at the end of a file that ends early), a message says why reading stopped,
// and afterwards the block writes thirteen well-formed lines that read back without a
// message and are written again byte for byte.
#include "fuzz/FuzzBlock.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>

using loopsmith::fuzz::FuzzBlock;

namespace {

constexpr std::size_t BlockLines = 13;

class TMemoryFile {
public:
    explicit TMemoryFile(std::string_view bytes) : FFd(::memfd_create("model", 0)) {
        FUZZ_CHECK(FFd >= 0, "memfd_create");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(FFd, bytes.data() + done, bytes.size() - done);
            FUZZ_CHECK(n > 0, "write");
            done += static_cast<std::size_t>(n);
        }
        ::lseek(FFd, 0, SEEK_SET);
    }
    ~TMemoryFile() { ::close(FFd); }
    int Fd() const { return FFd; }
    std::size_t Position() const { return static_cast<std::size_t>(::lseek(FFd, 0, SEEK_CUR)); }
    std::string Content() const {
        std::string bytes(static_cast<std::size_t>(::lseek(FFd, 0, SEEK_END)), '\0');
        FUZZ_CHECK(::pread(FFd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()), "pread");
        return bytes;
    }

private:
    int FFd;
};

std::size_t LineEnds(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t pos = 0; (pos = bytes.find("\r\n", pos)) != std::string_view::npos; pos += 2) ++count;
    return count;
}

// Thirteen lines of a signed decimal without leading zeros or plus sign, each in 32 bits;
// the window state, the page and the options within their values.
void CheckWritten(const std::string& bytes) {
    const std::string detail = "written \"" + bytes + "\"";
    FUZZ_CHECK(LineEnds(bytes) == BlockLines && bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n", detail);
    std::size_t start = 0;
    for (std::size_t line = 1; line <= BlockLines; ++line) {
        const std::size_t end = bytes.find("\r\n", start);
        std::string_view text = std::string_view(bytes).substr(start, end - start);
        start = end + 2;
        const bool negative = !text.empty() && text.front() == '-';
        if (negative) text.remove_prefix(1);
        FUZZ_CHECK(!text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos,
                   detail);
        FUZZ_CHECK(text == "0" || text.front() != '0', detail);
        FUZZ_CHECK(!(negative && text == "0"), detail);
        const long long value = std::stoll(std::string(text)) * (negative ? -1 : 1);
        FUZZ_CHECK(value >= INT32_MIN && value <= INT32_MAX, detail);
        if (line == 6) FUZZ_CHECK(value >= 0 && value <= 2, detail);
        if (line == 7) FUZZ_CHECK(value >= 0 && value <= 3, detail);
        if (line >= 8) FUZZ_CHECK(value == 0 || value == 1, detail);
    }
}

std::string Written(unsigned char* block) {
    const TMemoryFile out("");
    WriteToFile(out.Fd(), block);
    return out.Content();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& fuzz = FuzzBlock();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string detail = "input \"" + std::string(bytes) + "\"";

    fuzz.Boxes.Shown.clear();
    const TMemoryFile in(bytes);
    ReadFromFile(in.Fd(), fuzz.Block());
    const std::size_t position = in.Position();
    const std::size_t linesRead = LineEnds(bytes.substr(0, position));
    FUZZ_CHECK(position <= size && linesRead <= BlockLines, detail);
    FUZZ_CHECK(position == size || (position >= 2 && bytes.substr(position - 2, 2) == "\r\n"), detail);
    FUZZ_CHECK(fuzz.Boxes.Shown.size() <= 1, detail);
    if (fuzz.Boxes.Shown.empty()) {
        FUZZ_CHECK(linesRead == BlockLines && bytes.substr(position - 2, 2) == "\r\n", detail);
    } else {
        const std::string& message = fuzz.Boxes.Shown.front().Text;
        FUZZ_CHECK(!message.empty() && message.find('\0') == std::string::npos,
                   detail + " message \"" + message + "\"");
        if (linesRead < BlockLines && position == size && (size < 2 || bytes.substr(size - 2) != "\r\n"))
            FUZZ_CHECK(message == "Die Blockdaten in der Modelldatei sind unvollständig.",
                       detail + " message \"" + message + "\"");
    }

    const std::string written = Written(fuzz.Block());
    CheckWritten(written);

    fuzz.Boxes.Shown.clear();
    const TMemoryFile again(written);
    ReadFromFile(again.Fd(), fuzz.Block());
    FUZZ_CHECK(fuzz.Boxes.Shown.empty(), "re-read of " + written + " said " + fuzz.Boxes.Shown.front().Text);
    FUZZ_CHECK(again.Position() == written.size(), written);
    FUZZ_CHECK(Written(fuzz.Block()) == written, written);
    return 0;
}
