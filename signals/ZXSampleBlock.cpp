#include "signals/ZXSampleBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace zx {
namespace {

// From here on a block is mapped pages of its own.
constexpr std::size_t MappedFrom = std::size_t{1} << 20;

std::size_t PageRounded(std::size_t size) {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

} // namespace

void TSampleBlock::Resize(std::size_t size, std::size_t keep) {
    if (size == 0) {
        if (FMapped) munmap(FData, FSize);
        else std::free(FData);
        FData = nullptr;
        FSize = 0;
        FMapped = false;
        return;
    }
    if (size >= MappedFrom) {
        size = PageRounded(size);
        void* data = FMapped ? mremap(FData, FSize, size, MREMAP_MAYMOVE)
                             : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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
