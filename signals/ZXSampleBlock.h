// The memory of a sample list: one contiguous block that grows in place where it can.
// Large blocks are mapped pages that grow by mremap, so that growing a recording of
// millions of samples neither copies it nor touches its pages a second time, and they take
// the system's 2 MiB pages where it has them; small ones come from malloc.
#pragma once

#include <cstddef>

namespace zx {

class TSampleBlock {
public:
    TSampleBlock() = default;
    TSampleBlock(const TSampleBlock&) = delete;
    TSampleBlock& operator=(const TSampleBlock&) = delete;
    ~TSampleBlock() { Resize(0, 0); }

    void* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

    // Gives the block size bytes, keeping the first keep bytes of its content (keep must not
    // exceed either size). Size 0 frees it. Raises std::bad_alloc when there is no memory.
    void Resize(std::size_t size, std::size_t keep);

private:
    void* FData = nullptr;
    std::size_t FSize = 0;
    bool FMapped = false;
};

} // namespace zx
