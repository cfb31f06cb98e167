#include "signals/ZXSampleBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace zx {
namespace {

// From here on a block is mapped pages of its own.
constexpr std::size_t MappedFrom = std::size_t{1} << 20;

// The large pages of the system where it has them: only the whole ones of a mapping, on
// their own boundaries, are given as such.
constexpr std::size_t LargePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// Whole pages, and whole large pages where that adds at most an eighth.
std::size_t MappedSize(std::size_t size) {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    size = RoundedUp(size, page);
    const std::size_t large = RoundedUp(size, LargePage);
    return size >= LargePage && large - size <= size / 8 ? large : size;
}

// Fresh pages of size bytes, from a large-page boundary on when they reach one.
void* MapFresh(std::size_t size) {
    if (size < LargePage) return mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A large page more than asked for, and what lies before the boundary and after the
    // block given back.
    char* const mapped =
        static_cast<char*>(mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (mapped == MAP_FAILED) return MAP_FAILED;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::size_t head = RoundedUp(address, LargePage) - address;
    if (head > 0) munmap(mapped, head);
    munmap(mapped + head + size, LargePage - head);
    return mapped + head;
}

} // namespace

void TSampleBlock::Resize(std::size_t size, std::size_t keep) {
    if (size == 0) {
        if (FMapped)
            munmap(FData, FSize);
        else
            std::free(FData);
        FData = nullptr;
        FSize = 0;
        FMapped = false;
        return;
    }
    if (size >= MappedFrom) {
        size = MappedSize(size);
        void* data = FMapped ? mremap(FData, FSize, size, MREMAP_MAYMOVE) : MapFresh(size);
        if (data == MAP_FAILED) throw std::bad_alloc();
        // Large pages where the system has them: a recording of millions of samples then
        // takes a page fault per 2 MiB instead of per 4 KiB. Only advice; without it the
        // block works the same.
        madvise(data, size, MADV_HUGEPAGE);
        if (!FMapped) {
            if (keep > 0) std::memcpy(data, FData, keep);
            std::free(FData);
        }
        FData = data;
        FSize = size;
        FMapped = true;
        return;
    }
    void* data = nullptr;
    if (FMapped) {
        data = std::malloc(size);
        if (!data) throw std::bad_alloc();
        std::memcpy(data, FData, keep);
        munmap(FData, FSize);
    } else {
        data = std::realloc(FData, size);
        if (!data) throw std::bad_alloc();
    }
    FData = data;
    FSize = size;
    FMapped = false;
}

} // namespace zx
