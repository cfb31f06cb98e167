#include "host/BlockWindows.h"

#include "host/Loopsmith.h"

#include <cstring>

namespace loopsmith {

std::uint32_t TBlockWindows::Add(TForm1* window) {
    do {
        ++FLastHandle;
    } while (FLastHandle == 0 || FWindows.count(FLastHandle) != 0);
    FWindows.emplace(FLastHandle, window);
    return FLastHandle;
}

TForm1* TBlockWindows::Find(std::uint32_t handle) const {
    if (handle != 0 && handle == FCachedHandle) return FCachedWindow;
    auto it = FWindows.find(handle);
    if (it == FWindows.end()) return nullptr;
    FCachedHandle = it->first;
    FCachedWindow = it->second;
    return it->second;
}

TForm1* TBlockWindows::Remove(std::uint32_t handle) {
    auto it = FWindows.find(handle);
    if (it == FWindows.end()) return nullptr;
    TForm1* window = it->second;
    FWindows.erase(it);
    if (handle == FCachedHandle) {
        FCachedHandle = 0;
        FCachedWindow = nullptr;
    }
    return window;
}

TBlockWindows& BlockWindows() {
    static TBlockWindows windows;
    return windows;
}

namespace {
std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
} // namespace

std::uint32_t ReadWindowSlot(const unsigned char* block) {
    return ReadLittleEndian32(block + BlockRecordWindowSlot);
}

void WriteWindowSlot(unsigned char* block, std::uint32_t handle) {
    for (int i = 0; i < 4; ++i)
        block[BlockRecordWindowSlot + static_cast<std::size_t>(i)] = static_cast<unsigned char>(handle >> (8 * i));
}

std::uint32_t ReadHostWindow(const unsigned char* block) {
    return ReadLittleEndian32(block + BlockRecordHostWindow);
}

TForm1* WindowOf(const unsigned char* block) {
    if (!block) return nullptr;
    return BlockWindows().Find(ReadWindowSlot(block));
}

} // namespace loopsmith
