#pragma once
// TBlockArray<T>: a list of small plain elements (the index faces and ridges
// of a mesh) kept by value in a few blocks instead of one heap object each.
// Seen from outside it works like the owning pointer array it replaces:
// GetAt gives a pointer to the element, which stays valid until the list is
// emptied (blocks never move: block k holds 2^k elements; block 0, the one
// element of most lists a facet makes, lies in the list itself, so such a
// list allocates nothing), appends
// report a failed allocation through the message sink and return 0 or null
// with the list unchanged, and RemoveAll frees everything. FreeExtra cuts
// the last block down once a list is done growing.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "geometry/GeoMemory.h"

template <class T>
class TBlockArray {
public:
    TBlockArray() = default;
    TBlockArray(const TBlockArray&) = delete;
    TBlockArray& operator=(const TBlockArray&) = delete;
    ~TBlockArray() = default;

    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int IsEmpty() const { return m_size == 0 ? 1 : 0; }

    T* GetAt(int i) const {
        size_t block;
        size_t offset;
        Locate(static_cast<size_t>(i), block, offset);
        return block == 0 ? &m_first : &m_blocks[block - 1][offset];
    }
    T* operator[](int i) const { return GetAt(i); }

    // Appends a copy of value and returns it; null when memory fails.
    T* Append(const T& value) {
        size_t block;
        size_t offset;
        Locate(static_cast<size_t>(m_size), block, offset);
        if (m_trimmed && block > 0 && block == m_blocks.size()) {
            // The last block was cut down by FreeExtra: made whole again.
            try {
                std::unique_ptr<T[]> whole(new T[kFirstBlock << block]);
                for (size_t k = 0; k < offset; ++k)
                    whole[k] = m_blocks[block - 1][k];
                m_blocks[block - 1] = std::move(whole);
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return nullptr;
            }
            m_trimmed = false;
        }
        if (block > 0 && block - 1 == m_blocks.size()) {
            try {
                m_blocks.reserve(block);
                m_blocks.emplace_back(new T[kFirstBlock << block]);
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return nullptr;
            }
        }
        T* slot = block == 0 ? &m_first : &m_blocks[block - 1][offset];
        *slot = value;
        ++m_size;
        return slot;
    }
    // Appends a default element and returns it; null when memory fails.
    T* AddNew() { return Append(T()); }

    // Every element gone, the blocks freed.
    void RemoveAll() {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_first = T();
        m_size = 0;
        m_trimmed = false;
    }

    // For a list that is done growing: the last block is cut down to the
    // elements it holds (half of it is unused on average). The elements of
    // that block move, so pointers into it are stale; a later append makes
    // the block whole again first. Nothing changes when memory fails.
    void FreeExtra() {
        if (m_size == 0 || m_trimmed)
            return;
        size_t block;
        size_t offset;
        Locate(static_cast<size_t>(m_size - 1), block, offset);
        if (block == 0 || offset + 1 == (kFirstBlock << block))
            return;
        std::unique_ptr<T[]> cut(new (std::nothrow) T[offset + 1]);
        if (!cut)
            return;
        for (size_t k = 0; k <= offset; ++k)
            cut[k] = m_blocks[block - 1][k];
        m_blocks[block - 1] = std::move(cut);
        m_trimmed = true;
    }

private:
    static constexpr size_t kFirstBlock = 1;

    // Block k starts at element 2^k - 1.
    static void Locate(size_t i, size_t& block, size_t& offset) {
        const unsigned long long q = i / kFirstBlock + 1;
        const size_t k = static_cast<size_t>(63 - __builtin_clzll(q));
        block = k;
        offset = i - kFirstBlock * ((size_t(1) << k) - 1);
    }

    // Block 0 (one element); m_blocks[k - 1] is block k.
    mutable T m_first{};
    std::vector<std::unique_ptr<T[]>> m_blocks;
    int m_size = 0;
    bool m_trimmed = false;  // the last block holds only the elements in it
};
