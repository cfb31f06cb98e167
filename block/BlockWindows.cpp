#include "block/BlockWindows.h"

#include <cstring>

namespace loopsmith {

std::uint32_t TBlockWindows::Add(TForm1* window) {
    do { ++FLastHandle; } while (FLastHandle == 0 || FWindows.count(FLastHandle) != 0);
    FWindows.emplace(FLastHandle, window);
    return FLastHandle;
}

TForm1* TBlockWindows::FindAndRemember(std::uint32_t handle) const {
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

TBlockWindows BlockWindows;

void WriteWindowSlot(unsigned char* block, std::uint32_t handle) {
    for (int i = 0; i < 4; ++i)
        block[BlockRecordWindowSlot + static_cast<std::size_t>(i)] = static_cast<unsigned char>(handle >> (8 * i));
}

} // namespace loopsmith
