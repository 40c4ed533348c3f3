#pragma once
// Pointer arrays of library records. An array owns its records, but only
// DeleteAllLibs (or the user of an array removing one) deletes them, never
// the array's destructor: temporary lists borrow records from the owning
// ones through the same array classes.

#include <vector>

#include "libraries/CutLibrary.h"

class CLibPtrArray {
public:
    CLibPtrArray() = default;
    virtual ~CLibPtrArray() = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    // Positions beyond the old size are empty (null).
    void SetSize(int size) { m_items.resize(size > 0 ? static_cast<size_t>(size) : 0); }
    // Removes count positions from index on (the records are not deleted).
    void RemoveAt(int index, int count = 1);
    // Empties the array without deleting the records.
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

protected:
    CCutLibrary* Item(int index) const { return m_items[static_cast<size_t>(index)]; }
    void SetItem(int index, CCutLibrary* record) { m_items[static_cast<size_t>(index)] = record; }
    int AddItem(CCutLibrary* record);
    void InsertItem(int index, CCutLibrary* record);
    void SwapItems(int a, int b) {
        std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    }
    // In-place quicksort by an unsigned key per record (not stable; records
    // with equal keys may change places).
    template <typename KeyOf>
    void SortByKey(KeyOf key);

private:
    friend void DeleteAllLibs(CLibPtrArray& array);
    std::vector<CCutLibrary*> m_items;
};

// Deletes every record (empty positions are skipped), then empties the
// array and releases its storage.
void DeleteAllLibs(CLibPtrArray& array);

template <class T>
class TLibArray : public CLibPtrArray {
public:
    T* GetAt(int index) const { return static_cast<T*>(Item(index)); }
    T* operator[](int index) const { return GetAt(index); }
    void SetAt(int index, T* record) { SetItem(index, record); }
    // Appends record; returns its index.
    int Add(T* record) { return AddItem(record); }
    void InsertAt(int index, T* record) { InsertItem(index, record); }
};

template <typename KeyOf>
void CLibPtrArray::SortByKey(KeyOf keyOf) {
    const int n = GetSize();
    if (n < 2)
        return;
    auto key = [&](int i) -> unsigned { return Item(i) ? keyOf(Item(i)) : 0u; };
    struct Range {
        int lo;
        int hi;
    };
    std::vector<Range> stack;
    stack.reserve(static_cast<size_t>(n));
    stack.push_back({0, n - 1});
    while (!stack.empty()) {
        const int lo = stack.back().lo;
        const int hi = stack.back().hi;
        if (lo >= hi) {
            stack.pop_back();
            continue;
        }
        // Median of three keys.
        unsigned a = key((lo + hi) / 2);
        unsigned b = key(lo);
        if (b > a)
            std::swap(a, b);
        const unsigned c = key(hi);
        const unsigned pivot = c < a ? (c > b ? c : b) : a;
        int j = lo - 1;
        int i = hi + 1;
        for (;;) {
            ++j;
            while (j < hi && key(j) < pivot)
                ++j;
            --i;
            while (i >= 0 && key(i) > pivot)
                --i;
            if (j >= i)
                break;
            if (key(i) != key(j))
                SwapItems(i, j);
        }
        stack.back() = {i + 1, hi};
        stack.push_back({lo, j - 1});
    }
}
