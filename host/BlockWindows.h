// The windows of the blocks that exist, by the 32-bit handle that stands in a block
// record's window slot (a 64-bit address does not fit into the slot's four bytes).
#pragma once

#include <cstdint>
#include <map>

namespace loopsmith {

class TForm1;

class TBlockWindows {
public:
    // Registers a window and gives its handle: nonzero, never given out twice.
    std::uint32_t Add(TForm1* window);
    // The window of a handle, or nullptr for a handle that is unknown or was removed.
    TForm1* Find(std::uint32_t handle) const;
    // Removes the handle and gives its window (nullptr when unknown).
    TForm1* Remove(std::uint32_t handle);
    std::size_t Count() const { return FWindows.size(); }

private:
    std::map<std::uint32_t, TForm1*> FWindows;
    std::uint32_t FLastHandle = 0;
    // A simulation step looks up the same block over and over; the last hit is kept.
    mutable std::uint32_t FCachedHandle = 0;
    mutable TForm1* FCachedWindow = nullptr;
};

// The process's one table.
TBlockWindows& BlockWindows();

// The window slot and host window fields of a block record, read and written byte by byte
// because both offsets are unaligned.
std::uint32_t ReadWindowSlot(const unsigned char* block);
void WriteWindowSlot(unsigned char* block, std::uint32_t handle);
std::uint32_t ReadHostWindow(const unsigned char* block);

// The window of a block record, or nullptr when the record is null or its slot holds no
// live window.
TForm1* WindowOf(const unsigned char* block);

} // namespace loopsmith
