#include "platform/LargePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace {

size_t WholePages(size_t bytes) {
    return (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
}

}  // namespace

void* AllocateLargePages(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2 - kLargePageBytes)
        return nullptr;
    const size_t size = WholePages(bytes);
    // One large page more than needed is mapped, and the ends cut off so
    // that the block starts on a large page.
    void* p = ::mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + kLargePageBytes - 1) & ~uintptr_t(kLargePageBytes - 1);
    if (aligned > start)
        ::munmap(p, aligned - start);
    const uintptr_t end = start + size + kLargePageBytes;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    // Only a hint: without large pages the block works all the same.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargePages(void* block, size_t bytes) {
    if (block != nullptr && bytes != 0)
        ::munmap(block, WholePages(bytes));
}
