// The windows of the blocks that exist, by the 32-bit handle that stands in a block
// record's window slot (a 64-bit address does not fit into the slot's four bytes).
#pragma once

#include <cstdint>
#include <map>

#include "block/Loopsmith.h"

namespace loopsmith {

class TForm1;

class TBlockWindows {
public:
    // Registers a window and gives its handle: nonzero, never given out twice.
    std::uint32_t Add(TForm1* window);
    // The window of a handle, or nullptr for a handle that is unknown or was removed.
    // Inline: every simulation step asks for the same block's window.
    TForm1* Find(std::uint32_t handle) const {
        if (handle != 0 && handle == FCachedHandle) return FCachedWindow;
        return FindAndRemember(handle);
    }
    // Removes the handle and gives its window (nullptr when unknown).
    TForm1* Remove(std::uint32_t handle);

private:
    TForm1* FindAndRemember(std::uint32_t handle) const;

    std::map<std::uint32_t, TForm1*> FWindows;
    std::uint32_t FLastHandle = 0;
    // A simulation step looks up the same block over and over; the last hit is kept.
    mutable std::uint32_t FCachedHandle = 0;
    mutable TForm1* FCachedWindow = nullptr;
};

// The process's one table.
extern TBlockWindows BlockWindows;

// The window slot and host window fields of a block record, read and written byte by byte
// because both offsets are unaligned.
inline std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
inline std::uint32_t ReadWindowSlot(const unsigned char* block) {
    return ReadLittleEndian32(block + BlockRecordWindowSlot);
}
inline std::uint32_t ReadHostWindow(const unsigned char* block) {
    return ReadLittleEndian32(block + BlockRecordHostWindow);
}
void WriteWindowSlot(unsigned char* block, std::uint32_t handle);

// The window of a block record, or nullptr when the record is null or its slot holds no
// live window.
inline TForm1* WindowOf(const unsigned char* block) {
    return block ? BlockWindows.Find(ReadWindowSlot(block)) : nullptr;
}

} // namespace loopsmith
