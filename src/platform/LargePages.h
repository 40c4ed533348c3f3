#pragma once
// Memory in large pages for big blocks that are filled soon after they are
// made (the facets and reader records of a large model): the system is
// asked to back them with 2 MiB pages, so that filling them costs one page
// fault per 2 MiB instead of one per 4 KiB. Untouched parts cost no memory.

#include <cstddef>
#include <new>

constexpr size_t kLargePageBytes = size_t(1) << 21;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers check heap blocks only: their builds use the heap.
constexpr bool kUseLargePages = false;
#else
constexpr bool kUseLargePages = true;
#endif

// bytes rounded up to whole large pages, aligned to a large page; null
// when the system refuses.
void* AllocateLargePages(size_t bytes);
// Frees a block of AllocateLargePages, given the same byte count.
void FreeLargePages(void* block, size_t bytes);

// A standard allocator for containers whose storage is large: requests of
// half a large page or more come in large pages, smaller ones (and all in
// the sanitizer builds) from the heap.
template <class T>
class TLargePageAllocator {
public:
    using value_type = T;

    TLargePageAllocator() = default;
    template <class U>
    TLargePageAllocator(const TLargePageAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        if (!kUseLargePages || bytes < kLargePageBytes / 2)
            return static_cast<T*>(::operator new(bytes));
        void* block = AllocateLargePages(bytes);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
        if (!kUseLargePages || bytes < kLargePageBytes / 2)
            ::operator delete(p);
        else
            FreeLargePages(p, bytes);
    }

    template <class U>
    bool operator==(const TLargePageAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const TLargePageAllocator<U>&) const {
        return false;
    }
};
