// The lines of a byte stream read in chunks, so that a file of any length is read with a
// buffer of the longest line's size and never held as a whole.
#pragma once

#include "io/MeasuredData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace loopsmith {

// A line longer than this ends the reading with an error: such a file holds no measured data.
inline constexpr std::size_t MaxLineBytes = 16 * 1024 * 1024;

class TLineReader {
public:
    // Reads up to room bytes into into: the count, 0 at the end, −1 with errno set.
    using TReadBytes = std::function<long(char* into, std::size_t room)>;

    TLineReader(TReadBytes read, std::uint64_t totalBytes, const TReadProgress& progress);

    // The complete lines among the first bytes of the stream (all of it when it is shorter),
    // without consuming them: Next still starts at the first line.
    std::string_view Start(std::size_t bytes);
    // The next line without its line end (LF or CR LF) and its 1-based number; false at the
    // end of the stream or when reading failed (Error()).
    bool Next(std::string_view& line, std::uint64_t& number);
    // Passes over the rest of the line the stream starts in (another reader's line) without
    // keeping it, so that its length costs no memory; it is no line of this reader. False
    // when it runs on to the stream's byte limit or its end, or reading failed.
    bool SkipLineRest(std::uint64_t limit);

    // The bytes read but not yet given as lines, for a caller that reads many lines at a
    // time straight from the buffer; Skip then takes the first bytes of them, which hold
    // lines complete lines, as given. Both stay valid until the next Next or Start.
    std::string_view Unread() const { return {FBuffer.get() + FBegin, FEnd - FBegin}; }
    void Skip(std::size_t bytes, std::uint64_t lines) {
        FBegin += bytes;
        FLine += lines;
        FScanned = 0;
    }
    // Where Unread starts, counted in bytes from the stream's start.
    std::uint64_t UnreadStart() const { return FBytesRead - (FEnd - FBegin); }
    // The number of the last line given.
    std::uint64_t LinesGiven() const { return FLine; }

    const TReadError& Error() const { return FError; }
    std::uint64_t BytesRead() const { return FBytesRead; }
    // Where the line that Next gave last starts, counted in bytes from the stream's start.
    std::uint64_t LineStart() const { return FLineStart; }

private:
    // Reads more into the buffer, at most most bytes, moving the unread rest to its front;
    // false at the end.
    bool Fill(std::size_t most = std::numeric_limits<std::size_t>::max());
    // The German message for a line that does not fit the buffer.
    std::string TooLongLine() const;

    TReadBytes FRead;
    std::uint64_t FTotalBytes;
    TReadProgress FProgress;
    std::size_t FBufferSize;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FBegin = 0;
    std::size_t FEnd = 0;
    // The bytes after FBegin known to hold no line end, so that a long line read on in many
    // pieces is searched once, not once for each piece.
    std::size_t FScanned = 0;
    bool FAtEnd = false;
    std::uint64_t FLine = 0;
    std::uint64_t FBytesRead = 0;
    std::uint64_t FLineStart = 0;
    TReadError FError;
};

// An open file for reading, closed by the destructor; ErrorText says in German why it
// could not be opened.
class TInputFile {
public:
    explicit TInputFile(const std::filesystem::path& path);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    bool IsOpen() const { return FDescriptor >= 0; }
    const std::string& ErrorText() const { return FErrorText; }
    // The size of a regular file, 0 for a pipe or device.
    std::uint64_t Size() const { return FSize; }
    int Descriptor() const { return FDescriptor; }
    TLineReader::TReadBytes Reader();
    // Why what was read may not be the file: its size or modification time changed since it
    // was opened (a logger still writing, a copy being replaced). Empty when it stayed.
    std::string ChangeSinceOpened() const;

private:
    int FDescriptor = -1;
    std::uint64_t FSize = 0;
    bool FRegular = false;
    std::int64_t FModifiedSeconds = 0;
    long FModifiedNanoseconds = 0;
    std::string FErrorText;
    std::string FName;
};

// Reads text that is already in memory through the same line reader.
TLineReader::TReadBytes TextReader(std::string_view text);

} // namespace loopsmith
